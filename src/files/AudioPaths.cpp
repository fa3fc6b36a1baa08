#include "files/AudioPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{
wxString Child(const wxString& folder, const wxString& name)
{
    return folder.EndsWith(wxS("/")) ? folder + name : folder + wxS("/") + name;
}

void CollectAudio(const wxString& folder, wxArrayString& files, wxArrayString& unreadable)
{
    wxDir dir;
    if (!dir.Open(folder)) {
        unreadable.Add(folder);
        return;
    }
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxString path = Child(folder, name);
        if (wxFileName::Exists(path, wxFILE_EXISTS_DIR | wxFILE_EXISTS_NO_FOLLOW))
            CollectAudio(path, files, unreadable);
        else if (IsAudioFileName(name) && wxFileName::FileExists(path))
            files.Add(path);
    }
}

wxString Absolute(const wxString& name)
{
    if (wxIsAbsolutePath(name))
        return name;
    wxFileName file(name);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return file.GetFullPath();
}

wxString WithoutTrailingSlashes(wxString folder)
{
    while (folder.length() > 1 && folder.EndsWith(wxS("/")))
        folder.RemoveLast();
    return folder;
}
} // namespace

bool IsAudioFileName(const wxString& name)
{
    static const wxString kExtensions[] = {wxS(".wav"), wxS(".aif"), wxS(".aiff"), wxS(".flac"), wxS(".opus")};
    const wxString lower = name.Lower();
    for (const wxString& extension : kExtensions)
        if (lower.length() > extension.length() && lower.EndsWith(extension))
            return true;
    return false;
}

ExpandedPaths ExpandPaths(const wxArrayString& names)
{
    // An unreadable folder adds nothing; it is no reason for an error box.
    wxLogNull quiet;
    ExpandedPaths expanded;
    for (const wxString& name : names) {
        // An empty name is no name: as a folder it would stand for the
        // working folder and all below it (a script's unset variable).
        if (name.empty()) {
            expanded.missing.Add(name);
            continue;
        }
        const wxString path = Absolute(name);
        if (wxDirExists(path)) {
            wxArrayString inside;
            const size_t unreadableBefore = expanded.unreadable.size();
            CollectAudio(WithoutTrailingSlashes(path), inside, expanded.unreadable);
            if (inside.empty() && expanded.unreadable.size() == unreadableBefore)
                expanded.withoutAudio.Add(name);
            inside.Sort();
            for (const wxString& file : inside)
                expanded.files.Add(file);
        } else if (wxFileName::Exists(path)) {
            expanded.files.Add(path);
        } else {
            expanded.missing.Add(name);
        }
    }
    return expanded;
}

wxString UserMusicFolder()
{
    // The toolkit falls back to the home folder when the user directories
    // name no Music folder or name one that does not exist.
    return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Music);
}
