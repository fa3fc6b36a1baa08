/*
 * Fills the callbacks of VerifyPath::User with dialogs: locate turns a question into a file dialog
 * and its answer, and warn shows a message box.
 */
#include "ui/ToolDialogs.h"

#include "ui/FileDialog.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

VerifyPath::User ToolDialogs()
{
    VerifyPath::User user;
    user.locate = [](const ToolQuestion& question) {
        FileDialogRequest request;
        request.message = question.message;
        request.wildcard = question.wildcard;
        request.defaultDir = question.defaultDir;
        request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
        request.name = wxS("filedlg");
        const FileDialogAnswer answer = AskForFiles(request);
        // Returned with nothing set when the dialog is cancelled or gives no path; of several
        // paths the first is taken.
        ToolAnswer chosen;
        if (answer.confirmed && !answer.paths.empty()) {
            chosen.path = answer.paths[0];
            chosen.folder = ChosenFolder(answer);
        }
        return chosen;
    };
    user.warn = [](const wxString& message) { wxMessageBox(message, wxS("Zendrel"), wxOK | wxICON_WARNING); };
    return user;
}
