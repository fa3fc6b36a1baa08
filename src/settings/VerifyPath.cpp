#include "settings/VerifyPath.h"

#include "app/Constants.h"
#include "app/Services.h"
#include "files/FileNameBytes.h"
#include "run/ToolFile.h"
#include "settings/FindOnPath.h"
#include "settings/IniHandler.h"
#include "ui/FileDialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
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
    {kOpusInfoKey, "opusinfo", "Opus Info"},
    {kSoxiInfoKey, "soxi", "Sox Info"},
    {kOpusDecKey, "opusdec", "Opus Decoder"},
    {kOpusEncKey, "opusenc", "Opus Encoder"},
};

// Stores the tool and its folder. A path that the settings cannot keep (one
// with a line break) is refused, and the user told why: it is not run.
bool StoreTool(const wxString& key, const wxString& tool, const wxString& folder)
{
    if (!iniHandler->SetValue(key, tool)) {
        wxMessageBox(wxString::Format(_("Zendrel does not use \"%s\": its path holds a line break, which the "
                                        "settings file cannot keep. Choose a tool whose path has none."),
                                      DisplayFileName(tool)),
                     _("Zendrel"), wxOK | wxICON_WARNING);
        return false;
    }
    // The folder is part of the path, so it holds no line break either.
    iniHandler->SetValue(kExeDirKey, folder);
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
    return iniHandler->HasKey(key) && IsRunnableFile(iniHandler->GetValue(key));
}

bool VerifyPath::Verify(const wxString& key)
{
    if (IsKnown(key))
        return true;

    const ToolPrompt* prompt = nullptr;
    for (const ToolPrompt& candidate : kPrompts)
        if (candidate.key == key)
            prompt = &candidate;
    if (!prompt)
        return false;
    const wxString file = ToolFileName(prompt->baseName);

#ifdef __UNIX__
    // Installed tools are on PATH; the user is asked only for one that is not.
    wxString searchPath;
    wxGetEnv(wxS("PATH"), &searchPath);
    const wxString found = FindOnPath(file, searchPath);
    if (!found.empty())
        return StoreTool(key, found, wxFileName(found).GetPath());
#endif

    FileDialogRequest request;
    request.message = wxGetTranslation("Location of " + file);
    request.wildcard = wxGetTranslation(wxString(prompt->description) + " ( " + file + " )|" + file);
    request.defaultDir = iniHandler->GetValue(kExeDirKey);
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    request.name = wxS("filedlg");

    const FileDialogAnswer answer = AskForFiles(request);
    if (!answer.confirmed || answer.paths.empty())
        return false;
    return StoreTool(key, answer.paths[0], ChosenFolder(answer));
}
