#include "files/AudioPaths.h"

#include "base/FileNameBytes.h"
#include "files/InputFormat.h"

#include <cerrno>
#include <sys/stat.h>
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
    // The folder is read, and closed, before its subfolders are: however
    // deep they go, one folder is open at a time.
    wxArrayString subfolders;
    bool unseen = false; // a name listed that cannot be looked at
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
            struct stat info;
            if (lstat(FileNameBytes(path).c_str(), &info) != 0) {
                // Gone since it was listed, or in a folder that may be read
                // but not searched: what that holds is not listed.
                unseen = unseen || errno != ENOENT;
                continue;
            }
            if (S_ISDIR(info.st_mode))
                subfolders.Add(path);
            else if (IsAudioFileName(name) && wxFileName::FileExists(path))
                files.Add(path);
        }
    }
    for (const wxString& subfolder : subfolders)
        CollectAudio(subfolder, files, unreadable);
    if (unseen)
        unreadable.Add(folder);
}

// The name taken from the current folder. "." is left out, and "x/.." only
// where x is a folder and not a link: through a link, ".." leads to the
// parent of where the link points, so the name keeps it and stands for the
// file it names on disk.
wxString Absolute(const wxString& name)
{
    if (wxIsAbsolutePath(name))
        return name;
    wxString path = wxGetCwd();
    if (path.empty())
        return name;
    // The parts that "x/.." may take back: the current folder's own are
    // folders all, as the system spells it.
    size_t kept = wxSplit(path, '/', '\0').size() - 1;
    for (const wxString& part : wxSplit(name, '/', '\0')) {
        if (part.empty() || part == wxS("."))
            continue;
        if (part == wxS("..") && kept > 0 && wxFileName::Exists(path, wxFILE_EXISTS_DIR | wxFILE_EXISTS_NO_FOLLOW)) {
            path.Truncate(path.rfind('/'));
            if (path.empty())
                path = wxS("/");
            --kept;
            continue;
        }
        kept = part == wxS("..") ? 0 : kept + 1;
        path = Child(path, part);
    }
    // "a.wav/" names no file.
    if (name.EndsWith(wxS("/")) || name.EndsWith(wxS("/.")) || name.EndsWith(wxS("/..")) || name == wxS(".") ||
        name == wxS(".."))
        path = Child(path, wxString());
    return path;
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
    return HasExtension(name, EncoderExtensions()) || HasExtension(name, DecodedExtensions()) ||
           HasExtension(name, OpusExtensions());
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
        // One look at the name tells a plain file, the most common by far;
        // only a folder or a link is looked at again.
        struct stat seen;
        const bool exists = lstat(FileNameBytes(path).c_str(), &seen) == 0;
        if (exists && !S_ISDIR(seen.st_mode) && !S_ISLNK(seen.st_mode)) {
            expanded.files.Add(path);
        } else if (wxDirExists(path)) {
            wxArrayString inside;
            const size_t unreadableBefore = expanded.unreadable.size();
            CollectAudio(WithoutTrailingSlashes(path), inside, expanded.unreadable);
            if (inside.empty() && expanded.unreadable.size() == unreadableBefore)
                expanded.withoutAudio.Add(name);
            inside.Sort();
            for (const wxString& file : inside)
                expanded.files.Add(file);
        } else if (exists) {
            // As it is on disk: "a.wav/" is not a.wav, and a link is itself.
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
