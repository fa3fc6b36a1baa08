#include "app/Programs.h"
#include "support/AudioFixtures.h"
#include "support/Processes.h"
#include "support/ProgramProcess.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Result
{
    int status;
    std::string out, err;
};

// Runs the program as a person runs it from a terminal without a display.
// The words before it may set the environment ("LANGUAGE=de") or run it
// as another user (setpriv).
Result RunProgram(const TempDir& dir, const std::string& args, const std::string& wrapper = "")
{
    const int status = Shell("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + wrapper +
                             (wrapper.empty() ? "" : " ") + ShellQuote(ZENDREL_PROGRAM) + " " + args + " >" +
                             (dir / "out") + " 2>" + (dir / "err"));
    return {status, ReadFile(dir / "out"), ReadFile(dir / "err")};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A process sent SIGKILL is gone a moment later.
bool GoneSoon(long pid)
{
    return WaitFor([pid] { return ProcessGone(pid); }, 3000);
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

// Without a window the operation plans, refuses, warns and runs as the
// window does; the rows go to standard output, the summary last to standard
// error, and the exit status tells whether every file was done or refused.
TEST(BatchMode, RunsTheOperationWithoutADisplay)
{
    TempDir dir;
    mkdir((dir / "music").c_str(), 0755);
    for (const char* name : {"music/a.wav", "music/b.opus", "music/c.aiff"})
        MakeAudio(dir / name);
    WriteFile(dir / "music/c.opus", "precious");
    const std::string music = dir / "music";
    WriteFile(dir / "zendrel.ini", "");

    const Result encode = RunProgram(dir, "--encode --jobs 2 music");
    EXPECT_EQ(encode.status, 0) << encode.err;
    const auto rows = Lines(encode.out);
    ASSERT_GE(rows.size(), 8u) << encode.out;
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "\"/usr/bin/opusenc\"  -- \"" + music + "/a.wav\" - > \"" + music + "/a.opus\"");
    EXPECT_TRUE(Has(rows, "     Warning : Can't Opus encode an Opus file"));
    EXPECT_TRUE(Has(rows, "     Warning : Won't overwrite " + music + "/c.opus"));
    EXPECT_EQ(rows.back(), "     Warning : Can't Opus encode an Opus file"); // c.opus, last by path
    EXPECT_TRUE(std::regex_search(encode.err, std::regex("Encode: 1 done, 3 refused in [0-9.]+ s\n$"))) << encode.err;
    EXPECT_EQ(Shell("opusinfo " + ShellQuote(music + "/a.opus") + " >/dev/null 2>&1"), 0);
    EXPECT_EQ(ReadFile(dir / "music/c.opus"), "precious");
    // Only the tool found on PATH is written to the settings.
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), "OpusEnc = /usr/bin/opusenc\r\n");

    WriteFile(dir / "music/bad.wav", "not audio");
    const Result failed = RunProgram(dir, "--encode music/bad.wav");
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(Has(Lines(failed.out), "     Warning : opusenc failed (exit status 1)")) << failed.out;
    EXPECT_FALSE(PathExists(dir / "music/bad.opus"));

    const Result missing = RunProgram(dir, "--info music/a.wav music/none.wav");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("zendrel: music/none.wav: no such file or folder\n"), std::string::npos) << missing.err;
    EXPECT_NE(missing.out.find("Sample Rate    : 48000"), std::string::npos) << missing.out;

    // A folder without audio converts nothing, says so, and fails nothing.
    mkdir((dir / "empty").c_str(), 0755);
    const Result empty = RunProgram(dir, "--info empty");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err.rfind("zendrel: No audio files in empty\n", 0), 0u) << empty.err;

    const Result usage = RunProgram(dir, "--info");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.rfind("zendrel: --info needs files or folders\nUsage: ", 0), 0u) << usage.err;
}

// The options the window would open with reach the tool, and the settings
// file they are in is left as it was.
TEST(BatchMode, RunsWithTheRememberedOptions)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    const std::string settings = "OptionBitrate = on 32\r\nOptionComplexity = off 3\r\nOptionDownmix = off\r\n"
                                 "OptionEncoding = on cvbr\r\nOptionGain = on -2\r\nOptionNoDither = on\r\n"
                                 "OptionRate = on 24000\r\nOptionTitle = on A \"T\"\r\n"
                                 "OpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n";
    WriteFile(dir / "zendrel.ini", settings);

    const Result encode = RunProgram(dir, "--encode a.wav");
    EXPECT_EQ(encode.status, 0) << encode.err;
    const auto encodeRows = Lines(encode.out);
    ASSERT_GE(encodeRows.size(), 2u) << encode.out;
    EXPECT_EQ(encodeRows[1], "\"/usr/bin/opusenc\"  --bitrate 32  --cvbr   --title \"A \\\"T\\\"\"  -- \"" +
                                 (dir / "a.wav") + "\" - > \"" + (dir / "a.opus") + "\"");
    EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / "a.opus") + " | grep -q 'title=A \"T\"'"), 0);

    const Result decode = RunProgram(dir, "--decode b.opus");
    EXPECT_EQ(decode.status, 0) << decode.err;
    const auto decodeRows = Lines(decode.out);
    ASSERT_GE(decodeRows.size(), 2u) << decode.out;
    EXPECT_EQ(decodeRows[1], "\"/usr/bin/opusdec\"  --gain -2  --no-dither   --rate 24000  --force-wav -- \"" +
                                 (dir / "b.opus") + "\" - > \"" + (dir / "b.wav") + "\"");
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), settings);
}

