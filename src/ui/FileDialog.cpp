/*
 * Answers requests for files or a folder, either through a handler that has been set or by showing
 * the toolkit's dialog. AskForFiles and AskForFolder make that choice on each call, so setting a
 * handler affects later calls only. After a confirmed dialog the names are read from GTK first,
 * and the toolkit's own report is used when GTK gives none.
 */
#include "ui/FileDialog.h"

#include "ui/FileChooserGtk.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace
{
FileDialogHandler& Handler()
{
    // Built on first use, so a handler can be set even during static initialisation elsewhere.
    static FileDialogHandler handler;
    return handler;
}

FolderDialogHandler& FolderHandler()
{
    static FolderDialogHandler handler;
    return handler;
}

// The toolkit's own report of the chosen files, for a dialog that GTK
// holds no choice for.
wxArrayString ReportedPaths(wxFileDialog& dialog, long style, const wxString& directory)
{
    wxArrayString paths;
    if (style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else if (!dialog.GetPath().empty())
        paths.Add(dialog.GetPath());
    // Some toolkit ports report the names but not the full paths; the folder
    // and the names are always right.
    if (paths.empty()) {
        wxArrayString names;
        if (style & wxFD_MULTIPLE)
            dialog.GetFilenames(names);
        else
            names.Add(dialog.GetFilename());
        // With directory "/music" and name "a.wav" this adds "/music/a.wav"; empty names are
        // dropped, so the result can still be empty.
        for (const wxString& name : names)
            if (!name.empty())
                paths.Add(wxFileName(directory, name).GetFullPath());
    }
    return paths;
}

FileDialogAnswer ShowRealDialog(const FileDialogRequest& request)
{
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, wxString(), request.wildcard,
                        request.style, wxDefaultPosition, wxDefaultSize,
                        request.name.empty() ? wxString(wxFileDialogNameStr) : request.name);
    // Must come before ShowModal, so that the filters already match on bytes when the user
    // browses.
    MatchPatternsOnNameBytes(dialog, request.wildcard);
    FileDialogAnswer answer;
    // Cancelling leaves confirmed false and the other fields empty.
    if (dialog.ShowModal() != wxID_OK)
        return answer;
    answer.confirmed = true;
    answer.directory = dialog.GetDirectory();
    answer.paths = ChosenNames(dialog);
    if (answer.paths.empty())
        answer.paths = ReportedPaths(dialog, request.style, answer.directory);
    return answer;
}

FolderDialogAnswer ShowRealFolderDialog(const FolderDialogRequest& request)
{
    // Without mayCreate only an existing folder can be chosen.
    wxDirDialog dialog(request.parent, request.message, request.defaultPath,
                       wxDD_DEFAULT_STYLE | (request.mayCreate ? 0 : wxDD_DIR_MUST_EXIST));
    FolderDialogAnswer answer;
    if (dialog.ShowModal() != wxID_OK)
        return answer;
    answer.confirmed = true;
    const wxArrayString chosen = ChosenNames(dialog);
    answer.path = chosen.empty() ? dialog.GetPath() : chosen[0];
    return answer;
}
} // namespace

wxString ChosenFolder(const FileDialogAnswer& answer)
{
    if (answer.paths.empty())
        return answer.directory;
    return wxFileName(answer.paths[0]).GetPath();
}

FileDialogAnswer AskForFiles(const FileDialogRequest& request)
{
    // An empty std::function tests false, which is how an empty handler brings the real dialog
    // back.
    if (Handler())
        return Handler()(request);
    return ShowRealDialog(request);
}

void SetFileDialogHandler(FileDialogHandler handler)
{
    Handler() = std::move(handler);
}

wxString AnyCasePattern(const wxString& extension)
{
    wxString pattern = wxS("*.");
    for (const wxUniChar c : extension) {
        // Characters without case, such as digits, stay as they are: "mp3" gives "*.[mM][pP]3".
        const wxString lower = wxString(c).Lower(), upper = wxString(c).Upper();
        if (lower == upper)
            pattern << c;
        else
            pattern << '[' << lower << upper << ']';
    }
    return pattern;
}

FolderDialogAnswer AskForFolder(const FolderDialogRequest& request)
{
    if (FolderHandler())
        return FolderHandler()(request);
    return ShowRealFolderDialog(request);
}

void SetFolderDialogHandler(FolderDialogHandler handler)
{
    FolderHandler() = std::move(handler);
}
