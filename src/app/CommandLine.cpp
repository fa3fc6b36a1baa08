#include "app/CommandLine.h"

#include "run/Jobs.h"

#include <cstdlib>

#ifndef ZENDREL_VERSION
#error "ZENDREL_VERSION is set by the build"
#endif

namespace
{
// GTK's options, taken from the arguments by the toolkit itself.
const struct
{
    const char* name;
    bool takesValue;
} kToolkitOptions[] = {
    {"--display", true},    {"--class", true},        {"--name", true},
    {"--gtk-module", true}, {"--gtk-debug", true},    {"--gtk-no-debug", true},
    {"--gdk-debug", true},  {"--gdk-no-debug", true}, {"--g-fatal-warnings", false},
};

// A whole number from 1 to kMaxJobs written in decimal digits, or 0.
int JobsValue(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= 1 && value <= kMaxJobs ? static_cast<int>(value) : 0;
}

CommandLine Refused(const std::string& error)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.error = error;
    return line;
}
} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool namesOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (namesOnly || arg.size() < 2 || arg[0] != '-') {
            line.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            namesOnly = true;
            continue;
        }
        if (arg == "--help" || arg == "--version") {
            CommandLine answer;
            answer.action = arg == "--help" ? CommandLine::Action::ShowHelp : CommandLine::Action::ShowVersion;
            return answer;
        }

        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool valueAttached = equals != std::string::npos;
        if (name == "--jobs") {
            if (!valueAttached && i + 1 == args.size())
                return Refused("option '--jobs' needs a number");
            const std::string value = valueAttached ? arg.substr(equals + 1) : args[++i];
            line.jobs = JobsValue(value);
            if (line.jobs == 0)
                return Refused("--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" + value +
                               "'");
            continue;
        }
        bool toolkit = false;
        for (const auto& option : kToolkitOptions) {
            if (name != option.name || (valueAttached && !option.takesValue))
                continue;
            toolkit = true;
            line.toolkitArgs.push_back(arg);
            if (option.takesValue && !valueAttached && i + 1 < args.size())
                line.toolkitArgs.push_back(args[++i]);
        }
        if (!toolkit)
            return Refused("unrecognized option '" + arg + "'");
    }
    return line;
}

std::string UsageText()
{
    return "Usage: zendrel [--jobs N] [FILE...]\n"
           "Opens the Zendrel window with the given files in its list. A folder adds\n"
           "the audio files inside it (.wav, .aif, .aiff, .flac, .opus), sorted by path.\n"
           "\n"
           "  --jobs N    run up to N tools at once (1 to " +
           std::to_string(kMaxJobs) +
           "); without it the \"Jobs\"\n"
           "              setting, else the number of processor cores\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n";
}

std::string VersionText()
{
    return "zendrel " ZENDREL_VERSION "\n";
}

std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    switch (line.action) {
    case CommandLine::Action::OpenWindow:
        return std::nullopt;
    case CommandLine::Action::ShowHelp:
        out << UsageText();
        return 0;
    case CommandLine::Action::ShowVersion:
        out << VersionText();
        return 0;
    case CommandLine::Action::Refuse:
        err << "zendrel: " << line.error << "\n" << UsageText();
        return 2;
    }
    return std::nullopt;
}
