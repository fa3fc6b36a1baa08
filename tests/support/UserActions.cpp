#include "support/UserActions.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/window.h>

wxWindow* FindControl(wxWindow* frame, Control role)
{
    return wxWindow::FindWindowByName(ControlName(role), frame);
}

void ClickButton(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
}

void SetCheckBox(wxCheckBox* box, bool ticked)
{
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(ticked);
    box->HandleWindowEvent(event);
}

void PickChoiceItem(wxChoice* choice, int item)
{
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(item);
    event.SetString(choice->GetString(item));
    choice->HandleWindowEvent(event);
}

FileDialogAnswer Confirmed(const wxString& folder, const wxArrayString& paths)
{
    FileDialogAnswer answer;
    answer.confirmed = true;
    answer.directory = folder;
    answer.paths = paths;
    return answer;
}

FileDialogAnswer ChosenFile(const std::string& path)
{
    const wxString file = wxString::FromUTF8(path);
    return Confirmed(wxString::FromUTF8(path.substr(0, path.rfind('/'))), wxArrayString(1, &file));
}
