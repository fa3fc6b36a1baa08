/*
 * Checks how a list of arguments becomes a CommandLine, what gets printed for a line that needs no
 * window, and how the built program behaves when started for real. The parsing tests call
 * ParseCommandLine and compare the action, jobs, files, options and error text it returns.
 * AnswerWithoutWindow is then fed CommandLine values filled in by hand, so a parsing mistake
 * cannot hide a printing one. The last two tests start the binary at ZENDREL_PROGRAM, first with
 * no display and then with a live window, and read the outcome back from files in a temporary
 * folder.
 */
#include "app/CommandLine.h"
#include "run/Jobs.h"
#include "support/OtherWindows.h"
#include "support/Processes.h"
#include "support/ProgramProcess.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
using Action = CommandLine::Action;
using Names = std::vector<std::string>;
} // namespace

// Reading stops at the first argument that settles the outcome: "a.wav --help --bogus" shows help,
// while "--bogus --help" is refused. In both cases the result carries no files and no jobs, even
// those given earlier. An operation such as --info may follow its files, and repeating the same
// one is harmless, but two different ones are refused.
TEST(CommandLine, ArgumentsAreReadInOrder)
{
    const struct
    {
        Names args;
        Action action;
        // Zero stands for no --jobs on the line, which is why "--jobs 0" has to be refused instead
        // of stored. When the option is repeated the last value counts: 2 then 1 gives 1.
        int jobs;
        Names files;
        // Defaults to empty so that rows without toolkit options can leave it out. An option
        // joined to its value is handed on as two entries: "--class=Z" becomes "--class", "Z".
        Names toolkit = {};
    } cases[] = {
        {{}, Action::OpenWindow, 0, {}},
        {{"b.wav", "/m/a.opus", "album"}, Action::OpenWindow, 0, {"b.wav", "/m/a.opus", "album"}},
        {{"--jobs", "3", "x.wav"}, Action::OpenWindow, 3, {"x.wav"}},
        {{"x.wav", "--jobs=256"}, Action::OpenWindow, kMaxJobs, {"x.wav"}},
        {{"--jobs", "2", "--jobs", "1"}, Action::OpenWindow, 1, {}},
        {{"--", "--help", "-x.wav", "--jobs"}, Action::OpenWindow, 0, {"--help", "-x.wav", "--jobs"}},
        {{"-", "a.wav"}, Action::OpenWindow, 0, {"-", "a.wav"}},
        // The toolkit's own options are left to it.
        {{"--display", ":1", "a.wav", "--class=Z", "--g-fatal-warnings"},
         Action::OpenWindow,
         0,
         {"a.wav"},
         {"--display", ":1", "--class", "Z", "--g-fatal-warnings"}},
        {{"a.wav", "--help", "--bogus"}, Action::ShowHelp, 0, {}},
        {{"--version", "--jobs", "0"}, Action::ShowVersion, 0, {}},
        {{"--bogus", "--help"}, Action::Refuse, 0, {}},
        {{"-h"}, Action::ShowHelp, 0, {}},
        {{"-x"}, Action::Refuse, 0, {}},
        {{"--encode", "a.wav", "--jobs", "2", "b"}, Action::RunWithoutWindow, 2, {"a.wav", "b"}},
        {{"x", "--info"}, Action::RunWithoutWindow, 0, {"x"}},
        {{"--decode", "--decode", "x"}, Action::RunWithoutWindow, 0, {"x"}},
        {{"--encode"}, Action::Refuse, 0, {}},
        {{"--encode", "--decode", "x"}, Action::Refuse, 0, {}},
        {{"--help=yes"}, Action::Refuse, 0, {}},
        {{"--g-fatal-warnings=1"}, Action::Refuse, 0, {}},
        {{"--jobs"}, Action::Refuse, 0, {}},
        {{"--jobs="}, Action::Refuse, 0, {}},
        {{"--jobs", "0"}, Action::Refuse, 0, {}},
        {{"--jobs=257"}, Action::Refuse, 0, {}},
        {{"--jobs", "-1"}, Action::Refuse, 0, {}},
        {{"--jobs", "+2"}, Action::Refuse, 0, {}},
        {{"--jobs", "2.5"}, Action::Refuse, 0, {}},
        {{"--jobs", "two"}, Action::Refuse, 0, {}},
        {{"--jobs", "99999999999999999999"}, Action::Refuse, 0, {}},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // The loop runs many rows through the same checks, so the printed arguments are what tells
        // which row failed.
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(line.action, c.action) << label;
        EXPECT_EQ(line.jobs, c.jobs) << label;
        EXPECT_EQ(line.files, c.files) << label;
        EXPECT_EQ(line.toolkitArgs, c.toolkit) << label;
        // An error text is present exactly when the line is refused; a caller may rely on either
        // sign.
        EXPECT_EQ(line.error.empty(), c.action != Action::Refuse) << label;
    }
}

