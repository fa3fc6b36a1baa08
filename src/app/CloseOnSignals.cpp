#include "app/CloseOnSignals.h"

#include "app/SignalPipe.h"
#include "ui/ModalDialogs.h"
#include "ui/RowMenu.h"
#include "ui/ZendrelFrame.h"

#include <wx/app.h>

namespace
{
int receivedSignal = 0;

void CloseWindows()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<ZendrelFrame*>(window)) {
            frame->StopRun();
            frame->Close(true);
        }
    }
    // A closed window is deleted when the toolkit next goes idle, which a
    // descriptor becoming readable does not bring about by itself.
    wxWakeUpIdle();
}

// True from a signal until the windows are told to close.
bool closing = false;

ModalDialogs& Dialogs();

// One step of closing: a window must not go while a modal dialog it opened
// is still showing, so the dialogs are ended as cancelled, innermost first,
// and the windows close once none is left.
void ContinueClosing()
{
    if (!closing)
        return;
    // The window goes once the menu it shows has returned.
    if (CloseRowMenu()) {
        wxTheApp->CallAfter([] { ContinueClosing(); });
        return;
    }
    if (Dialogs().AnyOpen()) {
        Dialogs().CancelInnermost();
        return;
    }
    closing = false;
    CloseWindows();
}

ModalDialogs& Dialogs()
{
    // Followed for the rest of the process's life. A dialog that opens or
    // closes meanwhile is seen to from the event loop, once its ShowModal()
    // runs its loop or has returned.
    static ModalDialogs* const dialogs = new ModalDialogs([] {
        if (closing)
            wxTheApp->CallAfter([] { ContinueClosing(); });
    });
    return *dialogs;
}

// Runs from the event loop, a modal dialog's loop included.
void OnSignal(int signal)
{
    // The process ends by the first.
    if (receivedSignal == 0)
        receivedSignal = signal;
    // The tools are ended at once, even under an open dialog.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<ZendrelFrame*>(window))
            frame->StopRun();
    closing = true;
    ContinueClosing();
}
} // namespace

void CloseOnSignals()
{
    // Caught for the rest of the process's life.
    static SignalPipe* const signals = new SignalPipe(OnSignal);
    if (signals->IsOk())
        Dialogs();
}

int ReceivedSignal()
{
    return receivedSignal;
}
