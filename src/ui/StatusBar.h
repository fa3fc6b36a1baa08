#pragma once

#include <wx/statusbr.h>

// The window's status bar. The toolkit draws its text itself, out of a
// screen reader's sight; this one also hands the text of its first field to
// the screen reader whenever it changes, whoever changes it. A new text is
// drawn with the window's next frame, like any other change.
class StatusBar : public wxStatusBar
{
public:
    StatusBar(wxWindow* parent, wxWindowID id, const wxString& name);

protected:
    void DoUpdateStatusText(int number) override;
};
