#include "ui/StatusBar.h"

#include "ui/Accessible.h"

StatusBar::StatusBar(wxWindow* parent, wxWindowID id, const wxString& name) : wxStatusBar(parent, id, 0, name)
{
    SetAccessibleStatus(this, wxString());
}

void StatusBar::DoUpdateStatusText(int number)
{
    // The toolkit's own bar paints itself at once, for a text shown before
    // a long step that holds up the event loop; nothing here does that, and
    // a run's progress would pay for the paint many times a second.
    wxRect field;
    if (GetFieldRect(number, field))
        RefreshRect(field);
    if (number == 0)
        SetAccessibleStatus(this, GetStatusText(0));
}
