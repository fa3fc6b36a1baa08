#include "command/VerifyPath.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "command/FindOnPath.h"
#include "command/ToolFile.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace
{
struct ToolPrompt
{
    const wxString& key;
    const char* baseName;
    const char* description;
};

const ToolPrompt kPrompts[] = {
    {kOpusInfoKey, "opusinfo", wxTRANSLATE("Opus Info")},  {kSoxiInfoKey, "soxi", wxTRANSLATE("Sox Info")},
    {kOpusDecKey, "opusdec", wxTRANSLATE("Opus Decoder")}, {kOpusEncKey, "opusenc", wxTRANSLATE("Opus Encoder")},
    {kFFmpegKey, "ffmpeg", wxTRANSLATE("FFmpeg")},
};

// Stores the tool and its folder. A path that the settings cannot keep (one
// with a line break) is refused, and the user told why: it is not run.
bool StoreTool(IniHandler& settings, const wxString& key, const wxString& tool, const wxString& folder,
               const VerifyPath::User& user)
{
    if (!settings.SetValue(key, tool)) {
        if (user.warn)
            user.warn(wxString::Format(_("Zendrel does not use \"%s\": its path holds a line break, which the "
                                         "settings file cannot keep. Choose a tool whose path has none."),
                                       DisplayFileName(tool)));
        return false;
    }
    // The folder is part of the path, so it holds no line break either.
    settings.SetValue(kExeDirKey, folder);
    return true;
}
} // namespace

wxString ToolBaseName(const wxString& key)
{
    for (const ToolPrompt& prompt : kPrompts)
        if (prompt.key == key)
            return prompt.baseName;
    return wxString();
}

bool VerifyPath::IsKnown(const wxString& key) const
{
    // A stored path counts only while it still names a tool that can run;
    // an empty, moved or deleted one is looked for again.
    return m_settings.HasKey(key) && IsRunnableFile(m_settings.GetValue(key));
}

bool VerifyPath::Verify(const wxString& key, const User& user)
{
    if (IsKnown(key))
        return true;

    const ToolPrompt* prompt = nullptr;
    for (const ToolPrompt& candidate : kPrompts)
        if (candidate.key == key)
            prompt = &candidate;
    if (!prompt)
        return false;
    const wxString file = prompt->baseName;

    // Installed tools are on PATH; the user is asked only for one that is not.
    wxString searchPath;
    wxGetEnv(wxS("PATH"), &searchPath);
    const wxString found = FindOnPath(file, searchPath);
    if (!found.empty())
        return StoreTool(m_settings, key, found, wxFileName(found).GetPath(), user);

    ToolQuestion question;
    // TRANSLATORS: the title of the dialog that asks where a tool is; %s is
    // its file name, "opusenc" and the like.
    question.message = wxString::Format(_("Location of %s"), file);
    // The filter's name is translated; its pattern is the file name itself.
    question.wildcard = wxString::Format("%s ( %s )|%s", wxGetTranslation(prompt->description), file, file);
    question.defaultDir = m_settings.GetValue(kExeDirKey);
    const ToolAnswer answer = user.locate ? user.locate(question) : ToolAnswer();
    if (answer.path.empty())
        return false;
    return StoreTool(m_settings, key, answer.path, answer.folder, user);
}
