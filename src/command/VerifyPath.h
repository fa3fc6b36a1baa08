#pragma once

#include <functional>
#include <wx/string.h>

class IniHandler;

// What VerifyPath asks the user about a tool that is neither stored nor on
// PATH.
struct ToolQuestion
{
    wxString message;    // "Location of opusenc"
    wxString wildcard;   // the file filter: "Opus Encoder ( opusenc )|opusenc"
    wxString defaultDir; // the folder of the tools found before, or empty
};

// The user's answer: the file chosen and the folder it was chosen in; an
// empty path when the user cancelled.
struct ToolAnswer
{
    wxString path;
    wxString folder;
};

// Finds the location of an outside tool: the path stored in the settings,
// else the tool of that name on PATH, else the one the user points at.
class VerifyPath
{
public:
    // How Verify reaches the user. The window program asks in a file dialog
    // and warns in a message box (ui/ToolDialogs.h).
    struct User
    {
        std::function<ToolAnswer(const ToolQuestion&)> locate;
        std::function<void(const wxString& message)> warn;
    };

    // The tools' paths are read from and stored in settings.
    explicit VerifyPath(IniHandler& settings) : m_settings(settings) {}
    virtual ~VerifyPath() = default;

    // True when the settings hold a runnable file for the tool's key, as
    // stored, as found on PATH or as just chosen; false when the user
    // cancelled, or when the path found or chosen holds a line break, which
    // the settings cannot keep (the user is warned). A tool found or chosen
    // is stored with its folder as "ExeDir".
    bool Verify(const wxString& key, const User& user);

    // True when the settings hold a runnable file for the key: Verify needs
    // neither PATH nor the user.
    bool IsKnown(const wxString& key) const;

private:
    IniHandler& m_settings;
};

// The base name of the tool stored under a settings key ("opusenc" for
// "OpusEnc"), or empty for no tool's key.
wxString ToolBaseName(const wxString& key);

// The program's tool lookup (app/Services.h).
extern VerifyPath* verifyPath;