// The settings file is written only to remember a tool found on PATH: a run
// that looks no tool up leaves it absent, or as it was to the byte (a save
// would make an empty one, or drop the comment and the lone line ends).
TEST(BatchMode, ARunThatLooksNoToolUpLeavesTheSettingsFileAlone)
{
    const struct
    {
        const char* name;
        std::optional<std::string> settings; // none: no settings file
        const char* args;
        int status;
    } cases[] = {
        {"no settings file, a name that does not exist", std::nullopt, "--info none.wav", 1},
        {"a comment line, a name that does not exist", "; my tools\nJobs = 2\n", "--info none.wav", 1},
        {"a comment line, the tool remembered", "; my tools\r\nSoxiInfo = /usr/bin/soxi\r\n", "--info a.wav", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeAudio(dir / "a.wav");
        if (c.settings)
            WriteFile(dir / "zendrel.ini", *c.settings);
        const Result result = RunProgram(dir, c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.settings) {
            EXPECT_EQ(ReadFile(dir / "zendrel.ini"), *c.settings);
        } else {
            EXPECT_FALSE(PathExists(dir / "zendrel.ini")) << "made: \"" << ReadFile(dir / "zendrel.ini") << "\"";
        }
    }
}

// Protects against a NUL in a stored setting reaching the encoder cut short,
// as a title or as the folder the output is made in: the setting counts as
// its default and standard error names its key.
TEST(BatchMode, AStoredSettingWithANulIsRefusedAndSaid)
{
    using namespace std::string_literals;
    const struct
    {
        const char* key;
        std::string value;
    } cases[] = {
        {"OptionTitle", "on A\0B"s},
        {"OutputFolder", "cut\0more"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TempDir dir;
        MakeAudio(dir / "a.wav");
        WriteFile(dir / "zendrel.ini", std::string(c.key) + " = " + c.value + "\r\nOpusEnc = /usr/bin/opusenc\r\n");
        const Result result = RunProgram(dir, "--encode a.wav");
        EXPECT_EQ(result.status, 0) << result.err;
        const auto rows = Lines(result.out);
        ASSERT_GE(rows.size(), 2u) << result.out;
        EXPECT_EQ(rows[1], "\"/usr/bin/opusenc\"  -- \"" + (dir / "a.wav") + "\" - > \"" + (dir / "a.opus") + "\"");
        EXPECT_EQ(Lines(result.err).size(), 2u) << result.err;
        EXPECT_EQ(result.err.rfind("zendrel: The setting " + std::string(c.key) + " holds a NUL byte", 0), 0u)
            << result.err;
        EXPECT_NE(Shell("opusinfo " + ShellQuote(dir / "a.opus") + " | grep -q title="), 0);
        EXPECT_FALSE(PathExists(dir / "cut"));
    }
}

// Every pick of a choice gives an argument the real tool takes.
TEST(BatchMode, TheRealEncoderTakesEveryPickOfEachChoice)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    const struct
    {
        const char* key;
        std::vector<const char*> items;
    } choices[] = {
        {"OptionEncoding", {"vbr", "cvbr", "hcbr"}},
        {"OptionComplexity", {"0", "10"}},
        {"OptionFramesize", {"2.5", "5", "10", "20", "40", "60"}},
        {"OptionDownmix", {"mono", "stereo"}},
    };
    for (const auto& choice : choices) {
        for (const char* item : choice.items) {
            unlink((dir / "a.opus").c_str());
            WriteFile(dir / "zendrel.ini",
                      std::string(choice.key) + " = on " + item + "\r\nOpusEnc = /usr/bin/opusenc\r\n");
            const Result result = RunProgram(dir, "--encode a.wav");
            EXPECT_EQ(result.status, 0) << choice.key << " " << item << "\n" << result.out;
        }
    }
}

// In German the program's own messages, warnings and summary are German; the
// command rows and what the tool prints are as in any language.
// An Extra text that ends in an option wanting a value would make the
// encoder take the input as that value, and one that only prints would
// make its text the output: nothing runs, the input and the folder are left
// as they were, and the run fails.
TEST(BatchMode, AnExtraEndingInAnOptionRunsNothing)
{
    TempDir dir;
    MakeAudio(dir / "in.wav");
    const std::string before = ReadFile(dir / "in.wav");
    const struct
    {
        const char* extra;
        const char* row;
    } cases[] = {
        {"--comment a=b --save-range", "Won't run: the option --save-range has no value after it"},
        // Its text would be the output, and the run done.
        {"--version", "Won't run: with the option --version the tool only prints its own text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        WriteFile(dir / "zendrel.ini", std::string("OpusEnc = /usr/bin/opusenc\r\nOptionBitrate = on 64\r\n"
                                                   "OptionExtra = on ") +
                                           c.extra + "\r\n");
        const Result encode = RunProgram(dir, "--encode in.wav");
        EXPECT_EQ(encode.status, 1) << encode.err;
        const auto rows = Lines(encode.out);
        ASSERT_EQ(rows.size(), 3u) << encode.out;
        EXPECT_EQ(rows[1], dir / "in.wav");
        EXPECT_EQ(rows[2], std::string("     Warning : ") + c.row);
        EXPECT_EQ(ReadFile(dir / "in.wav"), before);
        EXPECT_FALSE(PathExists(dir / "in.opus"));
        EXPECT_FALSE(PathExists(dir / "--")) << "the option took the end of the options as its file";
    }
}

