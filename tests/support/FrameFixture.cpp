/*
 * Drives the main window by sending events to its controls and pumping the toolkit until the
 * expected state appears. SetUp enters the temporary folder and creates the services before
 * OpenFrame builds the window; TearDown closes the window before the services go. The window is
 * held twice: frame is used for calls, while the weak frameRef turns null once the window is
 * destroyed. File and folder dialogs are answered from queues that the installed handlers empty
 * from the front, so a test fills them before the click that opens a dialog.
 */
#include "support/FrameFixture.h"

#include "app/MainWindow.h"
#include "app/Services.h"

#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The predicate is tested before the clock, so a condition that already holds succeeds even
    // with a timeout of 0.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        // Idle processing also deletes the windows wxWidgets has only scheduled for destruction,
        // which CloseFrame waits for.
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

wxArrayString Strings(std::initializer_list<wxString> items)
{
    wxArrayString out;
    for (const wxString& item : items)
        out.Add(item);
    return out;
}

void FrameFixture::SetUp()
{
    cwd = std::make_unique<ScopedCwd>(dir.Path());
    CreateServices();
    AnswerDialogs({});
    AnswerFolderDialogs({});
}

void FrameFixture::TearDown()
{
    if (frameRef)
        CloseFrame();
    // The installed handlers capture this fixture, so they are replaced before it is destroyed.
    SetFileDialogHandler(FileDialogHandler());
    SetFolderDialogHandler(FolderDialogHandler());
    DestroyServices();
    cwd.reset();
}

void FrameFixture::OpenFrame()
{
    frame = NewMainFrame();
    frameRef = frame;
    frame->Show();
    WaitUntil([this] { return frame->IsShownOnScreen(); }, 3000);
}

void FrameFixture::CloseFrame()
{
    if (!frameRef)
        return;
    frame->Close();
    EXPECT_TRUE(WaitUntil([this] { return !frameRef; })) << "the window did not close";
    frame = nullptr;
}

void FrameFixture::Click(Control button)
{
    // A run started by the click is waited for, as a person waits for it.
    const bool wasRunning = frame->IsRunning();
    ClickButton(Find<wxButton>(button));
    // Only a run that this click started is waited for; a click during a run returns at once. The
    // click may also have destroyed the window, hence the check of frameRef before frame is used.
    if (!wasRunning && frameRef && frame->IsRunning()) {
        EXPECT_TRUE(WaitUntil([this] { return !frameRef || !frame->IsRunning(); }, 60000)) << "the run did not end";
    }
}

void FrameFixture::SetChecked(Control box, bool ticked)
{
    SetCheckBox(Find<wxCheckBox>(box), ticked);
}

void FrameFixture::Pick(Control choice, int item)
{
    auto* control = Find<wxChoice>(choice);
    // A failed ASSERT leaves only this method; the calling test goes on.
    ASSERT_TRUE(control->IsEnabled()) << ControlName(choice) << " takes no pick while disabled";
    PickChoiceItem(control, item);
}

void FrameFixture::Type(Control field, const wxString& text)
{
    // SetValue sends the control's own text event.
    auto* control = Find<wxTextCtrl>(field);
    ASSERT_TRUE(control->IsEnabled()) << ControlName(field) << " takes no typing while disabled";
    control->SetValue(text);
}

void FrameFixture::Menu(long id)
{
    // The event is handled before this returns, with no menu opened.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->HandleWindowEvent(event);
}

bool FrameFixture::GiveFocus(wxWindow* control)
{
    frame->Raise();
    control->SetFocus();
    return WaitUntil([&] { return frame->IsActive() && wxWindow::FindFocus() == control; }, 3000);
}

