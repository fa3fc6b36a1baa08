#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class BadInputsTest : public FrameFixture
{
protected:
    void RunOn(const std::string& path, Control button)
    {
        AddFiles(Strings({U(path)}));
        Click(Control::SelectAll);
        Click(button);
    }
};
} // namespace

// Protects against a tool that floods its output (opusinfo warns about every
// page of a WAV file named .opus) hanging the window or losing lines.
TEST_F(BadInputsTest, WavNamedOpusGivesAllOfOpusinfosWarnings)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();
    ASSERT_EQ(
        Shell("sox -q -n -r 48000 -c 2 -b 16 -t wav " + ShellQuote(dir / "fake.opus") + " synth 5 sine 440 vol 0.5"),
        0);
    const int expected = Shell("test $(opusinfo " + ShellQuote(dir / "fake.opus") + " | grep -c .) -gt 1000");
    ASSERT_EQ(expected, 0) << "opusinfo should print over a thousand lines here";
    RunOn(dir / "fake.opus", Control::Info);
    const wxArrayString rows = Rows();
    ASSERT_GT(rows.size(), 1000u);
    EXPECT_EQ(rows[1], "\"/usr/bin/opusinfo\" \"" + U(dir / "fake.opus") + "\"");
    EXPECT_TRUE(rows[3].StartsWith("WARNING: Hole in data")) << rows[3];
}

// Protects against a file that disappeared after it was listed: the tool
// says so in the rows and nothing is written.
TEST_F(BadInputsTest, FileThatVanishedAfterAdding)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    OpenFrame();
    MakeAudio(dir / "gone.wav");
    AddFiles(Strings({U(dir / "gone.wav")}));
    unlink((dir / "gone.wav").c_str());
    Click(Control::SelectAll);
    Click(Control::Encode);
    const wxArrayString rows = Rows();
    ASSERT_GE(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_TRUE(rows[2].Contains("No such file")) << testing::PrintToString(rows);
    EXPECT_FALSE(PathExists(dir / "gone.opus"));
}

// Protects against a folder in the list being handed to the tools as if it
// were a file.
TEST_F(BadInputsTest, FolderInTheList)
{
    WriteFile(dir / "zendrel.ini", kRealToolsSettings);
    mkdir((dir / "album").c_str(), 0755);
    OpenFrame();
    // With no extension of audio it is handed to ffmpeg, which says what
    // it is.
    RunOn(dir / "album", Control::Encode);
    wxArrayString rows = Rows();
    ASSERT_GE(rows.size(), 4u) << testing::PrintToString(rows);
    EXPECT_TRUE(rows[2].EndsWith("album: Is a directory")) << testing::PrintToString(rows);
    EXPECT_EQ(rows.Last(), "     Warning : ffmpeg failed (exit status 1)");
    EXPECT_FALSE(PathExists(dir / "album.opus"));

    Click(Control::Clear);
    Click(Control::SelectAll);
    Click(Control::Info);
    rows = Rows();
    ASSERT_EQ(rows.size(), 4u) << testing::PrintToString(rows);
    EXPECT_TRUE(rows[1].StartsWith("\"/usr/bin/ffprobe\" -hide_banner ")) << rows[1];
    EXPECT_TRUE(rows[1].EndsWith(" \"file:" + U(dir / "album") + "\"")) << rows[1];
    EXPECT_TRUE(rows[2].EndsWith("album: Is a directory")) << testing::PrintToString(rows);
    EXPECT_EQ(rows[3], "     Warning : ffprobe failed (exit status 1)");

    // A folder named as audio goes to the tool that reads such files.
    mkdir((dir / "album.wav").c_str(), 0755);
    Click(Control::RemoveAll);
    RunOn(dir / "album.wav", Control::Info); // soxi complains on the channel that is not shown, and fails
    rows = Rows();
    ASSERT_GE(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_EQ(rows.Last(), "     Warning : soxi failed (exit status 1)");
}

// Protects against tools that fail in odd ways: each still gives its rows,
// and the failure is shown.
TEST_F(BadInputsTest, OddTools)
{
    const struct
    {
        const char* name;
        const char* script; // nullptr: a text file without a run bit
        std::vector<wxString> lines;
        std::string warning;
    } cases[] = {
        {"exits at once with status 1 and no output", "exit 1", {}, "opusenc failed (exit status 1)"},
        {"writes Latin-1 and no output file",
         "printf 'D\\351j\\340 vu \\374ber\\n' >&2",
         {wxString::FromUTF8("D\xC3\xA9j\xC3\xA0 vu \xC3\xBC"
                             "ber")},
         dir / "in.opus was not written"},
        {"a text file that cannot run", nullptr, {}, "Can't start " + (dir / "opusenc") + " (Permission denied)"},
    };
    // The tool that cannot run is asked for again, not taken from PATH.
    ScopedEnv noTools("PATH", dir / "no-tools");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tool = dir / "opusenc";
        if (c.script) {
            WriteScript(tool, c.script);
        } else {
            WriteFile(tool, "not a program\n");
            chmod(tool.c_str(), 0644);
        }
        OpenFrame();
        iniHandler->SetValue("OpusEnc", U(tool));
        AddFiles(Strings({U(dir / "in.wav")}));
        Click(Control::SelectAll);
        AnswerDialogs({ChosenFile(tool)}); // asked again for a tool that cannot run
        Click(Control::Encode);
        const wxArrayString rows = Rows();
        ASSERT_GE(rows.size(), 2u);
        wxArrayString expected = Strings({"", rows[1]});
        for (const wxString& line : c.lines)
            expected.Add(line);
        expected.Add("     Warning : " + U(c.warning));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(dialogRequests.size(), c.script ? 0u : 1u);
        CloseFrame();
        dialogRequests.clear();
    }
}
