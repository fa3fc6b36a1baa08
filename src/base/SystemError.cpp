#include "base/SystemError.h"

#include <cstring>
#include <wx/strconv.h>

wxString SystemErrorText(int error)
{
    const char* text = std::strerror(error);
    wxString result(text, wxConvLibc);
    if (result.empty())
        result = wxString::FromUTF8(text);
    if (result.empty())
        result = wxString::Format("error %d", error);
    return result;
}
