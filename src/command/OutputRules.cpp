#include "command/OutputRules.h"

#include "base/SettingsKeys.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>

namespace
{
// The path made absolute, with "." and ".." taken away by their spelling
// alone: a link is not followed.
wxFileName Absolute(wxFileName name)
{
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name;
}
} // namespace

OutputRules OutputRules::FromSettings(const IniHandler& settings)
{
    OutputRules rules;
    rules.folder = settings.GetValue(kOutputFolderKey);
    rules.keepSubfolders = settings.GetValue(kKeepSubfoldersKey) == wxS("1");
    IfExistsFromName(settings.GetValue(kIfOutputExistsKey), &rules.ifExists);
    return rules;
}

void OutputRules::Store(IniHandler& settings) const
{
    const OutputRules defaults;
    const auto store = [&settings](const wxString& key, const wxString& value, bool isDefault) {
        if (isDefault) {
            if (settings.HasKey(key))
                settings.RemoveKey(key);
        } else if (!settings.HasKey(key) || settings.GetValue(key) != value) {
            settings.SetValue(key, value);
        }
    };
    store(kOutputFolderKey, folder, folder.empty());
    store(kKeepSubfoldersKey, wxS("1"), keepSubfolders == defaults.keepSubfolders);
    store(kIfOutputExistsKey, IfExistsName(ifExists), ifExists == defaults.ifExists);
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