TEST(BatchMode, SpeaksTheLanguageOfTheLocale)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    const std::string german = "LC_ALL=de_DE.UTF-8 LANGUAGE=de";

    const Result encode = RunProgram(dir, "--encode a.wav b.opus none.wav", german);
    EXPECT_EQ(encode.status, 1) << encode.err;
    const auto rows = Lines(encode.out);
    ASSERT_GE(rows.size(), 5u) << encode.out;
    EXPECT_EQ(rows[1], "\"/usr/bin/opusenc\"  -- \"" + (dir / "a.wav") + "\" - > \"" + (dir / "a.opus") + "\"");
    EXPECT_TRUE(Has(rows, "Encoding complete")) << "the encoder's own line";
    EXPECT_EQ(rows[rows.size() - 2], dir / "b.opus");
    EXPECT_EQ(rows.back(), "     Warnung: Eine Opus-Datei wird nicht erneut nach Opus kodiert");
    EXPECT_NE(encode.err.find("zendrel: none.wav: Datei oder Ordner nicht gefunden\n"), std::string::npos)
        << encode.err;
    EXPECT_TRUE(std::regex_search(encode.err, std::regex("Kodieren: 1 erledigt, 1 abgelehnt in [0-9]+,[0-9] s\n$")))
        << encode.err;

    const Result usage = RunProgram(dir, "--jobs 0 a.wav", german);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.rfind("zendrel: --jobs erwartet eine ganze Zahl von 1 bis 256, nicht »0«\nAufruf: ", 0), 0u)
        << usage.err;
}

// Protects against rows in UTF-8 under a locale that is not: a terminal in
// ISO-8859-1 would show every umlaut of the program's German as two wrong
// characters, and a name or a tool's line would not be the bytes it is.
// Names and the tools' lines go out as their bytes, the program's own texts
// in the locale's character set.
TEST(BatchMode, RowsAreInTheLocalesCharacterSet)
{
    const std::string latin1 = "LC_ALL=de_DE.ISO-8859-1";
    ASSERT_EQ(Shell(latin1 + " locale charmap 2>/dev/null | grep -qx ISO-8859-1"), 0)
        << "no de_DE.ISO-8859-1 locale: tools/make-locales.sh makes it";
    TempDir dir;
    MakeAudio(dir / "Caf\xE9.wav");   // é in ISO-8859-1
    MakeAudio(dir / "u\xC3\xA9.wav"); // é in UTF-8, two characters in ISO-8859-1
    WriteFile(dir / "zendrel.ini", "SoxiInfo = /usr/bin/soxi\r\n");

    const Result info =
        RunProgram(dir, ShellQuote("Caf\xE9.wav") + " " + ShellQuote("u\xC3\xA9.wav") + " --info", latin1);
    EXPECT_EQ(info.status, 0) << info.err;
    const auto rows = Lines(info.out);
    for (const std::string name : {"Caf\xE9.wav", "u\xC3\xA9.wav"}) {
        EXPECT_TRUE(Has(rows, "\"/usr/bin/soxi\" \"" + (dir / name) + "\"")) << name << "\n" << info.out;
        EXPECT_TRUE(Has(rows, "Input File     : '" + (dir / name) + "'")) << name << "\n" << info.out;
    }
    EXPECT_TRUE(std::regex_search(info.err, std::regex("^Info: 2 erledigt in [0-9]+,[0-9] s\n$"))) << info.err;

    // soxi is nowhere: its files are skipped, and that is said in German.
    WriteFile(dir / "zendrel.ini", "");
    const Result skipped = RunProgram(dir, "--info " + ShellQuote("Caf\xE9.wav"), latin1 + " PATH=" + (dir / "none"));
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(skipped.err.rfind("zendrel: soxi ist nicht im PATH; seine Dateien werden \374bersprungen\n", 0), 0u)
        << skipped.err;
    EXPECT_TRUE(std::regex_search(skipped.err, std::regex("Info: 0 erledigt, 1 \374bersprungen in [0-9]+,[0-9] s\n$")))
        << skipped.err;

    // The usage, from the command line's own messages.
    const Result usage = RunProgram(dir, "--jobs 0 a.wav", latin1);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.rfind("zendrel: --jobs erwartet eine ganze Zahl von 1 bis 256, nicht \2730\253\nAufruf: ", 0),
              0u)
        << usage.err;
    for (const Result* result : {&info, &skipped, &usage})
        EXPECT_EQ(result->err.find('\xC3'), std::string::npos) << "UTF-8 in " << result->err;
}

// A signal stops the run as Escape does: the tools and what they started
// are ended, the partial outputs removed, and the program ends by it.
TEST(BatchMode, ASignalStopsTheRun)
{
    TempDir dir;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        MakeAudio(dir / name);
    WriteStandInTool(dir / "enc", "echo $$ >> " + (dir / "pids") + "; echo partial > \"$2\"; sleep 60 & echo $! >> " +
                                      (dir / "pids") + "; wait");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\r\nJobs = 2\r\n");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        unlink((dir / "pids").c_str());
        ProgramProcess::Start start;
        start.argv = {ZENDREL_PROGRAM, "--encode", "a.wav", "b.wav", "c.wav"};
        start.folder = dir.Path();
        start.env = {"DISPLAY", "WAYLAND_DISPLAY"};
        ProgramProcess program(start);
        WaitFor([&] { return Lines(ReadFile(dir / "pids")).size() >= 4; }, 10000);
        ASSERT_EQ(Lines(ReadFile(dir / "pids")).size(), 4u) << "both tools did not start";
        const std::optional<int> status = program.EndBy(signal);
        EXPECT_TRUE(EndedBy(status, signal)) << program.Output();
        for (const std::string& pid : Lines(ReadFile(dir / "pids")))
            EXPECT_TRUE(GoneSoon(std::stol(pid))) << "process " << pid << " is left";
        for (const char* output : {"a.opus", "b.opus", "c.opus"})
            EXPECT_FALSE(PathExists(dir / output)) << output;
        EXPECT_NE(program.Output().find("     Warning : enc was stopped, removed the partial "), std::string::npos)
            << program.Output();
        EXPECT_NE(program.Output().find("Encode: 0 done, 2 stopped, 1 skipped in "), std::string::npos)
            << program.Output();
    }
}

