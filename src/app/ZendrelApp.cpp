#include "app/ZendrelApp.h"

#include "app/CloseOnSignals.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "app/ToolkitMessages.h"
#include "base/FileNameBytes.h"
#include "run/ToolProcess.h"
#include "ui/LoopWatchesGtk.h"
#include "ui/ZendrelFrame.h"

#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(ZendrelApp);

namespace
{
// The names given on the command line, kept as bytes until the toolkit has
// chosen its conversion for file names.
std::vector<std::string> namesToAdd;
} // namespace

// "zendrel-window": the window. It answers every command line as the batch
// program does, so that it can be started by itself too.
int main(int argc, char** argv)
{
    WriteToolkitMessagesWithoutWaiting();
    const CommandLine line = StartProgram(argc, argv);
    if (const std::optional<int> status = AnswerWithoutWindow(line, std::cout, std::cerr))
        return *status;
    if (line.action == CommandLine::Action::RunWithoutWindow)
        return RunBatchToTheEnd(line, argv[0]);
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
    // Closed by a signal: the window has saved its settings; the process
    // ends by that signal.
    EndBySignal(ReceivedSignal());
    return status;
}

bool ZendrelApp::OnInit()
{
    WatchDescriptorsThroughGlib();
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
