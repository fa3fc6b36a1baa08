#include "command/WarningRow.h"

#include <wx/intl.h>

wxString WarningRow(const wxString& message)
{
    // TRANSLATORS: the start of the program's warning rows in the file list.
    return wxS("     ") + wxString::Format(_("Warning : %s"), message);
}
