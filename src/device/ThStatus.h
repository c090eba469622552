#pragma once
#include "CommLink.h"
#include "CommThread.h"

// Follows the modem-status lines: waits for comm events and keeps CTS, DSR,
// DCD and Ring of its port.
class TStatusThread : public TCommThread {
public:
    TStatusThread(CommLink& link, TEventStates events) : TCommThread(link), events_(events) {}

protected:
    void Execute() override;

private:
    const TEventStates events_;
};
