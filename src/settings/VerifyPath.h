#pragma once

#include <wx/string.h>

// Finds the location of an outside tool: the path stored in the settings,
// or the one the user points at in a file dialog.
class VerifyPath
{
public:
    VerifyPath() = default;
    virtual ~VerifyPath() = default;

    // True when the settings hold a runnable file for the tool's key, as
    // stored or as just chosen; false when the user cancelled the dialog.
    bool Verify(const wxString& key);
};
