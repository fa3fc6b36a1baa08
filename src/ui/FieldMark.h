#pragma once

#include <wx/string.h>

class wxWindow;

// Shows a field as holding a value its tool does not take, as the toolkit
// shows an error (GTK's "error" style: a red frame), with what it takes in
// its tooltip; or shows it as usual again.
void MarkWrongValue(wxWindow* field, bool wrong, const wxString& takes);
