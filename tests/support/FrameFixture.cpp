#include "support/FrameFixture.h"

#include "app/Services.h"

#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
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

FileDialogAnswer ChosenFile(const std::string& path)
{
    FileDialogAnswer answer;
    answer.confirmed = true;
    answer.directory = U(path.substr(0, path.rfind('/')));
    answer.paths.Add(U(path));
    return answer;
}

void FrameFixture::SetUp()
{
    cwd = std::make_unique<ScopedCwd>(dir.Path());
    CreateServices();
    AnswerDialogs({});
}

void FrameFixture::TearDown()
{
    if (frameRef)
        CloseFrame();
    SetFileDialogHandler(FileDialogHandler());
    DestroyServices();
    cwd.reset();
}

void FrameFixture::OpenFrame()
{
    CreateServices();
    frame = new ZendrelFrame(nullptr, wxID_ANY);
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

void FrameFixture::Click(const char* buttonName)
{
    auto* button = Find<wxButton>(buttonName);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
}

void FrameFixture::SetChecked(const char* checkBoxName, bool ticked)
{
    auto* box = Find<wxCheckBox>(checkBoxName);
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(ticked);
    box->HandleWindowEvent(event);
}

void FrameFixture::Pick(const char* choiceName, int item)
{
    auto* choice = Find<wxChoice>(choiceName);
    ASSERT_TRUE(choice->IsEnabled()) << choiceName << " takes no pick while disabled";
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(item);
    event.SetString(choice->GetString(item));
    choice->HandleWindowEvent(event);
}

void FrameFixture::Type(const char* textName, const wxString& text)
{
    // SetValue sends the control's own text event.
    auto* field = Find<wxTextCtrl>(textName);
    ASSERT_TRUE(field->IsEnabled()) << textName << " takes no typing while disabled";
    field->SetValue(text);
}

void FrameFixture::Menu(long id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->HandleWindowEvent(event);
}

wxListBox* FrameFixture::List()
{
    return Find<wxListBox>("ID_LISTBOX1");
}

wxArrayString FrameFixture::Rows()
{
    return List()->GetStrings();
}

void FrameFixture::SelectRows(std::initializer_list<int> rows)
{
    List()->SetSelection(wxNOT_FOUND);
    for (int row : rows)
        List()->SetSelection(row);
}

wxString FrameFixture::Args()
{
    return Find<wxTextCtrl>("ID_TEXTCTRL2")->GetValue();
}

void FrameFixture::AnswerDialogs(std::vector<FileDialogAnswer> answers)
{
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

void FrameFixture::AddFiles(const wxArrayString& paths)
{
    FileDialogAnswer answer;
    answer.confirmed = true;
    answer.directory = dir.Path();
    answer.paths = paths;
    AnswerDialogs({answer});
    Click("ID_BUTTON1");
    AnswerDialogs({});
    dialogRequests.clear();
}
