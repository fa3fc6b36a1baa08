#pragma once

#include <wx/string.h>

// Finds the location of an outside tool: the path stored in the settings,
// else the tool of that name on PATH, else the one the user points at in a
// file dialog.
class VerifyPath
{
public:
    VerifyPath() = default;
    virtual ~VerifyPath() = default;

    // True when the settings hold a runnable file for the tool's key, as
    // stored, as found on PATH or as just chosen; false when the user
    // cancelled the dialog, or when the path found or chosen holds a line
    // break, which the settings cannot keep (the user is told). A tool
    // found or chosen is stored with its folder as "ExeDir".
    bool Verify(const wxString& key);

    // True when the settings hold a runnable file for the key: Verify needs
    // neither PATH nor the user.
    bool IsKnown(const wxString& key) const;
};

// The base name of the tool stored under a settings key ("opusenc" for
// "OpusEnc"), or empty for no tool's key.
wxString ToolBaseName(const wxString& key);
