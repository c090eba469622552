/*
 * Waits for each status-changed signal and passes raise_ to Link.Deliver until terminated.
 */
#include "EvStatus.h"

#include "CommLink.h"

void TStatusEventThread::Execute() {
    while (!Terminated()) {
        Link.statusChanged.Wait();
        if (Terminated()) break;
        Link.Deliver(*this, raise_);
    }
}
