/*
 * Drives one window through encoding, decoding, info, removal and a repeated encode, then opens a
 * second window on the settings the first one saved. The steps depend on their order: each uses
 * the files, list entries and tool locations left by those before it. Rows are counted by their
 * opening text, which tells command rows from warnings.
 */
#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"

namespace
{
using SessionTest = FrameFixture;

size_t Count(const wxArrayString& rows, const wxString& start)
{
    size_t n = 0;
    for (const wxString& row : rows)
        n += row.StartsWith(start);
    return n;
}
} // namespace

// Protects against state that goes wrong over a whole sitting: the steps a
// user takes one after another, then a second start with the saved settings.
TEST_F(SessionTest, OneSittingThenASecondStart)
{
    MakeAudio(dir / "a.wav");
    MakeAudio(dir / "b.aiff");
    // The tools are located through the dialogs, as where they are not on PATH.
    ScopedEnv noTools("PATH", dir / "no-tools");
    OpenFrame();

    AddFiles(Strings({U(dir / "b.aiff"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    // One answer serves two files: the location chosen for the first is reused for the second.
    AnswerDialogs({ChosenFile("/usr/bin/opusenc")});
    Click(Control::Encode);
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/opusenc\""), 2u);
    ASSERT_TRUE(PathExists(dir / "a.opus"));
    ASSERT_TRUE(PathExists(dir / "b.opus"));

    Click(Control::Clear);
    AddFiles(Strings({U(dir / "b.opus"), U(dir / "a.opus")}));
    // Clear brings back the file list, now two sources and two Opus files.
    ASSERT_EQ(Rows().size(), 4u);
    Click(Control::SelectAll);
    AnswerDialogs({ChosenFile("/usr/bin/opusdec")});
    Click(Control::Decode);
    // The four files split into two non-Opus sources, one refused because a.wav exists, and
    // b.opus, which is decoded.
    EXPECT_EQ(Count(Rows(), "     Warning : Can't Opus decode a non-Opus file"), 2u);
    EXPECT_EQ(Count(Rows(), "     Warning : Won't overwrite "), 1u); // a.wav is there
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/opusdec\""), 1u);
    EXPECT_TRUE(PathExists(dir / "b.wav"));

    Click(Control::Clear);
    Click(Control::SelectAll);
    AnswerDialogs({ChosenFile("/usr/bin/soxi"), ChosenFile("/usr/bin/opusinfo")});
    Click(Control::Info);
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/soxi\""), 2u);
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/opusinfo\""), 2u);

    Click(Control::Clear);
    SelectRows({2, 3});
    Click(Control::Remove);
    EXPECT_EQ(Rows(), Strings({U(dir / "a.wav"), U(dir / "b.aiff")}));

    AddFiles(Strings({U(dir / "a.wav")}));
    Click(Control::SelectAll);
    Click(Control::Encode);
    // The list accepts a.wav a second time, so three entries meet existing outputs: a.wav twice
    // and b.aiff once.
    EXPECT_EQ(Count(Rows(), "     Warning : Won't overwrite "), 3u);
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/opusenc\""), 0u);
    CloseFrame();

    const std::string saved = ReadSettings();
    EXPECT_EQ(saved, "ExeDir = /usr/bin\r\nMusicDir = " + dir.Path() +
                         "\r\nOpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n"
                         "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n");

    OpenFrame();
    AddFiles(Strings({U(dir / "b.opus"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    // PATH still offers no tools, so running without a dialog proves that both locations came from
    // the saved file.
    AnswerDialogs({});
    Click(Control::Info);
    EXPECT_TRUE(dialogRequests.empty());
    EXPECT_EQ(Count(Rows(), "\"/usr/bin/"), 2u);
}
