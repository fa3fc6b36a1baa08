/*
 * Drives a window's controls from code: a control's state is set first, then the matching event is
 * handled before the call returns.
 */
#include "support/UserActions.h"

#include <memory>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/window.h>

wxWindow* FindControl(wxWindow* frame, Control role)
{
    return wxWindow::FindWindowByName(ControlName(role), frame);
}

namespace
{
// Sends the event a control sends when a user acts on it.
void Send(wxWindow* control, wxEventType type, int value = 0, const wxString& text = wxString())
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    event.SetString(text);
    control->HandleWindowEvent(event);
}
} // namespace

void ClickButton(wxWindow* button)
{
    Send(button, wxEVT_BUTTON);
}

void SetCheckBox(wxCheckBox* box, bool ticked)
{
    // SetValue sends no event itself, so handlers run only through Send, after the new state is in
    // place.
    box->SetValue(ticked);
    Send(box, wxEVT_CHECKBOX, ticked);
}

void PickChoiceItem(wxChoice* choice, int item)
{
    choice->SetSelection(item);
    Send(choice, wxEVT_CHOICE, item, choice->GetString(item));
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
    // For "/tmp/a.txt" rfind gives 4, so the folder is "/tmp".
    return Confirmed(wxString::FromUTF8(path.substr(0, path.rfind('/'))), wxArrayString(1, &file));
}

void RunEventsUntil(const std::function<bool()>& done)
{
    std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
    // Declared after loop so that it is destroyed first, restoring the previously active loop
    // while this one still exists.
    wxEventLoopActivator activate(loop.get());
    // Dispatch waits for an event when none is pending, so done() must become true through
    // something an event does.
    while (!done())
        loop->Dispatch();
}
