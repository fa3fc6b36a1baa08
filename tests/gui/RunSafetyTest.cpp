#include "files/FileList.h"
#include "settings/IniHandler.h"
#include "support/FrameFixture.h"
#include "support/ScopedEnv.h"
#include "support/WriteCounter.h"

#include <wx/button.h>

#include <algorithm>
#include <functional>
#include <unistd.h>
#include <wx/timer.h>

namespace
{
class RunSafetyTest : public FrameFixture
{
protected:
    // A stand-in encoder that takes a while, logs every start and writes
    // its output; one tool at a time.
    void UseSlowEncoder()
    {
        // The output is the last argument: options ticked during the run
        // reach the files that start after.
        WriteStandInTool(dir / "slowenc",
                         "echo \"$1\" >> " + (dir / "starts.log") + "; sleep 0.4; echo encoded >&2; echo x > \"$2\"");
        WriteFile(dir / "zendrel.ini", "Jobs = 1\nOpusEnc = " + (dir / "slowenc") + "\n");
    }

    int Starts()
    {
        const std::string log = ReadFile(dir / "starts.log");
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }
};
} // namespace

// A click handled inside a run's wait must not start a second run or change
// the list under it; option controls keep working.
TEST_F(RunSafetyTest, ClicksDuringARunAreIgnored)
{
    UseSlowEncoder();
    OpenFrame();
    AddFiles(Strings({U(dir / "b.wav"), U(dir / "a.wav")}));
    Click(Control::SelectAll);

    bool clickedDuringRun = false;
    bool buttonsDisabled = false;
    // Waits inside the run until the first file's rows are shown, selects
    // them and clicks everything.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!frame->IsRunning() || List()->RowCount() == 0)
            return;
        poll.Stop();
        clickedDuringRun = true;
        // The run's own button reads Stop and is the one left enabled.
        buttonsDisabled =
            Find<wxButton>(Control::Encode)->IsEnabled() && Find<wxButton>(Control::Encode)->GetLabelText() == "Stop" &&
            !Find<wxButton>(Control::Decode)->IsEnabled() && !Find<wxButton>(Control::RemoveAll)->IsEnabled();
        AnswerDialogs({}); // any dialog now is a fault
        for (Control button : {Control::Decode, Control::Info, Control::AddFiles, Control::RemoveAll, Control::Remove,
                               Control::Clear, Control::SelectAll}) {
            SelectRows({0, 1});
            Click(button);
        }
        SetChecked(Control::BitrateBox, true);
    });
    poll.Start(20);
    Click(Control::Encode);

    EXPECT_TRUE(clickedDuringRun);
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_EQ(Starts(), 2);
    EXPECT_EQ(fileList->GetCount(), 2u);
    EXPECT_EQ(Rows().size(), 6u) << testing::PrintToString(Rows());
    EXPECT_EQ(Args(), " --bitrate 96 ");
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_TRUE(Find<wxButton>(Control::Encode)->IsEnabled());
    EXPECT_EQ(Find<wxButton>(Control::Encode)->GetLabelText(), "Encode");
    EXPECT_TRUE(Find<wxButton>(Control::AddFiles)->IsEnabled());
}

// Closing the window while a tool runs, by its close button or by Quit in
// the menu, must not free it under the run: the window closes after the
// running tool, the rest is skipped, and the settings are written once.
TEST_F(RunSafetyTest, ClosingDuringARunWaitsForTheToolThenCloses)
{
    const struct
    {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"the title bar's close button", [this] { frame->Close(); }},
        {"Quit in the menu", [this] { Menu(MenuId(MenuItem::Quit)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        UseSlowEncoder();
        unlink((dir / "starts.log").c_str());
        OpenFrame();
        AddFiles(Strings({U(dir / "c.wav"), U(dir / "b.wav"), U(dir / "a.wav")}));
        Click(Control::SelectAll);
        iniHandler->SetValue("MusicDir", "/m");
        WriteCounter writes(dir.Path());

        frame->CallAfter(way.close);
        Click(Control::Encode);
        ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
        EXPECT_EQ(Starts(), 1);
        EXPECT_EQ(writes.Count("zendrel.ini"), 1);
        EXPECT_EQ(ReadSettings(), "Jobs = 1\r\nMusicDir = /m\r\nOpusEnc = " + (dir / "slowenc") + "\r\n");
    }
}

TEST_F(RunSafetyTest, AChosenToolThatCannotRunIsReported)
{
    WriteFile(dir / "opusenc", "not a program\n");
    ScopedEnv noTools("PATH", dir / "no-tools");
    OpenFrame();
    AddFiles(Strings({U(dir / "a.wav")}));
    Click(Control::SelectAll);
    AnswerDialogs({ChosenFile(dir / "opusenc")});
    Click(Control::Encode);
    const wxArrayString rows = Rows();
    ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "");
    EXPECT_TRUE(rows[1].StartsWith("\"" + U(dir / "opusenc") + "\""));
    EXPECT_EQ(rows[2], "     Warning : Can't start " + U(dir / "opusenc") + " (Permission denied)");
}

// Encode starts the run and returns: the window's own loop runs the tools,
// and the end comes back to it.
TEST_F(RunSafetyTest, AnOperationStartsAndReturns)
{
    UseSlowEncoder();
    OpenFrame();
    AddFiles(Strings({U(dir / "b.wav"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    ClickButton(Find<wxButton>(Control::Encode));
    EXPECT_TRUE(frame->IsRunning()) << "the click returned after the run";
    // Only the first file's command, shown as its tool starts.
    ASSERT_EQ(Rows().size(), 2u) << testing::PrintToString(Rows());
    EXPECT_TRUE(Rows()[1].Contains(U(dir / "a.wav"))) << Rows()[1];
    ASSERT_TRUE(WaitUntil([this] { return !frame->IsRunning(); }));
    EXPECT_EQ(Starts(), 2);
    EXPECT_EQ(Find<wxButton>(Control::Encode)->GetLabelText(), "Encode");
}
