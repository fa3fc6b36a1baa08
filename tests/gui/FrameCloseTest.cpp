/*
 * Closes the window by three routes and checks what is left behind, then checks that the About box
 * leaves the window open. The frame must be gone, seen by frameRef turning false, before the saved
 * file and the global service pointers are read.
 */
#include "files/FileList.h"
#include "run/RunCommand.h"
#include "settings/IniHandler.h"
#include "support/FrameFixture.h"
#include "support/WriteCounter.h"

#include <functional>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace
{
using CloseTest = FrameFixture;

// The input has a comment, unsorted keys and LF ends, while the saved text has no comment, sorted
// keys and CRLF ends. A match therefore proves that closing rewrote the file.
const char kSettings[] = "; kept apart\nSoxiInfo = /usr/bin/soxi\nExeDir = /usr/bin\nCustom = kept\n";
const char kSaved[] = "Custom = kept\r\nExeDir = /usr/bin\r\nSoxiInfo = /usr/bin/soxi\r\n";
} // namespace

// Quit in the menu, the title bar's close button and Alt+F4 each close the
// window, save the settings once and release the services.
TEST_F(CloseTest, EachWayOfClosingSavesTheSettingsOnceAndReleasesTheServices)
{
    const struct
    {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"Quit in the menu", [this] { Menu(MenuId(MenuItem::Quit)); }},
        {"the title bar's close button", [this] { frame->Close(); }},
        {"Alt+F4",
         [this] {
             // Simulated keys go to whichever window holds the focus, so the frame needs it before
             // Alt+F4.
             ASSERT_TRUE(GiveFocus(Find<wxWindow>(Control::AddFiles))) << "the window never got the focus";
             wxUIActionSimulator().Char(WXK_F4, wxMOD_ALT);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        WriteFile(dir / "zendrel.ini", kSettings);
        OpenFrame();
        // Counting starts once the file is laid down and the frame is open, so neither step adds
        // to the one write expected.
        WriteCounter writes(dir.Path());
        way.close();
        // A closed frame is destroyed later, from the event loop, so its end must be waited for.
        ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
        EXPECT_EQ(writes.Count("zendrel.ini"), 1);
        EXPECT_EQ(ReadSettings(), kSaved);
        EXPECT_EQ(iniHandler, nullptr);
        EXPECT_EQ(runCommand, nullptr);
        EXPECT_EQ(fileList, nullptr);
    }
}

TEST_F(CloseTest, NoSettingsFileGivesAnEmptyOne)
{
    OpenFrame();
    CloseFrame();
    ASSERT_TRUE(PathExists(dir / "zendrel.ini"));
    EXPECT_EQ(ReadSettings(), "");
}

TEST_F(CloseTest, AboutShowsNameAndVersionAndLeavesTheWindow)
{
    OpenFrame();
    class ExpectAbout : public wxExpectModalBase<wxMessageDialog>
    {
    public:
        wxString caption, message;
        long style = 0;

    protected:
        int OnInvoked(wxMessageDialog* dialog) const override
        {
            // OnInvoked is const in the base class. The object about is not, so writing through
            // the cast is well defined.
            auto* self = const_cast<ExpectAbout*>(this);
            self->caption = dialog->GetCaption();
            self->message = dialog->GetMessage();
            self->style = dialog->GetMessageDialogStyle();
            return wxID_OK;
        }
    } about;
    wxTEST_DIALOG(Menu(MenuId(MenuItem::About)), about);
    EXPECT_EQ(about.caption, "Zendrel");
    EXPECT_TRUE(about.message.StartsWith("Zendrel v1.0.1  ")) << about.message;
    EXPECT_FALSE(about.message.Contains("\n"));
    EXPECT_TRUE(about.style & wxOK);
    EXPECT_FALSE(about.style & (wxCANCEL | wxYES_NO));
    EXPECT_TRUE(frameRef);
    EXPECT_TRUE(frame->IsShown());
}
