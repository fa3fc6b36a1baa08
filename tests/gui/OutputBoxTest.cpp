#include "support/FrameFixture.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"
#include "ui/ZendrelFrame.h"

#include <sys/stat.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace
{
class OutputBoxTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        mkdir((dir / "music").c_str(), 0755);
        WriteFile(dir / "music/a.wav", "RIFF");
        WriteStandInTool(dir / "enc", "echo made > \"$2\"");
        WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "enc") + "\r\n");
    }

    wxChoice* Where() { return Find<wxChoice>(Control::OutputChoice); }
    wxChoice* IfExistsChoice() { return Find<wxChoice>(Control::IfExistsChoice); }
    wxCheckBox* Keep() { return Find<wxCheckBox>(Control::KeepSubfoldersBox); }
    // Add File(s) keeps the folder it added from.
    std::string MusicDir() { return "MusicDir = " + (dir / "music") + "\r\n"; }
    wxString FolderShown() { return Find<wxStaticText>(Control::OutputFolderText)->GetLabelText(); }
};
} // namespace

// The choices of the Output box decide where Encode writes, are kept in the
// settings while away from their defaults, and are shown again at the next
// start.
TEST_F(OutputBoxTest, TheChoicesSendTheOutputsAndAreRemembered)
{
    OpenFrame();
    EXPECT_EQ(Where()->GetSelection(), 0);
    EXPECT_FALSE(Keep()->IsEnabled()) << "Keep subfolders goes with a folder only";
    AnswerFolderDialogs({{true, U(dir / "phone")}});
    Pick(Control::OutputChoice, 1);
    EXPECT_EQ(folderRequests.size(), 1u) << "a folder is asked for at once";
    EXPECT_EQ(FolderShown(), U(dir / "phone"));
    SetChecked(Control::KeepSubfoldersBox, true);
    Pick(Control::IfExistsChoice, 1);
    AddFiles(Strings({U(dir / "music/a.wav")}));
    mkdir((dir / "phone").c_str(), 0755);
    WriteFile(dir / "phone/a.opus", "older");
    RunOnAll(Control::Encode);
    EXPECT_EQ(ReadFile(dir / "phone/a (1).opus"), "made\n");
    EXPECT_EQ(ReadFile(dir / "phone/a.opus"), "older");
    EXPECT_FALSE(PathExists(dir / "music/a.opus"));
    EXPECT_TRUE(Rows().Index(U("\"" + (dir / "enc") + "\"  -- \"" + (dir / "music/a.wav") + "\" - > \"" +
                               (dir / "phone/a (1).opus") + "\"")) != wxNOT_FOUND)
        << testing::PrintToString(Rows());
    CloseFrame();
    EXPECT_EQ(ReadSettings(), "IfOutputExists = number\r\nKeepSubfolders = 1\r\n" + MusicDir() +
                                  "OpusEnc = " + (dir / "enc") + "\r\nOutputFolder = " + (dir / "phone") + "\r\n");

    OpenFrame();
    EXPECT_EQ(Where()->GetSelection(), 1);
    EXPECT_EQ(FolderShown(), U(dir / "phone"));
    EXPECT_TRUE(Keep()->IsChecked());
    EXPECT_TRUE(Keep()->IsEnabled());
    EXPECT_EQ(IfExistsChoice()->GetSelection(), 1);
    // Back to the defaults, by File > Reset Options: the keys go again.
    Menu(MenuId(MenuItem::ResetOptions));
    EXPECT_EQ(Where()->GetSelection(), 0);
    EXPECT_FALSE(Keep()->IsChecked());
    EXPECT_EQ(IfExistsChoice()->GetSelection(), 0);
    CloseFrame();
    EXPECT_EQ(ReadSettings(), MusicDir() + "OpusEnc = " + (dir / "enc") + "\r\n");
}

