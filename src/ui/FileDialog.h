#pragma once

#include <functional>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// What the program asks of a file or folder dialog, and what it gets back.
// Every file dialog goes through AskForFiles and every folder dialog through
// AskForFolder, so tests can answer them.
struct FileDialogRequest
{
    wxWindow* parent = nullptr;
    wxString message;
    wxString defaultDir;
    wxString wildcard;
    long style = 0;
    wxString name;
};

struct FileDialogAnswer
{
    bool confirmed = false;
    wxString directory;  // the folder the dialog showed when confirmed
    wxArrayString paths; // full paths of the chosen files
};

// The folder of the first chosen file, or the dialog's folder when no path
// came back. The dialog's own folder is not always the file's: on GTK it
// stays the start folder when a full path is typed or pasted, and a file
// picked from Recent or a search lies elsewhere.
wxString ChosenFolder(const FileDialogAnswer& answer);

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

FileDialogAnswer AskForFiles(const FileDialogRequest& request);

// Replaces the real dialog; an empty handler brings it back.
void SetFileDialogHandler(FileDialogHandler handler);

// A filter pattern for names ending in "." + extension in any letter case
// ("*.[wW][aA][vV]"): GTK matches patterns case by case.
wxString AnyCasePattern(const wxString& extension);

struct FolderDialogRequest
{
    wxWindow* parent = nullptr;
    wxString message;
    wxString defaultPath;
    // The chooser offers to make a new folder (Create Folder): for a folder
    // to write to.
    bool mayCreate = false;
};

struct FolderDialogAnswer
{
    bool confirmed = false;
    wxString path; // the chosen folder
};

using FolderDialogHandler = std::function<FolderDialogAnswer(const FolderDialogRequest&)>;

FolderDialogAnswer AskForFolder(const FolderDialogRequest& request);

// Replaces the real folder dialog; an empty handler brings it back.
void SetFolderDialogHandler(FolderDialogHandler handler);