// Messages are compared whole, so rewording one in the parser means changing it here too.
TEST(CommandLine, RefusalsSayWhy)
{
    EXPECT_EQ(ParseCommandLine({"a.wav", "--bogus"}).error, "unrecognized option '--bogus'");
    // A missing value and an unusable value have different messages; the second also quotes what
    // was given.
    EXPECT_EQ(ParseCommandLine({"--jobs"}).error, "option '--jobs' needs a number");
    // The upper limit is spelled out here, while the table above uses kMaxJobs for the same 256.
    // Changing the limit breaks this line as well as the rows for 256 and 257.
    EXPECT_EQ(ParseCommandLine({"--jobs=x"}).error, "--jobs takes a whole number from 1 to 256, not 'x'");
    EXPECT_EQ(ParseCommandLine({"-x"}).error, "unrecognized option '-x'");
    // A name that starts with a dash is read as short options: the letter
    // is named, not the option before it.
    EXPECT_EQ(ParseCommandLine({"--encode", "-x.wav"}).error, "unrecognized option '-x'");
    // Letters behind one dash are taken one at a time. The h already asks for help, so the unknown
    // x is never reached.
    EXPECT_EQ(ParseCommandLine({"--jobs=2", "-hx"}).action, CommandLine::Action::ShowHelp);
    EXPECT_EQ(ParseCommandLine({"--help=yes"}).error, "unrecognized option '--help=yes'");
    EXPECT_EQ(ParseCommandLine({"--info"}).error, "--info needs files or folders");
    // The message names the three operations in a fixed order, whatever order they were given in.
    EXPECT_EQ(ParseCommandLine({"--info", "--encode", "a"}).error,
              "only one of --encode, --decode and --info may be given");
    EXPECT_EQ(ParseCommandLine({"--encode", "a"}).operation, Operation::Encode);
}

