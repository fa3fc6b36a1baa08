#include "run/RunCommand.h"
#include "support/ConsoleLoop.h"
#include "support/Processes.h"
#include "support/TestFiles.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace
{
constexpr ToolChannel kOut = ToolChannel::StandardOutput;
constexpr ToolChannel kErr = ToolChannel::StandardError;

// A command of the tool with the files, shown with the option text when one
// is given (as for Encode and Decode).
ToolCommand Command(const std::string& tool, std::initializer_list<const char*> files = {},
                    std::optional<wxString> optionsText = std::nullopt)
{
    ToolCommand command;
    command.program = U(tool);
    for (const char* file : files)
        command.files.Add(U(file));
    command.optionsText = optionsText;
    return command;
}

wxArrayString Header(const ToolCommand& command, std::initializer_list<const char*> lines)
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(command.Text());
    for (const char* line : lines)
        rows.Add(wxString::FromUTF8(line));
    return rows;
}
} // namespace

TEST(RunCommand, RowsAreTheCommandAndTheChosenChannelsLines)
{
    TempDir dir;
    const struct
    {
        const char* name;
        const char* script;
        ToolChannel channel;
        std::initializer_list<const char*> lines;
    } cases[] = {
        {"CR LF", "printf 'a\\r\\nb\\r\\n' >&2", kErr, {"a", "b"}},
        {"LF without a final line end", "printf 'a\\nb' >&2", kErr, {"a", "b"}},
        {"progress rewritten after lone CRs",
         "printf '[10%%]\\r[60%%]\\r[99%%]\\rdone\\n' >&2",
         kErr,
         {"[10%]", "[60%]", "[99%]", "done"}},
        {"trailing blanks, tab-only line, leading spaces",
         "printf 'x  \\n\\t\\n   lead\\t\\n'",
         kOut,
         {"x", "   lead"}},
        {"standard output only", "echo out; echo err >&2", kOut, {"out"}},
        {"standard error only", "echo out; echo err >&2", kErr, {"err"}},
        {"text only on the other channel", "echo out", kErr, {}},
        {"exit status is not looked at", "echo failed >&2; exit 3", kErr, {"failed"}},
        {"Latin-1 bytes stay readable", "printf 'caf\\351\\n'", kOut, {"caf\xC3\xA9"}},
        {"lines written in pieces, a character split between them",
         "printf 'pie' >&2; sleep 0.05; printf 'ce\\r' >&2; sleep 0.05; printf '\\nnext \\303' >&2; sleep 0.05; "
         "printf '\\251\\n' >&2",
         kErr,
         {"piece", "next \xC3\xA9"}},
        {"a byte-order mark written in pieces",
         "printf '\\377'; sleep 0.05; printf '\\376o\\000k\\000\\n\\000'",
         kOut,
         {"ok"}},
        {"a lot on the unread channel does not block",
         "head -c 2097152 /dev/zero | tr '\\0' x; echo; echo finished >&2",
         kErr,
         {"finished"}},
    };
    for (const auto& c : cases) {
        const std::string tool = dir / "tool";
        WriteScript(tool, c.script);
        const ToolCommand command = Command(tool, {"input.wav"});
        EXPECT_EQ(RunCommand().Run(c.channel, command), Header(command, c.lines)) << c.name;
    }
}

