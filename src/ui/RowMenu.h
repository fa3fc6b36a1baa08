#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// What a row of the list stands for: a listed file, or that file's run.
struct RowSource
{
    wxString file;    // the listed file
    wxString output;  // what its run writes, if it writes anything
    wxString command; // its run's command as a shell reads it; empty when none
};

// The menu of a row, shown at a point of the list: "Open Containing Folder"
// opens the folder of the output in the desktop's file manager (or of the
// file, when no output is on disk), "Copy Command" puts the command on the
// clipboard. Gives what the status bar should say: why the folder could not
// be opened, or nothing.
wxString ShowRowMenu(wxWindow* list, const wxPoint& at, const RowSource& source);

// Closes a row menu that is open, as if dismissed: true when there was one.
// The window waits for it before it closes.
bool CloseRowMenu();

// Opens a folder in the desktop's file manager; gives why it could not, or
// nothing. Each system has its own way.
wxString OpenFolder(const wxString& folder);

class wxMenu;
// Takes a menu that is showing off the screen; it then returns as dismissed.
void PopDown(wxMenu& menu);
