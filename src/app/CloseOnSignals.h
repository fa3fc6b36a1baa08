#pragma once

// Makes SIGTERM, SIGHUP and SIGINT close every Zendrel window the way a
// second close does: running tools are ended and reaped, then the window
// closes and saves its settings. An open modal dialog (a message box, a
// file dialog) is ended as cancelled first. Nothing but a note is done
// inside the signal itself; the closing runs from the event loop.
void CloseOnSignals();

// The last of those signals received, or 0.
int ReceivedSignal();
