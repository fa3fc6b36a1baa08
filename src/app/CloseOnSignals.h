#pragma once

// Makes SIGTERM, SIGHUP and SIGINT close every Zendrel window the way a
// second close does: running tools are ended and reaped, then the window
// closes and saves its settings. Nothing but a note is done inside the
// signal itself; the closing runs from the event loop.
void CloseOnSignals();

// The last of those signals received, or 0.
int ReceivedSignal();