// A reader that no longer reads holds the rows up, but not the end by a
// signal: the run stops, and the program ends by the first signal sent.
TEST(BatchMode, ASignalEndsTheRunWhileItsRowsAreNotRead)
{
    TempDir dir;
    for (const char* name : {"a.wav", "b.wav"})
        MakeAudio(dir / name);
    // The first file's rows fill a pipe many times over; the second runs on,
    // past SIGTERM, until it is killed.
    const std::string second = "echo $$ >> " + (dir / "pids") + "; echo partial > \"$2\"; trap 'touch " +
                               (dir / "termed") + "' TERM; while :; do sleep 0.05; done";
    WriteStandInTool(dir / "enc", "case \"$1\" in *a.wav) seq -f 'line %g of rows that nobody reads' 20000 >&2;"
                                  " echo whole > \"$2\"; touch " +
                                      (dir / "printed") + ";; *) " + second + ";; esac");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\r\nJobs = 2\r\n");
    int rows[2];
    ASSERT_EQ(pipe2(rows, O_CLOEXEC), 0);
    ProgramProcess::Start start;
    start.argv = {ZENDREL_PROGRAM, "--encode", "a.wav", "b.wav"};
    start.folder = dir.Path();
    start.env = {"DISPLAY", "WAYLAND_DISPLAY"};
    start.standardOutput = rows[1];
    ProgramProcess program(start);
    close(rows[1]);
    ASSERT_TRUE(WaitFor([&] { return PathExists(dir / "printed") && PathExists(dir / "pids"); }, 10000));
    // The pipe is full of its rows, and it waits in poll(2) for room for
    // more, not in the event loop.
    const std::string wchan = "/proc/" + std::to_string(program.Pid()) + "/wchan";
    ASSERT_TRUE(WaitFor(
        [&] {
            int waiting = 0;
            return ioctl(rows[0], FIONREAD, &waiting) == 0 && waiting > 0 &&
                   ReadFile(wchan).find("poll_schedule") != std::string::npos;
        },
        10000))
        << ReadFile(wchan);
    kill(program.Pid(), SIGTERM);
    // The second signal comes once the first is seen to: the run is stopping.
    EXPECT_TRUE(WaitFor([&] { return PathExists(dir / "termed"); }, 5000));
    const std::optional<int> status = program.EndBy(SIGINT);
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status) << "\n" << program.Output();
    for (const std::string& pid : Lines(ReadFile(dir / "pids")))
        EXPECT_TRUE(GoneSoon(std::stol(pid))) << "process " << pid << " is left";
    EXPECT_EQ(ReadFile(dir / "a.opus"), "whole\n");
    EXPECT_FALSE(PathExists(dir / "b.opus"));
    // What reached the pipe ends with a whole row.
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = read(rows[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<size_t>(n));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n') << written.substr(written.size() - std::min<size_t>(written.size(), 80));
    close(rows[0]);
}

// A signal that comes once the run is over, while the summary waits on a
// reader of standard error that does not read, still ends the program.
TEST(BatchMode, ASignalAfterTheRunEndsTheProgram)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    WriteStandInTool(dir / "enc", "echo made > \"$2\"");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\r\n");
    int messages[2];
    ASSERT_EQ(pipe2(messages, O_CLOEXEC | O_NONBLOCK), 0);
    // Full before the program starts: its first message waits.
    const std::string filler(4096, 'x');
    while (write(messages[1], filler.data(), filler.size()) > 0) {
    }
    ProgramProcess::Start start;
    start.argv = {ZENDREL_PROGRAM, "--encode", "a.wav"};
    start.folder = dir.Path();
    start.env = {"DISPLAY", "WAYLAND_DISPLAY"};
    start.standardError = messages[1];
    ProgramProcess program(start);
    close(messages[1]);
    // Waiting in poll(2) for room for the summary, not in the event loop.
    const std::string wchan = "/proc/" + std::to_string(program.Pid()) + "/wchan";
    EXPECT_TRUE(WaitFor([&] { return ReadFile(wchan).find("poll_schedule") != std::string::npos; }, 10000))
        << ReadFile(wchan);
    EXPECT_EQ(ReadFile(dir / "a.opus"), "made\n");
    const std::optional<int> status = program.EndBy(SIGTERM);
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status);
    close(messages[0]);
}

