#pragma once

#include <functional>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// What the program asks of a file dialog, and what it gets back. Every file
// dialog goes through AskForFiles, so tests can answer it.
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

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

FileDialogAnswer AskForFiles(const FileDialogRequest& request);

// Replaces the real dialog; an empty handler brings it back.
void SetFileDialogHandler(FileDialogHandler handler);
