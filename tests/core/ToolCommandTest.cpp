/*
 * Runs the text of ToolCommand::ShellText with a real shell and compares the arguments the program
 * receives with those of Args. A small script stands in for the tool or its decoder and writes
 * each argument with a NUL after it; Words splits that output again. Each awkward name is tried
 * both ways.
 */
#include "command/ToolCommand.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// Each NUL-ended word of what a program wrote.
std::vector<std::string> Words(const std::string& bytes)
{
    // An empty word between two NULs is kept, which the empty name needs; bytes after the last NUL
    // are dropped.
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Runs the text with sh in the folder, as if pasted there.
int RunInShell(const TempDir& dir, const wxString& text)
{
    // Changing to the folder first makes a stray "touch expanded" leave its file where the test
    // looks for it.
    WriteFile(dir / "line.sh", "cd \"$(dirname \"$0\")\" || exit 9\n" + std::string(text.utf8_str()) + "\n");
    return std::system(("/bin/sh '" + (dir / "line.sh") + "'").c_str());
}

} // namespace

// The command copied for a terminal is read back by the shell into exactly
// the arguments the tool gets, whatever a name holds: nothing in it is run
// or expanded.
TEST(ToolCommand, TheShellReadsTheCopiedCommandBackIntoTheSameArguments)
{
    const char* const names[] = {
        "plain.wav",
        "with space.wav",
        "$(touch expanded).wav",
        "`touch expanded`.wav",
        "$HOME.wav",
        "it's \"quoted\".wav",
        "back\\slash.wav",
        "line\nbreak.wav",
        "semi;colon|pipe&amp>gt<lt*star?.wav",
        "-starts-with-dash.wav",
        "ünïcödé.wav",
        "",
    };
    TempDir dir;
    const std::string echo = dir / "echo args";
    // An argument cannot contain a NUL, so this separator stays clear even for names with line
    // breaks. The space in the script's own name tests the quoting of the program.
    WriteScript(echo, "for a; do printf '%s\\0' \"$a\"; done");
    for (const char* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(piped ? "through a decoder" : "alone");
            ToolCommand command;
            command.ownOptions.Add("--");
            command.output = U(dir / "out 'put'.opus");
            if (piped) {
                Decoder decoder;
                decoder.program = U(echo);
                decoder.before = U({"-metadata", ("title=" + std::string(name)).c_str(), "-i"});
                decoder.input = wxString("file:") + wxString::FromUTF8(name);
                decoder.after = U({"-f", "flac", "-"});
                command.decoder = decoder;
                // cat copies its input to the output file, so what is read there is the arguments
                // the decoder got.
                command.program = wxS("/bin/cat");
                command.files.Add(wxS("-"));
            } else {
                command.options = U({"--title", name, "--bitrate", "96"});
                command.program = U(echo);
                command.files.Add(wxString::FromUTF8(name));
            }
            // Removes the result of the previous run, which could otherwise be taken for this
            // one's.
            unlink((dir / "out 'put'.opus").c_str());
            ASSERT_EQ(RunInShell(dir, command.ShellText()), 0) << command.ShellText();
            const wxArrayString expected = piped ? command.decoder->Args() : command.Args();
            std::vector<std::string> wanted;
            for (const wxString& arg : expected)
                wanted.push_back(std::string(arg.utf8_str()));
            EXPECT_EQ(Words(ReadFile(dir / "out 'put'.opus")), wanted) << command.ShellText();
            EXPECT_FALSE(PathExists(dir / "expanded")) << command.ShellText();
        }
    }
}