// A read-only collection is converted into a folder of its own, its
// subfolders kept, outputs there already numbered; the collection is left
// as it was. Run as an unprivileged user, for whom read-only holds.
TEST(BatchMode, ConvertsAReadOnlyCollectionIntoAnOutputFolder)
{
    TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    for (const char* folder : {"music", "music/x", "music/y", "phone", "phone/x"})
        mkdir((dir / folder).c_str(), 0755);
    MakeAudio(dir / "music/x/a.wav");
    MakeAudio(dir / "music/y/b.wav");
    WriteFile(dir / "phone/x/a.opus", "older");
    for (const char* folder : {"music/x", "music/y", "music"})
        chmod((dir / folder).c_str(), 0555);
    WriteFile(dir / "zendrel.ini", "OpusEnc = /usr/bin/opusenc\r\n");
    chmod((dir / "zendrel.ini").c_str(), 0644);
    ASSERT_EQ(Shell("chown -R nobody:nogroup " + ShellQuote(dir / "phone")), 0);

    const Result result = RunProgram(dir, "--encode --output-folder phone --keep-subfolders --if-exists number music",
                                     "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_EQ(result.status, 0) << result.err;
    const auto rows = Lines(result.out);
    EXPECT_TRUE(Has(rows, "\"/usr/bin/opusenc\"  -- \"" + (dir / "music/x/a.wav") + "\" - > \"" +
                              (dir / "phone/x/a (1).opus") + "\""))
        << result.out;
    EXPECT_TRUE(Has(rows, "\"/usr/bin/opusenc\"  -- \"" + (dir / "music/y/b.wav") + "\" - > \"" +
                              (dir / "phone/y/b.opus") + "\""))
        << result.out;
    EXPECT_EQ(ReadFile(dir / "phone/x/a.opus"), "older");
    for (const char* made : {"phone/x/a (1).opus", "phone/y/b.opus"})
        EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / made) + " >/dev/null 2>&1"), 0) << made;
    EXPECT_EQ(ListDir(dir / "music/x"), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(ListDir(dir / "music/y"), std::vector<std::string>{"b.wav"});
    // The options given on the line are not stored.
    EXPECT_EQ(ReadFile(dir / "zendrel.ini"), "OpusEnc = /usr/bin/opusenc\r\n");

    // Decode places its outputs the same way.
    WriteFile(dir / "zendrel.ini", "OpusDec = /usr/bin/opusdec\r\n");
    const Result decode = RunProgram(dir, "--decode --output-folder phone/wav phone/y/b.opus",
                                     "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_EQ(decode.status, 0) << decode.err;
    EXPECT_TRUE(Has(Lines(decode.out), "\"/usr/bin/opusdec\"  --force-wav -- \"" + (dir / "phone/y/b.opus") +
                                           "\" - > \"" + (dir / "phone/wav/b.wav") + "\""))
        << decode.out;
    EXPECT_EQ(Shell("soxi " + ShellQuote(dir / "phone/wav/b.wav") + " >/dev/null 2>&1"), 0);

    // Beside the inputs, as the settings say by default, nothing can be
    // written: each file fails and says why.
    const Result beside =
        RunProgram(dir, "--encode music/x/a.wav", "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_EQ(beside.status, 1);
    EXPECT_TRUE(
        Has(Lines(beside.out), "     Warning : Can't create " + (dir / "music/x/a.opus") + " (Permission denied)"))
        << beside.out;
}

TEST(BatchMode, OutputOptionsAreChecked)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    const struct
    {
        const char* args;
        const char* error;
    } cases[] = {
        {"--encode --if-exists overwrite a.wav", "zendrel: --if-exists takes skip or number, not 'overwrite'\n"},
        {"--info --output-folder out a.wav",
         "zendrel: --output-folder, --keep-subfolders and --if-exists go with --encode or --decode\n"},
        {"--keep-subfolders a.wav",
         "zendrel: --output-folder, --keep-subfolders and --if-exists go with --encode or --decode\n"},
        {"--encode --output-folder= a.wav", "zendrel: --output-folder needs a folder\n"},
    };
    for (const auto& c : cases) {
        const Result result = RunProgram(dir, c.args);
        EXPECT_EQ(result.status, 2) << c.args;
        EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << c.args << "\n" << result.err;
        EXPECT_FALSE(PathExists(dir / "a.opus")) << c.args;
    }
}

// Where an output folder cannot be, the row says why and nothing is
// written; "~" is the home folder, as the row shows it.
TEST(BatchMode, OutputFoldersAreTakenAsTheRowsShowThem)
{
    const struct
    {
        const char* name;
        const char* folder;
        const char* row;     // the last row, below the folder; empty for none
        const char* written; // below the folder; empty for none
    } cases[] = {
        {"a dangling link", "dangling", "     Warning : {}/dangling is not a folder", ""},
        {"below a file", "afile/sub", "     Warning : {}/afile is not a folder", ""},
        {"the home folder", "~", "", "home/a.opus"},
        {"below the home folder", "~/phone", "", "home/phone/a.opus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeAudio(dir / "a.wav");
        mkdir((dir / "home").c_str(), 0755);
        WriteFile(dir / "afile", "kept");
        symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str());
        WriteFile(dir / "zendrel.ini", "OpusEnc = /usr/bin/opusenc\r\n");
        const Result result =
            RunProgram(dir, std::string("--encode --output-folder ") + ShellQuote(c.folder) + " a.wav",
                       "HOME=" + ShellQuote(dir / "home"));
        const auto rows = Lines(result.out);
        ASSERT_FALSE(rows.empty()) << result.err;
        if (*c.row) {
            std::string row = c.row;
            row.replace(row.find("{}"), 2, dir.Path());
            EXPECT_EQ(rows.back(), row) << result.out;
            EXPECT_FALSE(PathExists(dir / "nowhere"));
        }
        if (*c.written) {
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_EQ(rows[1],
                      "\"/usr/bin/opusenc\"  -- \"" + (dir / "a.wav") + "\" - > \"" + (dir / c.written) + "\"");
            EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / c.written) + " >/dev/null 2>&1"), 0);
        }
        EXPECT_EQ(result.err.find("Error:"), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(dir / "afile"), "kept");
    }
}

