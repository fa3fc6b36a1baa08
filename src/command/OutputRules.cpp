#include "command/OutputRules.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "settings/IniHandler.h"

#include <cstdlib>
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
// The path made absolute, with "." and ".." taken away. "x/.." goes by its
// spelling where x is a folder and not a link, or is not there: the links
// in a path stay as they are spelled. After a link, ".." leads where it
// does on disk.
wxFileName Absolute(wxFileName name)
{
    const bool folder = !name.HasName();
    name.Normalize(wxPATH_NORM_ABSOLUTE);
    wxString path; // empty: the root
    for (const wxString& part : wxSplit(name.GetFullPath(), '/', '\0')) {
        if (part.empty() || part == wxS("."))
            continue;
        if (part != wxS("..")) {
            path << '/' << part;
            continue;
        }
        if (path.empty())
            continue;
        struct stat info;
        if (lstat(FileNameBytes(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (char* real = realpath(FileNameBytes(path + wxS("/..")).c_str(), nullptr)) {
                path = FileNameFromBytes(real);
                std::free(real);
                if (path == wxS("/"))
                    path.clear();
                continue;
            }
        }
        path.Truncate(path.rfind('/'));
    }
    if (path.empty())
        path = wxS("/");
    return folder ? wxFileName::DirName(path) : wxFileName(path);
}
} // namespace

namespace
{
// No name on disk holds a NUL: the folder made would be the name before it.
bool HoldsNul(const wxString& value)
{
    return value.find(wxUniChar(0)) != wxString::npos;
}

OutputRules StoredRules(const IniHandler& settings)
{
    OutputRules rules;
    rules.folder = settings.GetValue(kOutputFolderKey);
    if (HoldsNul(rules.folder))
        rules.folder.clear();
    rules.keepSubfolders = settings.GetValue(kKeepSubfoldersKey) == wxS("1");
    IfExistsFromName(settings.GetValue(kIfOutputExistsKey), &rules.ifExists);
    return rules;
}
} // namespace

OutputRules OutputRules::FromSettings(const IniHandler& settings)
{
    if (HoldsNul(settings.GetValue(kOutputFolderKey)))
        wxLogWarning(_("The setting %s holds a NUL byte, which no folder's name holds: the outputs go beside each "
                       "file."),
                     kOutputFolderKey);
    return StoredRules(settings);
}

bool OutputRules::Store(IniHandler& settings) const
{
    // A rule as the settings read leaves its key as it is: a value this
    // version does not know stays for the one that wrote it, and what
    // another window sharing the file saved meanwhile stays too.
    const OutputRules stored = StoredRules(settings);
    const OutputRules defaults;
    const auto store = [&settings](const wxString& key, const wxString& value, bool unchanged, bool isDefault) {
        if (unchanged)
            return true;
        if (!isDefault && settings.SetValue(key, value))
            return true;
        if (settings.HasKey(key))
            settings.RemoveKey(key);
        return isDefault;
    };
    const bool kept = store(kOutputFolderKey, folder, folder == stored.folder, folder.empty());
    store(kKeepSubfoldersKey, wxS("1"), keepSubfolders == stored.keepSubfolders,
          keepSubfolders == defaults.keepSubfolders);
    store(kIfOutputExistsKey, IfExistsName(ifExists), ifExists == stored.ifExists, ifExists == defaults.ifExists);
    return kept;
}

wxString IfExistsName(IfExists ifExists)
{
    return ifExists == IfExists::Number ? wxS("number") : wxS("skip");
}

bool IfExistsFromName(const wxString& name, IfExists* ifExists)
{
    for (IfExists candidate : {IfExists::Skip, IfExists::Number}) {
        if (name == IfExistsName(candidate)) {
            *ifExists = candidate;
            return true;
        }
    }
    return false;
}

wxString CommonFolder(const std::vector<wxString>& paths)
{
    if (paths.empty())
        return wxString();
    wxArrayString common = Absolute(wxFileName(paths.front())).GetDirs();
    for (const wxString& path : paths) {
        const wxArrayString dirs = Absolute(wxFileName(path)).GetDirs();
        size_t same = 0;
        while (same < common.size() && same < dirs.size() && common[same] == dirs[same])
            ++same;
        common.resize(same);
    }
    wxString folder;
    for (const wxString& dir : common)
        folder << wxFILE_SEP_PATH << dir;
    return folder.empty() ? wxString(wxFILE_SEP_PATH) : folder;
}

wxString AbsoluteOutputFolder(const wxString& folder)
{
    if (folder.empty())
        return folder;
    // "~" is the home folder here as in a shell, so that the output shown
    // is the one written.
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_TILDE);
    return Absolute(name).GetPath();
}

wxString PlaceOutput(const wxString& besideInput, const OutputRules& rules, const wxString& root)
{
    if (rules.folder.empty())
        return besideInput;
    const wxFileName beside = Absolute(wxFileName(besideInput));
    wxFileName placed = wxFileName::DirName(AbsoluteOutputFolder(rules.folder));
    placed.SetFullName(beside.GetFullName());
    if (rules.keepSubfolders) {
        // The input's folders below the root, in order.
        const wxArrayString dirs = beside.GetDirs();
        const size_t below = Absolute(wxFileName::DirName(root)).GetDirCount();
        for (size_t i = below; i < dirs.size(); ++i)
            placed.AppendDir(dirs[i]);
    }
    return placed.GetFullPath();
}

wxString NumberedOutput(const wxString& path, int number)
{
    wxFileName name(path);
    name.SetName(wxString::Format("%s (%d)", name.GetName(), number));
    return name.GetFullPath();
}