namespace
{
// Counts the keys the program takes, other than the modifiers pressed with
// them, while it lives.
class KeyCounter : public wxEventFilter
{
public:
    KeyCounter() { wxEvtHandler::AddFilter(this); }
    ~KeyCounter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        // With Ctrl+A the hook sees both Ctrl and A, but only A adds 1; otherwise the modifier
        // alone would satisfy PressKey's count of 1.
        if (event.GetEventType() == wxEVT_CHAR_HOOK) {
            const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
            seen += key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_ALT;
        }
        // Event_Skip lets the key go on to its normal handling.
        return Event_Skip;
    }

    size_t seen = 0;
};

// Runs press and waits until the program has handled count keys.
bool KeysTaken(size_t count, const std::function<void(wxUIActionSimulator&)>& press)
{
    // The filter must be in place before the keys are sent, or early ones would go uncounted.
    KeyCounter counter;
    wxUIActionSimulator keys;
    press(keys);
    return WaitUntil([&] { return counter.seen >= count; }, 3000);
}
} // namespace

bool FrameFixture::PressKey(int key, int modifiers)
{
    return KeysTaken(1, [&](wxUIActionSimulator& keys) { keys.Char(key, modifiers); });
}

bool FrameFixture::TypeKeys(const wxString& text)
{
    // One key is expected for each character: "Hi" waits for 2, as the Shift for the capital is
    // not counted.
    return KeysTaken(text.length(), [&](wxUIActionSimulator& keys) { keys.Text(text.utf8_str()); });
}

RowList* FrameFixture::List()
{
    return Find<RowList>(Control::FilesList);
}

wxArrayString FrameFixture::Rows()
{
    return List()->Rows();
}

void FrameFixture::SelectRows(std::initializer_list<int> rows)
{
    List()->SelectNone();
    for (int row : rows)
        List()->SelectRow(static_cast<size_t>(row));
}

wxString FrameFixture::Args()
{
    return Find<wxTextCtrl>(Control::ArgsText)->GetValue();
}

void FrameFixture::AnswerDialogs(std::vector<FileDialogAnswer> answers)
{
    // Replaces whatever answers were left over, but keeps the requests recorded so far.
    dialogAnswers = std::move(answers);
    SetFileDialogHandler([this](const FileDialogRequest& request) {
        dialogRequests.push_back(request);
        // A real dialog here would wait for a user that never comes.
        if (dialogAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.message;
            return FileDialogAnswer();
        }
        FileDialogAnswer answer = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
        return answer;
    });
}

void FrameFixture::AnswerFolderDialogs(std::vector<FolderDialogAnswer> answers)
{
    folderAnswers = std::move(answers);
    SetFolderDialogHandler([this](const FolderDialogRequest& request) {
        folderRequests.push_back(request);
        if (folderAnswers.empty()) {
            ADD_FAILURE() << "unexpected folder dialog: " << request.message;
            return FolderDialogAnswer();
        }
        FolderDialogAnswer answer = folderAnswers.front();
        folderAnswers.erase(folderAnswers.begin());
        return answer;
    });
}

const std::vector<FileDialogRequest>& FrameFixture::RunOnAll(Control button, std::vector<FileDialogAnswer> answers)
{
    Click(Control::SelectAll);
    dialogRequests.clear();
    AnswerDialogs(std::move(answers));
    Click(button);
    // This refers to the fixture's own list, so later dialogs, RunOnAll or AddFiles change what
    // the caller sees.
    return dialogRequests;
}

void FrameFixture::AddFiles(const wxArrayString& paths)
{
    AnswerDialogs({Confirmed(U(dir.Path()), paths)});
    Click(Control::AddFiles);
    // Drops the answer if no dialog took it, so that it cannot serve a later one.
    AnswerDialogs({});
    dialogRequests.clear();
}

long FixedId(const char* name)
{
    // The names are compared as text, not as pointers, and an unknown name fails the test.
    for (Control role : AllControls())
        if (std::string(ControlName(role)) == name)
            return ControlId(role);
    ADD_FAILURE() << "no control is named " << name;
    return wxID_NONE;
}