// Names that are no valid UTF-8 are encoded like any other, from a folder
// and given alone.
TEST(BatchMode, NamesInAnyBytesAreConverted)
{
    TempDir dir;
    mkdir((dir / "in").c_str(), 0755);
    MakeAudio(dir / "in/Caf\xE9.wav");
    MakeAudio(dir / "solo \xFF.wav");
    WriteFile(dir / "zendrel.ini", "OpusEnc = /usr/bin/opusenc\r\n");
    const Result result = RunProgram(dir, "--encode in " + ShellQuote("solo \xFF.wav"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::regex_search(result.err, std::regex("Encode: 2 done in"))) << result.err;
    EXPECT_TRUE(Has(Lines(result.out), "\"/usr/bin/opusenc\"  -- \"" + (dir / "in/Caf\\xE9.wav") + "\" - > \"" +
                                           (dir / "in/Caf\\xE9.opus") + "\""))
        << result.out;
    for (const char* made : {"in/Caf\xE9.opus", "solo \xFF.opus"})
        EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / made) + " >/dev/null 2>&1"), 0) << made;
}

// What cannot be read or written is said and counts as a failure: a folder
// the user may not read, rows that do not reach a full disk.
TEST(BatchMode, WhatCannotBeReadOrWrittenIsAFailure)
{
    TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    for (const char* folder : {"in", "in/open", "in/locked", "in/listed"})
        mkdir((dir / folder).c_str(), 0755);
    MakeAudio(dir / "in/open/a.wav");
    MakeAudio(dir / "in/locked/b.wav");
    MakeAudio(dir / "in/listed/c.wav");
    chmod((dir / "in/locked").c_str(), 0700);
    // Its names can be read, but not looked at.
    chmod((dir / "in/listed").c_str(), 0744);
    WriteFile(dir / "zendrel.ini", "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n");
    chmod((dir / "zendrel.ini").c_str(), 0644);
    const Result unreadable = RunProgram(dir, "--info in", "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_EQ(unreadable.status, 1);
    for (const char* folder : {"in/locked", "in/listed"})
        EXPECT_NE(unreadable.err.find("zendrel: " + (dir / folder) + ": the folder cannot be read\n"),
                  std::string::npos)
            << unreadable.err;
    EXPECT_TRUE(Has(Lines(unreadable.out), "\"/usr/bin/soxi\" \"" + (dir / "in/open/a.wav") + "\"")) << unreadable.out;
    // A file named in such a folder is there, but cannot be reached.
    const Result unreachable =
        RunProgram(dir, "--info in/listed/c.wav", "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.err.rfind("zendrel: in/listed/c.wav: Permission denied\n", 0), 0u) << unreachable.err;

    const int status = Shell("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY " + ShellQuote(ZENDREL_PROGRAM) +
                             " --info in/open >/dev/full 2>" + (dir / "err"));
    EXPECT_EQ(status, 1);
    EXPECT_NE(ReadFile(dir / "err").find("zendrel: the rows could not be written (No space left on device)\n"),
              std::string::npos)
        << ReadFile(dir / "err");
    // Rows into a file that may not grow: the limit does not end the program.
    // Its messages go through a pipe, which the limit does not reach.
    const int limited = Shell("cd " + ShellQuote(dir.Path()) + " && bash -c " +
                              ShellQuote("(ulimit -f 0 && exec env -u DISPLAY " + ShellQuote(ZENDREL_PROGRAM) +
                                         " --info in/open >rows) 2>&1 | cat >err; exit ${PIPESTATUS[0]}"));
    EXPECT_EQ(limited, 1);
    EXPECT_NE(ReadFile(dir / "err").find("zendrel: the rows could not be written (File too large)\n"),
              std::string::npos)
        << ReadFile(dir / "err");
}

// The settings' messages are lines of the program's own, as its other
// messages are, and whatever is said comes before the summary, which is last.
TEST(BatchMode, MessagesComeBeforeTheSummary)
{
    const struct
    {
        const char* name;
        std::function<void(const TempDir&)> setUp;
        const char* rows;
        std::string message;
        int status; // a settings file's trouble fails nothing
    } cases[] = {
        {"settings that cannot be saved",
         [](const TempDir& dir) {
             ASSERT_EQ(symlink((dir / "gone/zendrel.ini").c_str(), (dir / "zendrel.ini").c_str()), 0);
         },
         "rows", "zendrel: The settings could not be saved to \"./zendrel.ini\".", 0},
        {"settings that cannot be read",
         [](const TempDir& dir) { ASSERT_EQ(mkdir((dir / "zendrel.ini").c_str(), 0755), 0); }, "rows",
         "zendrel: The settings file \"./zendrel.ini\" could not be read when Zendrel started (not a regular file). It "
         "is left as it is, and the settings changed since then are not saved.",
         0},
        {"rows to a full disk", [](const TempDir&) {}, "/dev/full",
         "zendrel: the rows could not be written (No space left on device)", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MakeAudio(dir / "a.wav");
        ASSERT_NO_FATAL_FAILURE(c.setUp(dir)) << c.name;
        // soxi is found on PATH, so the settings are saved after the run.
        const int status = Shell("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY " + ShellQuote(ZENDREL_PROGRAM) +
                                 " --info a.wav >" + c.rows + " 2>" + (dir / "err"));
        EXPECT_EQ(status, c.status) << c.name;
        const auto lines = Lines(ReadFile(dir / "err"));
        ASSERT_EQ(lines.size(), 2u) << c.name << "\n" << ReadFile(dir / "err");
        EXPECT_EQ(lines[0], c.message) << c.name;
        EXPECT_TRUE(std::regex_match(lines[1], std::regex("Info: 1 done in [0-9.]+ s"))) << c.name << "\n" << lines[1];
    }
}

// The command line without a window runs on the toolkit's base library: no
// GUI library is loaded while it converts, so it starts as quickly as a
// small tool.
TEST(BatchMode, LoadsNoGuiLibrary)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    WriteScript(dir / "enc", "echo $$ > " + (dir / "pid") + "; exec sleep 60");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\r\n");
    ProgramProcess::Start start;
    start.argv = {ZENDREL_PROGRAM, "--encode", "a.wav"};
    start.folder = dir.Path();
    start.env = {"DISPLAY", "WAYLAND_DISPLAY"};
    ProgramProcess program(start);
    ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "pid").empty(); }, 10000)) << "the tool did not start";
    const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
    EXPECT_NE(maps.find("libwx_baseu"), std::string::npos) << maps;
    for (const char* library : {"libgtk-3", "libgdk-3", "libwx_gtk3u_core", "libX11"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
    EXPECT_TRUE(EndedBy(program.EndBy(SIGTERM), SIGTERM)) << program.Output();
}

// The launcher starts the window directly only for a line without options;
// any option goes to the program without a window, which answers it or
// starts the window in turn.
TEST(Launcher, StartsTheWindowDirectlyOnlyWithoutOptions)
{
    const struct
    {
        std::vector<const char*> args;
        bool window;
    } cases[] = {
        {{}, true},
        {{"a.wav", "b folder"}, true},
        {{"-"}, true},                       // a name
        {{"a.wav", "--", "--encode"}, true}, // names after "--"
        {{"--encode", "a.wav"}, false},
        {{"a.wav", "--info"}, false},
        {{"--enc", "a.wav"}, false}, // an abbreviation of --encode
        {{"-h"}, false},
        {{"--jobs", "2", "a.wav"}, false},
        {{"--display=:1", "a.wav"}, false},
        {{"--"}, true},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("zendrel")};
        for (const char* arg : c.args)
            argv.push_back(const_cast<char*>(arg));
        argv.push_back(nullptr);
        EXPECT_EQ(SurelyOpensWindow(static_cast<int>(argv.size()) - 1, argv.data()), c.window)
            << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

// A mixed folder converts without a window as in it: the MP3 through ffmpeg,
// with its tags, in the row of the pipeline; without ffmpeg on PATH, the
// MP3 says it needs it, the WAV is encoded, and the run fails.
TEST(BatchMode, AMixedFolderGoesThroughFFmpegWhereItMust)
{
    TempDir dir;
    mkdir((dir / "music").c_str(), 0755);
    MakeAudio(dir / "music/b.wav");
    const std::string music = dir / "music";
    ASSERT_EQ(Shell("ffmpeg -v error -i " + ShellQuote(music + "/b.wav") +
                    " -c:a libmp3lame -metadata artist=Someone -metadata title=Song " + ShellQuote(music + "/A.MP3")),
              0);

    WriteFile(dir / "zendrel.ini", "");
    const Result encode = RunProgram(dir, "--encode music");
    EXPECT_EQ(encode.status, 0) << encode.out << encode.err;
    const auto rows = Lines(encode.out);
    ASSERT_GE(rows.size(), 2u) << encode.out;
    EXPECT_EQ(rows[1].rfind("\"/usr/bin/ffmpeg\" -nostdin -hide_banner -loglevel error ", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find(" -i \"file:" + music + "/A.MP3\" -map 0:a:0 "), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find(" -f flac - | \"/usr/bin/opusenc\"  -- - - > \"" + music + "/A.opus\""), std::string::npos)
        << rows[1];
    EXPECT_TRUE(Has(rows, "\"/usr/bin/opusenc\"  -- \"" + music + "/b.wav\" - > \"" + music + "/b.opus\""));
    EXPECT_TRUE(std::regex_search(encode.err, std::regex("Encode: 2 done in [0-9.]+ s\n$"))) << encode.err;
    Shell("opusinfo " + ShellQuote(music + "/A.opus") + " > " + ShellQuote(dir / "info") + " 2>&1");
    EXPECT_NE(ReadFile(dir / "info").find("title=Song"), std::string::npos) << ReadFile(dir / "info");
    EXPECT_NE(ReadFile(dir / "zendrel.ini").find("FFmpeg = /usr/bin/ffmpeg\r\n"), std::string::npos);

    // PATH with the encoder but no ffmpeg, and settings that name none.
    mkdir((dir / "bin").c_str(), 0755);
    ASSERT_EQ(symlink("/usr/bin/opusenc", (dir / "bin/opusenc").c_str()), 0);
    for (const char* made : {"zendrel.ini", "music/A.opus", "music/b.opus"})
        unlink((dir / made).c_str());
    const Result without = RunProgram(dir, "--encode music", "PATH=" + ShellQuote(dir / "bin"));
    EXPECT_EQ(without.status, 1);
    const auto rowsWithout = Lines(without.out);
    EXPECT_TRUE(Has(rowsWithout, "     Warning : " + music + "/A.MP3 needs ffmpeg to be read")) << without.out;
    EXPECT_TRUE(
        Has(rowsWithout, "\"" + (dir / "bin/opusenc") + "\"  -- \"" + music + "/b.wav\" - > \"" + music + "/b.opus\""))
        << without.out;
    EXPECT_TRUE(std::regex_search(without.err, std::regex("Encode: 1 done, 1 failed in [0-9.]+ s\n$"))) << without.err;
    EXPECT_FALSE(PathExists(music + "/A.opus"));
}

// The window's options given as flags are the run's, over the stored ones,
// and are not kept; a settings file is read from where --settings says and
// updated only where there is one: a run in a folder without one makes none.
TEST(BatchMode, FlagsAreTheRunsOptionsAndNoSettingsFileIsMade)
{
    TempDir dir;
    mkdir((dir / "music").c_str(), 0755);
    mkdir((dir / "music/sub").c_str(), 0755);
    MakeAudio(dir / "music/sub/a.wav");
    const std::string input = dir / "music/sub/a.wav";

    const Result flags = RunProgram(dir, "--encode --bitrate 32 --hard-cbr --artist 'A B' music/sub/a.wav");
    EXPECT_EQ(flags.status, 0) << flags.err;
    const auto rows = Lines(flags.out);
    ASSERT_GE(rows.size(), 2u) << flags.out;
    EXPECT_EQ(rows[1], "\"/usr/bin/opusenc\"  --artist \"A B\"  --bitrate 32  --hard-cbr   -- \"" + input +
                           "\" - > \"" + (dir / "music/sub/a.opus") + "\"");
    Shell("opusinfo " + ShellQuote(dir / "music/sub/a.opus") + " > " + ShellQuote(dir / "info") + " 2>&1");
    EXPECT_NE(ReadFile(dir / "info").find("artist=A B"), std::string::npos) << ReadFile(dir / "info");
    EXPECT_FALSE(PathExists(dir / "zendrel.ini"));

    // Stored options and output rules, overridden for one run.
    mkdir((dir / "elsewhere").c_str(), 0755);
    mkdir((dir / "outputs").c_str(), 0755); // "out" holds what the program prints
    const std::string stored =
        "OpusEnc = /usr/bin/opusenc\r\nOptionBitrate = on 64\r\nOutputFolder = " + (dir / "outputs") +
        "\r\nKeepSubfolders = 1\r\n";
    WriteFile(dir / "elsewhere/mine.ini", stored);
    const Result over = RunProgram(dir, "--encode --settings elsewhere/mine.ini --bitrate 48 --no-keep-subfolders "
                                        "music/sub/a.wav music/sub");
    EXPECT_EQ(over.status, 0) << over.err;
    EXPECT_NE(over.out.find(" --bitrate 48  -- \"" + input + "\" - > \"" + (dir / "outputs/a.opus") + "\""),
              std::string::npos)
        << over.out;
    EXPECT_TRUE(PathExists(dir / "outputs/a.opus"));
    EXPECT_EQ(ReadFile(dir / "elsewhere/mine.ini"), stored);
    EXPECT_FALSE(PathExists(dir / "zendrel.ini"));

    // A settings file that is not there is no run with other settings.
    const Result missing = RunProgram(dir, "--info --settings elsewhere/none.ini music/sub/a.wav");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("zendrel: the settings file elsewhere/none.ini does not exist"), std::string::npos)
        << missing.err;
    EXPECT_TRUE(missing.out.empty()) << missing.out;
}

// Every option the help names is in the manual page.
TEST(BatchMode, TheManualPageNamesEveryOptionOfTheHelp)
{
    TempDir dir;
    const Result help = RunProgram(dir, "--help");
    ASSERT_EQ(help.status, 0);
    std::string page = ReadFile(std::string(ZENDREL_SOURCE_DIR) + "/data/zendrel.1");
    for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at))
        page.replace(at, 2, "-");
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z0-9-]*");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    EXPECT_GT(options.size(), 20u) << help.out;
    for (const std::string& name : options) {
        const std::regex word("(^|[^a-z-])" + name + "($|[^a-z-])");
        EXPECT_TRUE(std::regex_search(page, word)) << name << " is not in the manual page";
    }
}

