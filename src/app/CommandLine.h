#pragma once

#include "command/FilePlan.h"
#include "command/OptionTable.h"
#include "command/OutputRules.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What "zendrel [--jobs N] [FILE...]" or "zendrel --encode|--decode|--info
// [--jobs N] FILE|FOLDER..." asks for. The arguments stay bytes:
// file names are turned into text by the toolkit's own file name
// conversion once it runs.
struct CommandLine
{
    enum class Action
    {
        OpenWindow,
        RunWithoutWindow, // one operation over the files, no window
        ShowHelp,
        ShowVersion,
        Refuse // an unknown option or a bad --jobs value
    };

    Action action = Action::OpenWindow;
    Operation operation = Operation::Info; // for RunWithoutWindow
    int jobs = 0;                          // 0 when --jobs is not given
    std::vector<std::string> files;        // the file and folder names, in the order given
    // Output rules that override the remembered ones, for --encode and
    // --decode: --output-folder DIR, --keep-subfolders, --if-exists WHAT.
    std::optional<std::string> outputFolder;
    std::optional<bool> keepSubfolders; // --keep-subfolders, --no-keep-subfolders
    std::optional<IfExists> ifExists;
    // The window's options given for this run (--bitrate 96, --vbr, --extra
    // '…'), each over the one stored: the rule's place in kOptionRules and
    // the state it is given. Later ones win.
    struct Option
    {
        size_t rule;
        OptionState state;
    };
    std::vector<Option> options;
    // --settings FILE: the settings file to read (and update) in place of
    // the one in the working folder.
    std::optional<std::string> settingsFile;
    std::vector<std::string> toolkitArgs; // the toolkit's options, with their values
    std::string error;                    // why the line is refused
};

// args: the arguments after the program's name. Options and names may come
// in any order; options are read from left to right, and --help (-h),
// --version or a refusal ends the reading. "--" makes every later argument
// a name. The toolkit's own options (--display and the
// like) are set apart for the toolkit.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

// For a line that opens no window: prints what it asks for (help and
// version on out, a refusal and the usage on err) and gives the exit
// status. Nothing for a line that opens the window.
std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err);
