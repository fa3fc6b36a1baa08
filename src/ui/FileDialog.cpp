#include "ui/FileDialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace
{
FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}

FileDialogAnswer ShowRealDialog(const FileDialogRequest& request)
{
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, wxString(), request.wildcard,
                        request.style, wxDefaultPosition, wxDefaultSize,
                        request.name.empty() ? wxString(wxFileDialogNameStr) : request.name);
    FileDialogAnswer answer;
    if (dialog.ShowModal() != wxID_OK)
        return answer;
    answer.confirmed = true;
    answer.directory = dialog.GetDirectory();
    if (request.style & wxFD_MULTIPLE)
        dialog.GetPaths(answer.paths);
    else if (!dialog.GetPath().empty())
        answer.paths.Add(dialog.GetPath());
    // Some toolkit ports report the names but not the full paths; the folder
    // and the names are always right.
    if (answer.paths.empty()) {
        wxArrayString names;
        if (request.style & wxFD_MULTIPLE)
            dialog.GetFilenames(names);
        else
            names.Add(dialog.GetFilename());
        for (const wxString& name : names)
            if (!name.empty())
                answer.paths.Add(wxFileName(answer.directory, name).GetFullPath());
    }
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
    if (Handler())
        return Handler()(request);
    return ShowRealDialog(request);
}

void SetFileDialogHandler(FileDialogHandler handler)
{
    Handler() = std::move(handler);
}