// "In this folder" without a folder asks for one; cancelling keeps the
// outputs beside the files.
TEST_F(OutputBoxTest, CancellingTheFolderKeepsTheOutputsBesideTheFiles)
{
    OpenFrame();
    AnswerFolderDialogs({{false, wxString()}});
    Pick(Control::OutputChoice, 1);
    EXPECT_EQ(Where()->GetSelection(), 0);
    AddFiles(Strings({U(dir / "music/a.wav")}));
    RunOnAll(Control::Encode);
    EXPECT_EQ(ReadFile(dir / "music/a.opus"), "made\n");
    CloseFrame();
    EXPECT_EQ(ReadSettings(), MusicDir() + "OpusEnc = " + (dir / "enc") + "\r\n");
}

// Protects against an output folder whose name holds a line break being
// stored as two lines, or the folder left before it coming back at the next
// start without a word: the outputs go to the folder chosen, standard error
// and the status bar say that it is not remembered, and the next start puts
// them beside each file.
TEST_F(OutputBoxTest, AFolderWithALineBreakIsUsedButNotRemembered)
{
    mkdir((dir / "old").c_str(), 0755);
    const std::string settings = "OpusEnc = " + (dir / "enc") + "\r\nOutputFolder = " + (dir / "old") + "\r\n";
    for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        const std::string folder = dir / ("new" + lineBreak + "OpusEnc = evil");
        mkdir(folder.c_str(), 0755);
        unlink((folder + "/a.opus").c_str());
        WriteFile(dir / "zendrel.ini", settings);
        LogRecorder log;
        OpenFrame();
        EXPECT_EQ(FolderShown(), U(dir / "old"));
        AnswerFolderDialogs({{true, U(folder)}});
        Click(Control::OutputFolderButton);
        ASSERT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing("line break").size(), 1u) << testing::PrintToString(log.messages);
        const std::string status = Utf8(frame->GetStatusBar()->GetStatusText());
        EXPECT_NE(status.find("line break"), std::string::npos) << status;
        EXPECT_EQ(log.Ending(status).size(), 1u) << status;
        AddFiles(Strings({U(dir / "music/a.wav")}));
        RunOnAll(Control::Encode);
        EXPECT_EQ(ReadFile(folder + "/a.opus"), "made\n");
        CloseFrame();
        EXPECT_EQ(log.messages.size(), 1u) << "said once: " << testing::PrintToString(log.messages);
        EXPECT_EQ(ReadSettings(), MusicDir() + "OpusEnc = " + (dir / "enc") + "\r\n");

        OpenFrame();
        EXPECT_EQ(Where()->GetSelection(), 0);
        CloseFrame();
    }
}

// Protects against the window dropping a KeepSubfolders or IfOutputExists
// value it does not know: the box shows the default, and the value goes back
// as it was read until the person changes that choice.
TEST_F(OutputBoxTest, AnUnknownStoredValueStaysUntilItsChoiceIsChanged)
{
    const std::string tool = "OpusEnc = " + (dir / "enc") + "\r\n";
    const std::string unknown = "IfOutputExists = overwrite\r\nKeepSubfolders = yes\r\n" + tool;
    const struct
    {
        const char* name;
        std::function<void()> change;
        std::string saved;
    } cases[] = {
        {"untouched", [] {}, unknown},
        {"ticked and unticked again",
         [this] {
             SetChecked(Control::KeepSubfoldersBox, true);
             SetChecked(Control::KeepSubfoldersBox, false);
         },
         unknown},
        {"Number picked", [this] { Pick(Control::IfExistsChoice, 1); },
         "IfOutputExists = number\r\nKeepSubfolders = yes\r\n" + tool},
        {"Keep subfolders ticked", [this] { SetChecked(Control::KeepSubfoldersBox, true); },
         "IfOutputExists = overwrite\r\nKeepSubfolders = 1\r\n" + tool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "zendrel.ini", unknown);
        OpenFrame();
        EXPECT_FALSE(Keep()->IsChecked());
        EXPECT_EQ(IfExistsChoice()->GetSelection(), 0);
        c.change();
        CloseFrame();
        EXPECT_EQ(ReadSettings(), c.saved);
    }
}
