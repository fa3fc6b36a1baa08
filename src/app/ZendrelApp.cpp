#include "app/ZendrelApp.h"

#include "app/BatchMode.h"
#include "app/CloseOnSignals.h"
#include "app/CommandLine.h"
#include "app/InheritedState.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/ToolkitMessages.h"
#include "base/FileNameBytes.h"
#include "run/Jobs.h"
#include "run/ToolProcess.h"
#include "ui/ZendrelFrame.h"

#include <climits>
#include <csignal>
#include <iostream>
#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(ZendrelApp);

namespace
{
// The names given on the command line, kept as bytes until the toolkit has
// chosen its conversion for file names.
std::vector<std::string> namesToAdd;

// The program's own file, for the catalogues beside it or under its prefix.
wxString ProgramFile()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? FileNameFromBytes(std::string(path, static_cast<size_t>(length))) : wxString();
}
} // namespace

// The command line is read before the toolkit starts, so that --help and
// --version need no display.
int main(int argc, char** argv)
{
    // Before anything opens a descriptor, starts a process or writes a
    // message.
    OpenClosedStandardDescriptors();
    ResetInheritedSignals();
    WriteToolkitMessagesWithoutWaiting();
    wxDISABLE_DEBUG_SUPPORT();
    SetUpLanguage(CatalogueFolders(ProgramFile()));
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> status = AnswerWithoutWindow(line, std::cout, std::cerr))
        return *status;
    SetJobsOverride(line.jobs);
    if (line.action == CommandLine::Action::RunWithoutWindow) {
        // No toolkit, no display: the engine on a console loop.
        wxApp::SetInstance(new wxAppConsole);
        int consoleArgc = 1;
        char* consoleArgv[] = {argv[0], nullptr};
        if (!wxEntryStart(consoleArgc, consoleArgv))
            return 2;
        int signal = 0;
        const int status = RunWithoutWindow(line, &signal);
        wxEntryCleanup();
        if (signal) {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        return status;
    }
    namesToAdd = line.files;
    // The toolkit gets only its own options: the names are no business of
    // its argument conversion, which drops those that are not valid text.
    std::vector<std::string> toolkitArgs{argv[0]};
    toolkitArgs.insert(toolkitArgs.end(), line.toolkitArgs.begin(), line.toolkitArgs.end());
    std::vector<char*> toolkitArgv;
    for (std::string& arg : toolkitArgs)
        toolkitArgv.push_back(arg.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgs.size());
    const int status = wxEntry(toolkitArgc, toolkitArgv.data());
#ifdef __UNIX__
    // Closed by a signal: the window has saved its settings; the process
    // ends as that signal's default action would end it.
    if (const int signal = ReceivedSignal()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
#endif
    return status;
}

bool ZendrelApp::OnInit()
{
    ZendrelFrame* frame = OpenMainWindow();
    SetTopWindow(frame);
    CloseOnSignals();
    if (!namesToAdd.empty()) {
        wxArrayString paths;
        for (const std::string& name : namesToAdd)
            paths.Add(FileNameFromBytes(name));
        frame->AddPaths(paths);
    }
    return true;
}

int ZendrelApp::OnExit()
{
    ToolProcess::EndLeftovers();
    return wxApp::OnExit();
}