// A number the tool does not take, given or stored, runs nothing: "abc"
// would reach opusenc as a bitrate of 0.
TEST(BatchMode, AValueTheToolDoesNotTakeRunsNothing)
{
    TempDir dir;
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.opus");
    const struct
    {
        const char* settings;
        const char* args;
        const char* said;
    } cases[] = {
        {"", "--encode --bitrate abc a.wav", "zendrel: --bitrate takes 6 to 2048, not 'abc'\n"},
        {"OptionBitrate = on 4\r\n", "--encode a.wav", "zendrel: --bitrate takes 6 to 2048, not '4'\n"},
        {"", "--decode --rate 7999 b.opus", "zendrel: --rate takes 8000 to 192000, not '7999'\n"},
        {"OptionGain = on loud\r\n", "--decode b.opus", "zendrel: --gain takes -100 to 100, not 'loud'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        WriteFile(dir / "zendrel.ini", c.settings);
        const Result run = RunProgram(dir, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.said);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(PathExists(dir / "a.opus"));
        EXPECT_FALSE(PathExists(dir / "b.wav"));
    }
    // A stored value that is wrong but unticked, or of the other tool, is
    // no matter.
    WriteFile(dir / "zendrel.ini", "OptionBitrate = off abc\r\nOptionRate = on 1\r\n");
    EXPECT_EQ(RunProgram(dir, "--encode a.wav").status, 0);
}
