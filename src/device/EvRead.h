#pragma once
#include <functional>

#include "CommThread.h"

// Raises OnDataReceived on the main thread when data has come in.
class TReadEventThread : public TCommThread {
public:
    // `raise` runs on the main thread.
    TReadEventThread(CommLink& link, std::function<void()> raise) : TCommThread(link), raise_(std::move(raise)) {}

protected:
    void Execute() override;

private:
    const std::function<void()> raise_;
};