// Each of the window's options is a flag named as the tool names it,
// giving the option's state for the run; a value the window could not hold
// is refused.
TEST(CommandLine, TheWindowsOptionsAreFlagsNamedAsTheToolsNameThem)
{
    // Finds the index of a key in kOptionRules, since the parsed options refer to their rule by
    // index. Looking it up by key keeps the tables below valid when rules are reordered.
    const auto ruleOf = [](const char* key) {
        for (size_t i = 0; i < kOptionCount; ++i)
            if (std::string(kOptionRules[i].key) == key)
                return i;
        // ADD_FAILURE lets the lambda go on to return a value; the fatal macros work only in
        // functions returning void.
        ADD_FAILURE() << key;
        return kOptionCount;
    };
    // One expected option. The text is compared only where the rule has a field and the pick only
    // where it has a choice, so "" and wxNOT_FOUND fill the member that does not apply.
    struct Given
    {
        const char* key;
        const char* text; // a field's
        int pick;         // a choice's
    };
    // Options are kept in the order given, even when they set the same thing: --hard-cbr then
    // --vbr yields two OptionEncoding entries, with picks 2 and 0. A pick is the position among
    // the choices, so "--framesize 2.5" gives 0, 2.5 being the first size. A value may start with
    // a dash, as in "--gain -3", or be empty, as for --title.
    const struct
    {
        Names args;
        std::vector<Given> options;
    } cases[] = {
        {{"--encode", "--bitrate", "64", "a.wav"}, {{"OptionBitrate", "64", wxNOT_FOUND}}},
        {{"--encode", "--hard-cbr", "a.wav", "--vbr"}, {{"OptionEncoding", "", 2}, {"OptionEncoding", "", 0}}},
        {{"--encode", "--comp=5", "--framesize", "2.5", "a"},
         {{"OptionComplexity", "", 5}, {"OptionFramesize", "", 0}}},
        {{"--encode", "--downmix-stereo", "a"}, {{"OptionDownmix", "", 1}}},
        {{"--encode", "--artist", "\xc3\x9cn \"x\"", "--title", "", "a"},
         {{"OptionArtist", "\xc3\x9cn \"x\"", wxNOT_FOUND}, {"OptionTitle", "", wxNOT_FOUND}}},
        {{"--encode", "--extra", "--comment 'a b' --", "a"}, {{"OptionExtra", "--comment 'a b' --", wxNOT_FOUND}}},
        {{"--decode", "--rate", "44100", "--gain", "-3", "--no-dither", "--force-wav", "x.opus"},
         {{"OptionRate", "44100", wxNOT_FOUND},
          {"OptionGain", "-3", wxNOT_FOUND},
          {"OptionNoDither", "", wxNOT_FOUND},
          {"OptionForceWav", "", wxNOT_FOUND}}},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        const std::string label = testing::PrintToString(c.args);
        ASSERT_EQ(line.action, Action::RunWithoutWindow) << label << " " << line.error;
        // Fatal on purpose: the loop below indexes both lists with the same i, so their lengths
        // must agree first.
        ASSERT_EQ(line.options.size(), c.options.size()) << label;
        for (size_t i = 0; i < c.options.size(); ++i) {
            const size_t rule = ruleOf(c.options[i].key);
            EXPECT_EQ(line.options[i].rule, rule) << label;
            EXPECT_TRUE(line.options[i].state.ticked) << label;
            if (kOptionRules[rule].HasField()) {
                // The expected bytes are decoded as UTF-8 because the state holds text: \xc3\x9c
                // has to arrive as one character, not two.
                EXPECT_EQ(line.options[i].state.text, wxString::FromUTF8(c.options[i].text)) << label;
            }
            if (kOptionRules[rule].HasChoice()) {
                EXPECT_EQ(line.options[i].state.pick, c.options[i].pick) << label;
            }
        }
    }

    // A wrong choice is answered with the permitted values, a wrong field text without them. Bytes
    // that are not UTF-8, such as \xff, get the message "needs text", apart from readable text the
    // field rejects, such as one with a line break.
    const struct
    {
        Names args;
        const char* error;
    } refusals[] = {
        {{"--encode", "--comp", "11", "a"}, "--comp takes one of 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, not '11'"},
        {{"--encode", "--framesize", "3", "a"}, "--framesize takes one of 2.5, 5, 10, 20, 40, 60, not '3'"},
        {{"--bitrate", "64", "a.wav"}, "the options of the tools and --settings go with --encode, --decode or --info"},
        {{"--settings", "z.ini"}, "the options of the tools and --settings go with --encode, --decode or --info"},
        {{"--encode", "--bitrate", "1234567", "a"}, "option '--bitrate' takes no such text"},
        {{"--encode", "--artist", "a\nb", "a"}, "option '--artist' takes no such text"},
        {{"--encode", "--artist", "\xff", "a"}, "option '--artist' needs text"},
        {{"--encode", "--settings=", "a"}, "--settings needs a file"},
        {{"--encode", "a", "--bitrate"}, "option '--bitrate' needs a value"},
    };
    for (const auto& r : refusals) {
        const CommandLine line = ParseCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Refuse) << testing::PrintToString(r.args);
        EXPECT_EQ(line.error, r.error) << testing::PrintToString(r.args);
    }

    // The later of the two output-folder flags wins; --settings names a file.
    EXPECT_EQ(ParseCommandLine({"--encode", "--keep-subfolders", "--no-keep-subfolders", "a"}).keepSubfolders,
              std::optional<bool>(false));
    // Both orders are tried, since a parser that simply favoured one flag would pass a single
    // check.
    EXPECT_EQ(ParseCommandLine({"--encode", "--no-keep-subfolders", "--keep-subfolders", "a"}).keepSubfolders,
              std::optional<bool>(true));
    // This asks whether the optional holds a value, not what the value is: with neither flag given
    // it stays empty, which differs from an explicit false.
    EXPECT_FALSE(ParseCommandLine({"--encode", "a"}).keepSubfolders);
    EXPECT_EQ(ParseCommandLine({"--info", "--settings", "/s/z.ini", "a"}).settingsFile,
              std::optional<std::string>("/s/z.ini"));
}

