#pragma once

#include "support/TestFiles.h"
#include "support/UserActions.h"
#include "ui/Controls.h"
#include "ui/FileDialog.h"
#include "ui/RowList.h"
#include "ui/ZendrelFrame.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/weakref.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// Polls the toolkit until pred holds or the time runs out.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 10000);

// The real main window, built in a fresh working folder with fresh services,
// and ways to drive it with the events its controls send.
class FrameFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; a test may first write a settings file.
    void OpenFrame();
    // Closes through the normal close path and waits until it is gone.
    void CloseFrame();

    // A control by its fixed window name, or by its role.
    template <typename T> T* Find(const char* name)
    {
        auto* window = wxWindow::FindWindowByName(name, frame);
        EXPECT_NE(window, nullptr) << name;
        auto* typed = dynamic_cast<T*>(window);
        EXPECT_NE(typed, nullptr) << name;
        return typed;
    }
    template <typename T> T* Find(Control role) { return Find<T>(ControlName(role)); }

    // Clicks a button; a run it starts is waited for.
    void Click(Control button);
    void SetChecked(Control box, bool ticked);
    void Pick(Control choice, int item);
    void Type(Control field, const wxString& text);
    void Menu(long id);

    // Real keys, through the display: the window and the control must have
    // the keyboard. GiveFocus is false when they never got it; PressKey and
    // TypeKeys are false when the window has not taken every key in time.
    bool GiveFocus(wxWindow* control);
    bool PressKey(int key, int modifiers = wxMOD_NONE);
    bool TypeKeys(const wxString& text);

    RowList* List();
    wxArrayString Rows();
    void SelectRows(std::initializer_list<int> rows);
    wxString Args();

    // Answers the next file dialogs from the queue; each request is kept.
    // Any other file dialog fails the test.
    void AnswerDialogs(std::vector<FileDialogAnswer> answers);
    // The same for folder dialogs.
    void AnswerFolderDialogs(std::vector<FolderDialogAnswer> answers);
    // Selects every row and runs the operation of button to its end,
    // answering file dialogs from answers; gives the dialogs it asked for.
    const std::vector<FileDialogRequest>& RunOnAll(Control button, std::vector<FileDialogAnswer> answers = {});
    // Adds files through the Add File(s) dialog; later dialogs fail the test
    // until AnswerDialogs is called again.
    void AddFiles(const wxArrayString& paths);
    std::string ReadSettings() { return ReadFile(dir / "zendrel.ini"); }

    TempDir dir;
    std::unique_ptr<ScopedCwd> cwd;
    ZendrelFrame* frame = nullptr;
    wxWeakRef<ZendrelFrame> frameRef;
    std::vector<FileDialogRequest> dialogRequests;
    std::vector<FileDialogAnswer> dialogAnswers;
    std::vector<FolderDialogRequest> folderRequests;
    std::vector<FolderDialogAnswer> folderAnswers;
};

wxArrayString Strings(std::initializer_list<wxString> items);

// The id of the control with that fixed window name ("ID_BUTTON6").
long FixedId(const char* name);

// Settings that point at the real tools from Debian's packages.
inline const char kRealToolsSettings[] = "OpusEnc = /usr/bin/opusenc\nOpusDec = /usr/bin/opusdec\n"
                                         "OpusInfo = /usr/bin/opusinfo\nSoxiInfo = /usr/bin/soxi\n";
