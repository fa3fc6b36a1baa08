#include "app/Services.h"
#include "support/FrameFixture.h"
#include "support/WriteCounter.h"

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace
{
using CloseTest = FrameFixture;

const char kSettings[] = "; kept apart\nSoxiInfo = /usr/bin/soxi\nExeDir = /usr/bin\nCustom = kept\n";
const char kSaved[] = "Custom = kept\r\nExeDir = /usr/bin\r\nSoxiInfo = /usr/bin/soxi\r\n";
} // namespace

TEST_F(CloseTest, QuitSavesTheSettingsOnceAndReleasesTheServices)
{
    WriteFile(dir / "zendrel.ini", kSettings);
    OpenFrame();
    WriteCounter writes(dir.Path());
    Menu(ZendrelFrame::ID_MENU_QUIT);
    ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
    EXPECT_EQ(writes.Count("zendrel.ini"), 1);
    EXPECT_EQ(ReadSettings(), kSaved);
    EXPECT_EQ(iniHandler, nullptr);
    EXPECT_EQ(runCommand, nullptr);
    EXPECT_EQ(fileList, nullptr);
}

TEST_F(CloseTest, CloseButtonSavesTheSettingsOnce)
{
    WriteFile(dir / "zendrel.ini", kSettings);
    OpenFrame();
    WriteCounter writes(dir.Path());
    frame->Close(); // what the title bar's close button asks for
    ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
    EXPECT_EQ(writes.Count("zendrel.ini"), 1);
    EXPECT_EQ(ReadSettings(), kSaved);
}

TEST_F(CloseTest, AltF4SavesTheSettingsOnce)
{
    WriteFile(dir / "zendrel.ini", kSettings);
    OpenFrame();
    frame->Raise();
    frame->SetFocus();
    Find<wxWindow>(Control::AddFiles)->SetFocus();
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); }, 3000)) << "the window never got the focus";
    WriteCounter writes(dir.Path());
    wxUIActionSimulator keys;
    keys.Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
    EXPECT_EQ(writes.Count("zendrel.ini"), 1);
    EXPECT_EQ(ReadSettings(), kSaved);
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
            auto* self = const_cast<ExpectAbout*>(this);
            self->caption = dialog->GetCaption();
            self->message = dialog->GetMessage();
            self->style = dialog->GetMessageDialogStyle();
            return wxID_OK;
        }
    } about;
    wxTEST_DIALOG(Menu(ZendrelFrame::ID_MENU_ABOUT), about);
    EXPECT_EQ(about.caption, "Zendrel");
    EXPECT_TRUE(about.message.StartsWith("Zendrel v1.0.1  ")) << about.message;
    EXPECT_FALSE(about.message.Contains("\n"));
    EXPECT_TRUE(about.style & wxOK);
    EXPECT_FALSE(about.style & (wxCANCEL | wxYES_NO));
    EXPECT_TRUE(frameRef);
    EXPECT_TRUE(frame->IsShown());
}
