/*
 * Takes a process from what it inherited to a parsed command line, runs a line without a window
 * between the toolkit's start and its cleanup, and ends by the signal that stopped the work, if
 * one did.
 */
#include "app/ProgramStart.h"

#include "app/BatchMode.h"
#include "app/InheritedState.h"
#include "app/Language.h"
#include "run/Jobs.h"

#include <csignal>
#include <wx/app.h>
#include <wx/init.h>

CommandLine StartProgram(int argc, char** argv)
{
    // Before anything opens a descriptor, starts a process or writes a
    // message.
    OpenClosedStandardDescriptors();
    ResetInheritedSignals();
    wxDISABLE_DEBUG_SUPPORT();
    SetUpLanguage(OwnCatalogueFolders());
    // Leaves out argv[0], so argc must be at least 1.
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    SetJobsOverride(line.jobs);
    return line;
}

void EndBySignal(int signal)
{
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // It may be held (SignalPipe::Hold): it comes now.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

int RunBatchToTheEnd(const CommandLine& line, char* programName)
{
    wxApp::SetInstance(new wxAppConsole);
    int consoleArgc = 1;
    char* consoleArgv[] = {programName, nullptr};
    if (!wxEntryStart(consoleArgc, consoleArgv))
        return 2;
    int signal = 0;
    const int status = RunWithoutWindow(line, &signal);
    // Cleanup comes first: with a signal whose default action ends the process, EndBySignal does
    // not return.
    wxEntryCleanup();
    EndBySignal(signal);
    return status;
}
