#include "app/CommandLine.h"

#include "base/LocaleText.h"
#include "run/Jobs.h"

#include <cstdlib>
#include <getopt.h>
#include <iterator>
#include <wx/intl.h>
#include <wx/string.h>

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
    {"display", true},    {"class", true},        {"name", true},
    {"gtk-module", true}, {"gtk-debug", true},    {"gtk-no-debug", true},
    {"gdk-debug", true},  {"gdk-no-debug", true}, {"g-fatal-warnings", false},
};

// What getopt_long gives for each of the program's own options.
enum OptionCode
{
    kHelp = 'h',
    kJobs = 1000,
    kVersion,
    kEncode,
    kDecode,
    kInfo,
    kOutputFolder,
    kKeepSubfolders,
    kIfExists,
    kNoKeepSubfolders,
    kSettings,
    kWindowOption = 1500, // and up: the window's options (WindowOptionFlags)
    kToolkit = 2000       // and up: the toolkit's options, in the order above
};

// One flag of the window's options: the rule it sets and how.
struct WindowOptionFlag
{
    std::string name; // without "--"
    size_t rule;
    int pick; // the item a flag of a choice picks; wxNOT_FOUND for a value
};

// The flags of the window's options, named as the tools name them: a field
// by its option (--bitrate N, --artist TEXT, --extra TEXT), a choice with a
// value by its option (--comp N), a choice of names by each name (--vbr,
// --downmix-mono), a tick by its option (--no-dither).
const std::vector<WindowOptionFlag>& WindowOptionFlags()
{
    static const std::vector<WindowOptionFlag> flags = [] {
        std::vector<WindowOptionFlag> made;
        for (size_t i = 0; i < kOptionCount; ++i) {
            const OptionRule& rule = kOptionRules[i];
            const std::string name = rule.name;
            switch (rule.argument) {
            case Argument::Text:
            case Argument::QuotedText:
            case Argument::ChoiceValue:
            case Argument::Flag:
                made.push_back({name.substr(2), i, wxNOT_FOUND});
                break;
            case Argument::RawText:
                made.push_back({"extra", i, wxNOT_FOUND});
                break;
            case Argument::ChoiceName:
                for (size_t item = 0; item < rule.items.size(); ++item)
                    made.push_back({(name + ChoiceArgumentName(rule.items[item]).utf8_string()).substr(2), i,
                                    static_cast<int>(item)});
                break;
            }
        }
        return made;
    }();
    return flags;
}

// A whole number from 1 to kMaxJobs written in decimal digits, or 0.
int JobsValue(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= 1 && value <= kMaxJobs ? static_cast<int>(value) : 0;
}

// A translated message in the locale's character set with value, as the
// bytes it was given, in the place of its "%s": an argument need not be
// text.
std::string Message(const wxString& translated, const std::string& value = std::string())
{
    std::string message = LocaleBytes(translated);
    const size_t mark = message.find("%s");
    if (mark != std::string::npos)
        message.replace(mark, 2, value);
    return message;
}

CommandLine Refused(const std::string& error)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.error = error;
    return line;
}

const char* OptionOf(Operation operation)
{
    switch (operation) {
    case Operation::Encode:
        return "--encode";
    case Operation::Decode:
        return "--decode";
    case Operation::Info:
        break;
    }
    return "--info";
}

