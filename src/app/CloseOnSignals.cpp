#include "app/CloseOnSignals.h"

#include "ui/ModalDialogs.h"
#include "ui/ZendrelFrame.h"

#include <wx/app.h>

#ifdef __UNIX__
#include "run/FdWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{
int receivedSignal = 0;

#ifdef __UNIX__
int wakeUp[2] = {-1, -1};

// The signal handler itself only writes the signal's number into a pipe.
extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
    errno = saved;
}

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
void OnSignal()
{
    unsigned char byte = 0;
    while (read(wakeUp[0], &byte, 1) == 1)
        receivedSignal = byte;
    // The tools are ended at once, even under an open dialog.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<ZendrelFrame*>(window))
            frame->StopRun();
    closing = true;
    ContinueClosing();
}
#endif
} // namespace

void CloseOnSignals()
{
#ifdef __UNIX__
    if (wakeUp[0] >= 0 || pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Watched for the rest of the process's life.
    static FdWatch* const watch = new FdWatch(wakeUp[0], OnSignal);
    (void)watch;
    Dialogs();
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
#endif
}

int ReceivedSignal()
{
    return receivedSignal;
}
