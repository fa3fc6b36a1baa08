#pragma once

#include "ui/Controls.h"
#include "ui/FileDialog.h"

#include <functional>
#include <string>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxCheckBox;
class wxChoice;
class wxWindow;

// What a user does to the window, sent as the events its controls send, and
// the answers a user gives to its file dialogs. For the tests, the
// screenshot scene and the benchmark; no test framework needed.

// The control of that role inside frame, or nullptr.
wxWindow* FindControl(wxWindow* frame, Control role);

void ClickButton(wxWindow* button);
void SetCheckBox(wxCheckBox* box, bool ticked);
void PickChoiceItem(wxChoice* choice, int item);

// A file dialog confirmed in folder with the paths chosen.
FileDialogAnswer Confirmed(const wxString& folder, const wxArrayString& paths);
// A file dialog confirmed with one file chosen, in the file's folder.
FileDialogAnswer ChosenFile(const std::string& path);

// Handles the toolkit's events until done() holds, as the program's own
// loop would; for callers that run no loop of their own.
void RunEventsUntil(const std::function<bool()>& done);
