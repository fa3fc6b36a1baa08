#include "ui/StatusBar.h"

#include "ui/Accessible.h"

StatusBar::StatusBar(wxWindow* parent, wxWindowID id, const wxString& name) : wxStatusBar(parent, id, 0, name)
{
    SetAccessibleStatus(this, wxString());
}

void StatusBar::DoUpdateStatusText(int number)
{
    wxStatusBar::DoUpdateStatusText(number);
    if (number == 0)
        SetAccessibleStatus(this, GetStatusText(0));
}
