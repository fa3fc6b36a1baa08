#pragma once

#include <wx/string.h>

// Orders strings by their UTF-16 code units, one after the other, with no
// locale and no case folding: the order in which settings keys and option
// names are kept. A string that is a prefix of another sorts first.
struct CodeUnitLess
{
    bool operator()(const wxString& a, const wxString& b) const;
};