CommandLine Answer(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

// What getopt_long is given: the program's own options, the window's
// (WindowOptionFlags) and the toolkit's, ended by an empty entry.
std::vector<option> LongOptions()
{
    std::vector<option> options = {
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {"jobs", required_argument, nullptr, kJobs},
        {"encode", no_argument, nullptr, kEncode},
        {"decode", no_argument, nullptr, kDecode},
        {"info", no_argument, nullptr, kInfo},
        {"output-folder", required_argument, nullptr, kOutputFolder},
        {"keep-subfolders", no_argument, nullptr, kKeepSubfolders},
        {"if-exists", required_argument, nullptr, kIfExists},
        {"no-keep-subfolders", no_argument, nullptr, kNoKeepSubfolders},
        {"settings", required_argument, nullptr, kSettings},
    };
    const std::vector<WindowOptionFlag>& windowFlags = WindowOptionFlags();
    for (size_t i = 0; i < windowFlags.size(); ++i) {
        const OptionRule& rule = kOptionRules[windowFlags[i].rule];
        const bool takesValue = rule.argument != Argument::Flag && windowFlags[i].pick == wxNOT_FOUND;
        options.push_back({windowFlags[i].name.c_str(), takesValue ? required_argument : no_argument, nullptr,
                           kWindowOption + static_cast<int>(i)});
    }
    for (size_t i = 0; i < std::size(kToolkitOptions); ++i)
        options.push_back({kToolkitOptions[i].name, kToolkitOptions[i].takesValue ? required_argument : no_argument,
                           nullptr, kToolkit + static_cast<int>(i)});
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// Reads one of the program's own options into line, with its value;
// gives the answer when it ends the reading.
std::optional<CommandLine> ReadOwnOption(int code, const char* value, CommandLine& line, bool& operationGiven)
{
    switch (code) {
    case kHelp:
        return Answer(CommandLine::Action::ShowHelp);
    case kVersion:
        return Answer(CommandLine::Action::ShowVersion);
    case kJobs:
        line.jobs = JobsValue(value);
        if (line.jobs == 0)
            // The number goes in first; the argument, which may be
            // any bytes, after it in the "%s" kept.
            return Refused(Message(
                wxString::Format(_("--jobs takes a whole number from 1 to %d, not '%s'"), kMaxJobs, "%s"), value));
        break;
    case kEncode:
    case kDecode:
    case kInfo: {
        const Operation operation = code == kEncode   ? Operation::Encode
                                    : code == kDecode ? Operation::Decode
                                                      : Operation::Info;
        if (operationGiven && operation != line.operation)
            return Refused(Message(_("only one of --encode, --decode and --info may be given")));
        operationGiven = true;
        line.operation = operation;
        break;
    }
    case kOutputFolder:
        if (!*value)
            return Refused(Message(_("--output-folder needs a folder")));
        line.outputFolder = value;
        break;
    case kKeepSubfolders:
    case kNoKeepSubfolders:
        line.keepSubfolders = code == kKeepSubfolders;
        break;
    case kSettings:
        if (!*value)
            return Refused(Message(_("--settings needs a file")));
        line.settingsFile = value;
        break;
    case kIfExists: {
        IfExists ifExists;
        if (!IfExistsFromName(wxString::FromUTF8(value), &ifExists))
            return Refused(Message(_("--if-exists takes skip or number, not '%s'"), value));
        line.ifExists = ifExists;
        break;
    }
    }
    return std::nullopt;
}

// An option given last without the value it takes.
CommandLine MissingValue(const std::string& given)
{
    return Refused(Message(optopt == kJobs ? _("option '%s' needs a number") : _("option '%s' needs a value"), given));
}

// An option the program does not know. A long option is named by its
// argument, which getopt_long has passed; a short one, which it may not
// have passed yet when more letters follow it ("-x.wav"), by its letter.
CommandLine UnknownOption(const std::vector<char*>& argv, int argc)
{
    const std::string last = argv[optind - 1];
    const std::string next = optind < argc ? argv[optind] : "";
    const bool inShortCluster = optopt != 0 && next.size() > 1 && next[0] == '-' && next[1] != '-' &&
                                next.find(static_cast<char>(optopt)) != std::string::npos;
    const bool isLong = last.rfind("--", 0) == 0 && !inShortCluster;
    return Refused(
        Message(_("unrecognized option '%s'"), isLong ? last : std::string("-") + static_cast<char>(optopt)));
}

// Reads a flag of the window's options, with its value, into line; gives
// the refusal of a value the option does not take.
std::optional<CommandLine> ReadWindowOption(const WindowOptionFlag& flag, const char* value, CommandLine& line)
{
    const OptionRule& rule = kOptionRules[flag.rule];
    OptionState state = DefaultOptionState(rule);
    state.ticked = true;
    if (flag.pick != wxNOT_FOUND) {
        state.pick = flag.pick;
    } else if (rule.argument == Argument::ChoiceValue) {
        state.pick = wxNOT_FOUND;
        for (size_t item = 0; item < rule.items.size(); ++item)
            if (value == std::string(rule.items[item]))
                state.pick = static_cast<int>(item);
        if (state.pick == wxNOT_FOUND) {
            std::string items;
            for (const char* item : rule.items)
                items += (items.empty() ? "" : ", ") + std::string(item);
            // TRANSLATORS: an option (--comp), the values it
            // takes, then the value given.
            return Refused(Message(wxString::Format(_("--%s takes one of %s, not '%s'"), wxString::FromUTF8(flag.name),
                                                    wxString::FromUTF8(items), "%s"),
                                   value));
        }
    } else if (rule.HasField()) {
        // A field's text as the window's settings keep it: no
        // line break, and no more than the field holds.
        const wxString text = wxString::FromUTF8(value);
        if (text.empty() && *value)
            return Refused(Message(_("option '%s' needs text"), "--" + flag.name));
        if (text.find_first_of(wxS("\r\n")) != wxString::npos || (rule.maxLength && text.length() > rule.maxLength))
            return Refused(Message(_("option '%s' takes no such text"), "--" + flag.name));
        state.text = text;
    }
    line.options.push_back({flag.rule, state});
    return std::nullopt;
}

// Sets aside one of the toolkit's options, with its value, for the toolkit.
void KeepToolkitOption(int code, const char* value, CommandLine& line)
{
    const auto& toolkit = kToolkitOptions[code - kToolkit];
    line.toolkitArgs.push_back(std::string("--") + toolkit.name);
    if (toolkit.takesValue)
        line.toolkitArgs.push_back(value);
}

// The line read in full: refused when its options do not go together, else
// what it asks for.
CommandLine Checked(CommandLine line, bool operationGiven)
{
    const bool outputRulesGiven = line.outputFolder || line.keepSubfolders || line.ifExists;
    if (outputRulesGiven && (!operationGiven || line.operation == Operation::Info))
        return Refused(Message(_("--output-folder, --keep-subfolders and --if-exists go with --encode or --decode")));
    if ((!line.options.empty() || line.settingsFile) && !operationGiven)
        return Refused(Message(_("the options of the tools and --settings go with --encode, --decode or --info")));
    if (operationGiven) {
        if (line.files.empty())
            return Refused(Message(_("%s needs files or folders"), OptionOf(line.operation)));
        line.action = CommandLine::Action::RunWithoutWindow;
    }
    return line;
}
} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    std::vector<option> options = LongOptions();
    // getopt_long reorders its copy of the arguments: the names end up last.
    std::vector<std::string> copy{"zendrel"};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copy.size());

    CommandLine line;
    bool operationGiven = false;
    optind = 0; // a fresh scan
    opterr = 0; // the messages are the program's own
    for (;;) {
        const int code = getopt_long(argc, argv.data(), ":h", options.data(), nullptr);
        if (code == -1)
            break;
        std::optional<CommandLine> answer;
        if (code == ':')
            answer = MissingValue(argv[optind - 1]);
        else if (code == '?')
            answer = UnknownOption(argv, argc);
        else if (code >= kToolkit)
            KeepToolkitOption(code, optarg, line);
        else if (code >= kWindowOption)
            answer = ReadWindowOption(WindowOptionFlags()[static_cast<size_t>(code - kWindowOption)], optarg, line);
        else
            answer = ReadOwnOption(code, optarg, line, operationGiven);
        if (answer)
            return *answer;
    }
    for (int i = optind; i < argc; ++i)
        line.files.push_back(argv[static_cast<size_t>(i)]);
    return Checked(std::move(line), operationGiven);
}

