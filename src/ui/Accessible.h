#pragma once

#include <wx/string.h>

class wxWindow;

// What a screen reader is told about a control beyond what the toolkit says
// by itself (on GTK: the control's ATK object, read over AT-SPI).

// The name spoken for the control in place of its content.
void SetAccessibleName(wxWindow* control, const wxString& name);

// The control is named by label's text and related to label both ways, as
// a field is to the checkbox beside it that turns it on.
void SetLabelledBy(wxWindow* control, wxWindow* label);

// The window reads as a status bar that says text.
void SetAccessibleStatus(wxWindow* window, const wxString& text);

// The button's Alt key clicks it at once. GTK would show it pressed for a
// moment first and take the keys meanwhile: an Escape pressed right after
// Alt+E, to stop the run, was lost and the run went ahead.
void ClickAtOnceOnAltKey(wxWindow* button);
