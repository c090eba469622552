/*
 * Waits for each data-received signal and passes raise_ to Link.Deliver until terminated.
 */
#include "EvRead.h"

#include "CommLink.h"

void TReadEventThread::Execute() {
    while (!Terminated()) {
        Link.dataReceived.Wait();
        if (Terminated()) break;
        Link.Deliver(*this, raise_);
    }
}
