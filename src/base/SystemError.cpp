#include "base/SystemError.h"

#include <wx/log.h>

wxString SystemErrorText(int error)
{
    // The toolkit's reading is safe on any thread and converts from the
    // locale's encoding.
    wxString text = error != 0 ? wxSysErrorMsgStr(static_cast<unsigned long>(error)) : wxString();
    if (text.empty())
        text = wxString::Format("error %d", error);
    return text;
}
