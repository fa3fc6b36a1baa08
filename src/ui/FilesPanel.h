#pragma once

#include "command/ToolCommand.h"

#include <functional>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/panel.h>

class RowList;
class wxButton;

// The "Files" box: the list of rows with its six buttons. A row is a listed
// file, or a row of a run, which stands for the file it ran on. Adding and
// removing files, selecting rows and the row menu are handled here; Info
// is the window's to run.
class FilesPanel : public wxPanel
{
public:
    struct Hooks
    {
        std::function<bool()> running;                  // nothing is added or removed meanwhile
        std::function<wxString()> status;               // the status bar's text
        std::function<void(const wxString& text)> say;  // into the status bar
        std::function<void(const wxString& text)> warn; // on standard error and in the status bar
    };

    FilesPanel(wxWindow* parent, Hooks hooks);

    RowList* List() const { return m_list; }
    // From now on the list gives up its room and the buttons wrap when the
    // window is too small for both: for after the window has taken the size
    // that has room for them.
    void AllowShrinking();
    // The six buttons, disabled while a run goes.
    const std::vector<wxButton*>& Buttons() const { return m_buttons; }

    // Adds files and folders in the order given, a folder as the audio files
    // inside it; selects what was added and says what was not.
    void AddPaths(const wxArrayString& paths);
    void AskForFiles();
    void AskForFolder();
    void SelectAll();
    void RemoveSelected();

    // The positions in the file list of the files the selected rows stand
    // for, in file list order, each once; an empty selection says so.
    std::vector<int> SelectedFiles();

    // The rows of a run replace the list: first it is emptied, then each
    // file's rows are noted as they come and shown in the list later.
    void StartRunRows();
    void NoteRunRows(int file, size_t count, const ToolCommand& command);
    void ShowRunRows(wxArrayString& rows);

private:
    void Refill();
    void SelectFilesFrom(size_t first);
    void RememberMusicFolder(const wxString& folder);
    void ShowRowMenu(wxPoint at);

    Hooks m_hooks;
    RowList* m_list = nullptr;
    std::vector<wxButton*> m_buttons;
    wxSizer* m_buttonSizer = nullptr;
    // For each row, the file list position of the file it stands for.
    std::vector<int> m_rowFiles;
    // The commands of the files whose rows show a run, by position.
    std::unordered_map<int, ToolCommand> m_runCommands;
};
