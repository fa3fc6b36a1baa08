/*
 * Runs small tools through RunCommand and compares all the returned rows with the expected ones.
 * The tests write their tools into a temporary folder, join the quoted path and arguments into one
 * command string, and pass it with the channel to read. Header builds the expectation, so a
 * missing, extra or reordered row fails as a wrong one does.
 */
#include "command/QuoteArg.h"
#include "run/RunCommand.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
constexpr ToolChannel kOut = ToolChannel::StandardOutput;
constexpr ToolChannel kErr = ToolChannel::StandardError;

// Builds the expected rows: an empty one, the command exactly as passed, then the lines decoded as
// UTF-8. Without lines the first two remain, as for a tool silent on the chosen channel.
wxArrayString Header(const wxString& command, std::initializer_list<const char*> lines)
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(command);
    for (const char* line : lines)
        rows.Add(wxString::FromUTF8(line));
    return rows;
}
} // namespace

TEST(RunCommand, RowsAreTheCommandAndTheChosenChannelsLines)
{
    TempDir dir;
    // A lone CR ends a line too, so the progress case gives four rows. Cutting trailing blanks
    // leaves nothing of the tab-only line, which gets no row. Octal 351 is byte E9, invalid alone
    // in UTF-8, and must arrive as C3 A9. The 2097152 bytes exceed a pipe's usual capacity, so an
    // undrained pipe would block the tool.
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
        {"a lot on the unread channel does not block",
         "head -c 2097152 /dev/zero | tr '\\0' x; echo; echo finished >&2",
         kErr,
         {"finished"}},
    };
    for (const auto& c : cases) {
        const std::string tool = dir / "tool";
        WriteScript(tool, c.script);
        const wxString command = QuoteArg(U(tool)) + " " + QuoteArg("input.wav");
        EXPECT_EQ(RunCommand().Run(c.channel, command), Header(command, c.lines)) << c.name;
    }
}

TEST(RunCommand, ArgumentsReachTheToolExactly)
{
    TempDir dir;
    const std::string tool = dir / "echo-args";
    // One bracketed line per argument makes a split, joined or lost argument visible.
    WriteScript(tool, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
    const char* names[] = {"Don't Stop.wav",        "say \"hi\".wav",
                           "back\\slash.wav",       "ends in\\",
                           "\xC3\xA9 \xC3\xBC.wav", "\xE6\x97\xA5\xE6\x9C\xAC.wav",
                           "\xF0\x9F\x8E\xB5.wav",  "$HOME `id`.wav",
                           "(a) & b; c.wav"};
    for (const char* name : names) {
        // The name is passed twice because a badly quoted one, such as that ending in a backslash,
        // could swallow the next argument. The double space must survive in the command row.
        const wxString command = QuoteArg(U(tool)) + "  " + QuoteArg(U(name)) + " " + QuoteArg(U(name));
        const wxArrayString rows = RunCommand().Run(kOut, command);
        const std::string expected = std::string("[") + name + "]";
        EXPECT_EQ(rows, Header(command, {expected.c_str(), expected.c_str()})) << name;
    }
}

TEST(RunCommand, TwoRunsAreIndependent)
{
    TempDir dir;
    const std::string tool = dir / "count";
    // Each start appends to the log, so its two lines prove that the second result came from a
    // real second run.
    WriteScript(tool, "echo run >> " + (dir / "log") + "; echo line >&2");
    const wxString command = QuoteArg(U(tool));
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
    const std::string tools[] = {dir / "not-a-program", dir / "folder", dir / "missing", "", dir / "garbage"};
    for (const std::string& tool : tools) {
        const wxString command = QuoteArg(U(tool)) + "  " + QuoteArg("in.wav") + " " + QuoteArg("in.opus");
        const std::string warning = "     Warning : Can't start " + tool;
        EXPECT_EQ(RunCommand().Run(kErr, command), Header(command, {warning.c_str()})) << tool;
    }
}