// An empty status means nothing was answered and the window should open. Help and version go to
// the output stream with status 0; a refusal goes to the error stream with status 2, its message
// followed by the usage text.
TEST(CommandLine, LinesWithoutAWindowPrintAndGiveTheirStatus)
{
    CommandLine refused;
    refused.action = Action::Refuse;
    refused.error = "unrecognized option '-x'";
    CommandLine open;
    open.files = {"a.wav"};
    CommandLine help, version;
    help.action = Action::ShowHelp;
    version.action = Action::ShowVersion;

    const struct
    {
        const char* label;
        CommandLine line;
        std::optional<int> status;
        std::string out, err;
    } cases[] = {
        {"open", open, std::nullopt, "", ""},
        {"help", help, 0, UsageText(), ""},
        {"version", version, 0, "zendrel 1.0.1\n", ""},
        {"refused", refused, 2, "", "zendrel: unrecognized option '-x'\n" + UsageText()},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(AnswerWithoutWindow(c.line, out, err), c.status) << c.label;
        EXPECT_EQ(out.str(), c.out) << c.label;
        EXPECT_EQ(err.str(), c.err) << c.label;
    }
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the usage text begins with this line.
    EXPECT_EQ(UsageText().rfind("Usage: zendrel [--jobs N] [FILE...]\n", 0), 0u);
    for (const char* option : {"--jobs N", "--help", "--version"})
        EXPECT_NE(UsageText().find(option), std::string::npos) << option;
}

// The built program answers these without a display and opens no window.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    TempDir dir;
    const struct
    {
        // Put into the command unquoted, so that the shell splits it into separate arguments.
        const char* args;
        int status;
        std::string out, err;
    } cases[] = {
        {"--help", 0, UsageText(), ""},
        {"--version", 0, VersionText(), ""},
        {"a.wav --bogus --help", 2, "", "zendrel: unrecognized option '--bogus'\n" + UsageText()},
        {"--jobs 0", 2, "", "zendrel: --jobs takes a whole number from 1 to 256, not '0'\n" + UsageText()},
    };
    for (const auto& c : cases) {
        // Both display variables are removed, so neither an X11 nor a Wayland session of the
        // person running the tests can be picked up. The two streams go to separate files, which
        // each case overwrites.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuote(ZENDREL_PROGRAM) + " " + c.args +
                                    " >" + (dir / "out") + " 2>" + (dir / "err");
        EXPECT_EQ(Shell(command), c.status) << c.args;
        EXPECT_EQ(ReadFile(dir / "out"), c.out) << c.args;
        EXPECT_EQ(ReadFile(dir / "err"), c.err) << c.args;
    }
}

// The window takes the names on its command line byte for byte, as the
// command line without a window does: a name that is no valid UTF-8 is
// listed, and its tool gets the very bytes.
TEST(CommandLine, TheWindowListsANameThatIsNoTextByItsBytes)
{
    TempDir dir;
    // The byte 0xFF never occurs in valid UTF-8, so converting this name to text and back could
    // not be relied on to preserve it. The file can be empty because the script below records its
    // argument without opening it.
    WriteFile(dir / "\xFF.wav", "");
    // A stand-in soxi that writes down the name it was given.
    WriteScript(dir / "soxi", "printf '%s' \"$1\" > " + (dir / "given"));
    WriteFile(dir / "zendrel.ini", "SoxiInfo = " + (dir / "soxi") + "\r\n");
    ProgramProcess::Start start;
    // The name is relative to the start folder, yet the tool is expected to receive the full path.
    start.argv = {ZENDREL_PROGRAM, "\xFF.wav"};
    start.folder = dir.Path();
    // The first setting keeps GTK from loading its accessibility bridge, the second keeps
    // GSettings in memory, away from the user's stored settings.
    start.env = {"NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory"};
    ProgramProcess program(start);
    ASSERT_TRUE(program.WaitUntilCatching(SIGTERM)) << program.Output();
    // Every row selected, then Info.
    ASSERT_TRUE(ActOnWindow(program.Pid(), " Zendrel", "key ctrl+a alt+i")) << "xdotool could not act on the window";
    // The tool runs in a process of its own, so its file is polled. Mere existence would not do:
    // the shell creates the file empty before printf writes to it.
    EXPECT_TRUE(WaitFor([&] { return !ReadFile(dir / "given").empty(); }, 10000)) << "no tool ran\n"
                                                                                  << program.Output();
    // The script prints with '%s' and no newline, so the file must equal the path byte for byte.
    EXPECT_EQ(ReadFile(dir / "given"), dir / "\xFF.wav");
    const std::optional<int> status = program.EndBy(SIGTERM);
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status);
}