TEST(RunCommand, ArgumentsReachTheToolExactly)
{
    TempDir dir;
    const std::string tool = dir / "echo-args";
    WriteScript(tool, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    const char* names[] = {"Don't Stop.wav",        "say \"hi\".wav",
                           "back\\slash.wav",       "ends in\\",
                           "\xC3\xA9 \xC3\xBC.wav", "\xE6\x97\xA5\xE6\x9C\xAC.wav",
                           "\xF0\x9F\x8E\xB5.wav",  "$HOME `id`.wav",
                           "(a) & b; c.wav"};
    for (const char* name : names) {
        const ToolCommand command = Command(tool, {name, name}, wxString());
        const wxArrayString rows = RunCommand().Run(kOut, command);
        const std::string expected = std::string("[") + name + "]";
        EXPECT_EQ(rows, Header(command, {expected.c_str(), expected.c_str()})) << name;
    }
}

TEST(RunCommand, TwoRunsAreIndependent)
{
    TempDir dir;
    const std::string tool = dir / "count";
    WriteScript(tool, "echo run >> " + (dir / "log") + "; echo line >&2");
    const ToolCommand command = Command(tool);
    const RunCommand runner;
    const wxArrayString first = runner.Run(kErr, command);
    const wxArrayString second = runner.Run(kErr, command);
    EXPECT_EQ(first, Header(command, {"line"}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(ReadFile(dir / "log"), "run\nrun\n");
}

TEST(RunCommand, AToolThatCannotStartIsNamed)
{
    TempDir dir;
    WriteFile(dir / "not-a-program", "echo never\n");
    chmod((dir / "not-a-program").c_str(), 0644);
    mkdir((dir / "folder").c_str(), 0755);
    // Runnable by its mode, but neither a program nor a script with "#!".
    WriteFile(dir / "garbage", std::string("\x7f"
                                           "ELF garbage",
                                           12));
    chmod((dir / "garbage").c_str(), 0755);
    const struct
    {
        std::string tool;
        const char* why;
    } cases[] = {
        {dir / "not-a-program", "Permission denied"},   {dir / "folder", "Is a directory"},
        {dir / "missing", "No such file or directory"}, {"", "No such file or directory"},
        {dir / "garbage", "Exec format error"},
    };
    for (const auto& c : cases) {
        const ToolCommand command = Command(c.tool, {"in.wav", "in.opus"}, wxString());
        const std::string warning = "     Warning : Can't start " + c.tool + " (" + c.why + ")";
        EXPECT_EQ(RunCommand().Run(kErr, command), Header(command, {warning.c_str()})) << c.tool;
    }
}

// A tool that prints far more than any real one gets its first 100,000 lines
// shown, each row cut at 4,096 characters with "…", and one warning row; it
// is read to its end without blocking. The figures are written out as
// docs/DESIGN.md gives them.
TEST(RunCommand, OutputBeyondTheLimitsIsCutWithAWarning)
{
    TempDir dir;
    const wxString warning = "     Warning : tool printed more than is shown";
    // A row of that many characters: a line of z cut to it, ending in "…".
    const auto cut = [](size_t chars) { return wxString('z', chars - 1) + wxString::FromUTF8("\xE2\x80\xA6"); };
    const struct
    {
        const char* name;
        const char* script;
        size_t lines; // rows after the command row, not counting the warning
        wxString lastLine;
        bool warned;
    } cases[] = {
        {"ordinary output", "seq 20000 >&2", 20000, "20000", false},
        {"150,000 short lines", "seq 150000 >&2", 100000, "100000", true},
        {"endless short lines", "yes | head -c 100000000 >&2", 100000, "y", true},
        {"a line of 4,096 characters", "head -c 4096 /dev/zero | tr '\\0' z >&2", 1, wxString('z', 4096), false},
        {"a line of 5,000 characters", "head -c 5000 /dev/zero | tr '\\0' z >&2", 1, cut(4096), true},
        {"one endless line", "head -c 100000000 /dev/zero | tr '\\0' z >&2", 1, cut(4096), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScript(dir / "tool", c.script);
        const ToolCommand command = Command(dir / "tool");
        const wxArrayString rows = RunCommand().Run(kErr, command);
        ASSERT_GE(rows.size(), 2 + c.lines);
        const wxString& last = rows[1 + c.lines];
        EXPECT_EQ(last.length(), c.lastLine.length());
        EXPECT_TRUE(last == c.lastLine) << Utf8(last.Right(20));
        EXPECT_EQ(rows.size(), 2 + c.lines + (c.warned ? 1 : 0));
        EXPECT_EQ(rows.Last() == warning, c.warned) << Utf8(rows.Last().Left(60));
    }
}

// Started by a parent that ignores SIGCHLD, the program cannot wait for its
// tools: the system reaps them itself. A run still ends when its tool does.
TEST(RunCommand, ARunEndsWhenTheSystemReapsTheTool)
{
    TempDir dir;
    WriteScript(dir / "tool", "echo done >&2");
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGCHLD, &ignore, &old);
    ToolProcess process;
    process.Start(wxArrayString(1, U(dir / "tool")), kErr, {});
    const bool ended = ConsoleWaitUntil([&] { return process.IsFinished(); }, 5000);
    sigaction(SIGCHLD, &old, nullptr);
    ASSERT_TRUE(ended);
    wxArrayString rows;
    process.TakeRows(rows);
    EXPECT_EQ(rows, wxArrayString(1, wxS("done")));
}

// What a tool prints beyond the kept part is read and dropped: the tool
// runs to its end, and the memory kept for it stays bounded.
TEST(RunCommand, KeptOutputIsBounded)
{
    TempDir dir;
    WriteScript(dir / "tool", "head -c 40000000 /dev/zero >&2; echo done");
    ToolProcess process;
    process.Start(wxArrayString(1, U(dir / "tool")), kErr, {});
    ASSERT_TRUE(ConsoleWaitUntil([&] { return process.IsFinished(); }, 30000));
    EXPECT_EQ(process.Outcome().exitStatus, 0);
    EXPECT_EQ(process.Outcome().outputBytes, ToolProcess::kMaxOutputBytes);
    EXPECT_TRUE(process.Outcome().outputCut);
}

// A tool has its three standard descriptors and nothing else of the
// program's, even of what the program opened without closing on exec (the
// toolkit's own pipes are such).
TEST(RunCommand, AToolGetsOnlyItsStandardDescriptors)
{
    TempDir dir;
    const std::string tool = dir / "descriptors";
    // ls reads the list through a descriptor of its own, the fourth.
    WriteScript(tool, "exec ls /proc/self/fd");
    const int inherited = open("/dev/null", O_RDONLY);
    ASSERT_GT(inherited, 2);
    const ToolCommand command = Command(tool);
    const wxArrayString rows = RunCommand().Run(kOut, command);
    close(inherited);
    EXPECT_EQ(rows, Header(command, {"0", "1", "2", "3"}));
}

// A start whose channels cannot be made for want of descriptors says so,
// so that its file may wait for them; any other start does not.
TEST(RunCommand, AStartTellsWhenNoDescriptorIsLeft)
{
    TempDir dir;
    const std::string tool = dir / "tool";
    WriteScript(tool, "exit 0");
    const struct
    {
        const char* name;
        int unused; // descriptors left
        bool outOfDescriptors;
    } cases[] = {{"room for its channels", 16, false}, {"room for two channels of three", 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFileLimit limit(LimitLeavingUnused(c.unused));
        ASSERT_TRUE(limit.Set());
        std::unique_ptr<ToolStart> start = RunCommand::Prepare(Command(tool));
        limit.Restore();
        ASSERT_TRUE(start);
        EXPECT_EQ(start->OutOfDescriptors(), c.outOfDescriptors);
        EXPECT_EQ(start->Launch(), !c.outOfDescriptors);
    }
}

// A tool starts with the signals a fresh program has, whatever this program
// ignores for itself.
TEST(RunCommand, AToolGetsTheSignalsDefaultActions)
{
    TempDir dir;
    const std::string tool = dir / "ignored";
    WriteScript(tool, "grep SigIgn /proc/$$/status");
    for (int signal : {SIGPIPE, SIGXFSZ, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const auto old = std::signal(signal, SIG_IGN);
        const wxArrayString rows = RunCommand().Run(kOut, Command(tool));
        std::signal(signal, old);
        ASSERT_EQ(rows.size(), 3u);
        const uint64_t ignored = std::stoull(rows[2].AfterFirst('\t').ToStdString(), nullptr, 16);
        EXPECT_FALSE(HasSignal(ignored, signal));
    }
}
