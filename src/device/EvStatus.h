#pragma once
#include <functional>

#include "CommThread.h"

// Raises the line and error events of the last comm event on the main thread.
class TStatusEventThread : public TCommThread {
public:
    // `raise` runs on the main thread.
    TStatusEventThread(CommLink& link, std::function<void()> raise) : TCommThread(link), raise_(std::move(raise)) {}

protected:
    void Execute() override;

private:
    const std::function<void()> raise_;
};