std::string UsageText()
{
    // TRANSLATORS: the options and the names of the tools stay as they are;
    // FILE and FOLDER may be translated. %d is the most --jobs takes.
    return Message(wxString::Format(_("Usage: zendrel [--jobs N] [FILE...]\n"
                                      "       zendrel --encode|--decode|--info [--jobs N] FILE|FOLDER...\n"
                                      "Opens the Zendrel window with the given files in its list. A folder adds\n"
                                      "the audio files inside it (.wav, .aif, .aiff, .flac, .opus and what ffmpeg\n"
                                      "decodes: .mp3, .ogg, .m4a and more), sorted by path.\n"
                                      "With --encode, --decode or --info the operation runs over the files without\n"
                                      "a window: the rows go to standard output, the summary to standard error.\n"
                                      "\n"
                                      "  --encode    encode the files with opusenc (through ffmpeg for MP3 and\n"
                                      "              other inputs opusenc cannot read), no window\n"
                                      "  --decode    decode the Opus files with opusdec, no window\n"
                                      "  --info      show the files' information (opusinfo, soxi, ffprobe), no\n"
                                      "              window\n"
                                      "  --jobs N    run up to N tools at once (1 to %d); without it the \"Jobs\"\n"
                                      "              setting, else the number of processor cores\n"
                                      "  -h, --help  show this help and exit\n"
                                      "  --version   show the version and exit\n"),
                                    kMaxJobs)) +
           // TRANSLATORS: the options, DIR and "skip|number" stay as they are;
           // "name (1).opus" shows how a numbered output is named.
           Message(_("\nWhere --encode and --decode write; without these, as the window's Output box says:\n"
                     "  --output-folder DIR\n"
                     "              write the outputs into DIR (made as needed), not beside\n"
                     "              each file\n"
                     "  --keep-subfolders\n"
                     "              with an output folder, rebuild the files' subfolders\n"
                     "              below the deepest folder they share\n"
                     "  --if-exists skip|number\n"
                     "              an output that exists already: skip the file, or write\n"
                     "              \"name (1).opus\" with the first free number; nothing\n"
                     "              is ever overwritten\n"
                     "  --no-keep-subfolders\n"
                     "              every output straight in the output folder\n")) +
           // TRANSLATORS: the options and their values (vbr, N, TEXT…) stay
           // as they are.
           Message(_("\nThe window's options, for this run over the stored ones, named as the tools\n"
                     "name them:\n"
                     "  --bitrate N, --vbr, --cvbr, --hard-cbr, --comp 0..10,\n"
                     "  --framesize 2.5|5|10|20|40|60, --downmix-mono, --downmix-stereo,\n"
                     "  --artist TEXT, --title TEXT, --extra 'OPTIONS'\n"
                     "              for opusenc\n"
                     "  --rate N, --gain N, --no-dither, --force-wav\n"
                     "              for opusdec\n"
                     "  --settings FILE\n"
                     "              read the settings from FILE, not ./zendrel.ini; a settings\n"
                     "              file is updated only where there is one, never made\n"));
}

std::string VersionText()
{
    return "zendrel " ZENDREL_VERSION "\n";
}

std::optional<int> AnswerWithoutWindow(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    switch (line.action) {
    case CommandLine::Action::OpenWindow:
    case CommandLine::Action::RunWithoutWindow:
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
