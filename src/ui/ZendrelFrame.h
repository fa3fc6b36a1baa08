#pragma once

#include "command/CommandArgs.h"
#include "command/FilePlan.h"
#include "command/ToolCommand.h"

#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/timer.h>

class BatchRun;
class OptionsPanel;
class OutputPanel;
class wxButton;
class wxGauge;
class RowList;
class wxPanel;
class wxStatusBar;
class wxTextCtrl;

// The program's one window: the file list, the option boxes, the command
// argument field, the menu bar and the status bar.
class ZendrelFrame : public wxFrame
{
public:
    ZendrelFrame(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~ZendrelFrame() override;

    // True while an operation runs; list and run buttons are disabled
    // meanwhile.
    bool IsRunning() const { return m_runState != RunState::Idle; }
    // Ends the running tools and skips the files not started yet (Escape,
    // File > Stop, or the run's own button, which reads "Stop" meanwhile).
    void StopRun();
    // Adds files and folders as given on the command line or dropped on the
    // list, or chosen in Add Folder: in the order given, a folder as the
    // audio files inside it, after the rows already listed; names that do
    // not exist are reported in one message, folders without audio files in
    // the status bar. The file rows are shown again. Ignored while a run
    // goes.
    void AddPaths(const wxArrayString& paths);

    // The fixed ids of the controls; ui/Controls.h pairs each with its role.
    static const long ID_LISTBOX1;
    static const long ID_BUTTON1;
    static const long ID_BUTTON8;
    static const long ID_BUTTON2;
    static const long ID_BUTTON3;
    static const long ID_BUTTON4;
    static const long ID_BUTTON5;
    static const long ID_PANEL3;
    static const long ID_CHECKBOX1;
    static const long ID_TEXTCTRL1;
    static const long ID_CHECKBOX2;
    static const long ID_CHOICE1;
    static const long ID_CHECKBOX3;
    static const long ID_CHOICE2;
    static const long ID_CHECKBOX4;
    static const long ID_CHOICE3;
    static const long ID_CHECKBOX5;
    static const long ID_CHOICE4;
    static const long ID_CHECKBOX6;
    static const long ID_TEXTCTRL3;
    static const long ID_CHECKBOX7;
    static const long ID_TEXTCTRL4;
    static const long ID_CHECKBOX8;
    static const long ID_TEXTCTRL5;
    static const long ID_CHECKBOX9;
    static const long ID_TEXTCTRL6;
    static const long ID_CHECKBOX10;
    static const long ID_TEXTCTRL7;
    static const long ID_CHECKBOX11;
    static const long ID_CHECKBOX12;
    static const long ID_BUTTON6;
    static const long ID_BUTTON7;
    static const long ID_PANEL4;
    static const long ID_PANEL5;
    static const long ID_CHOICE5;
    static const long ID_BUTTON9;
    static const long ID_STATICTEXT1;
    static const long ID_CHECKBOX13;
    static const long ID_CHOICE6;
    static const long ID_PANEL1;
    static const long ID_TEXTCTRL2;
    static const long ID_PANEL2;
    static const long ID_MENU_ADD_FOLDER;
    static const long ID_MENU_QUIT;
    static const long ID_MENU_ABOUT;
    static const long ID_MENU_STOP;
    static const long ID_MENU_RESET_OPTIONS;
    static const long ID_STATUSBAR1;

private:
    wxPanel* BuildFilesPanel(wxWindow* parent);
    // Fits the window to the screen it is on.
    void FitScreen(wxWindow* mainPanel);
    wxPanel* BuildArgsPanel();
    void BuildMenuAndStatusBar();
    void BindEvents();

    void OnAddFilesClick(wxCommandEvent& event);
    void OnAddFolder(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnClearClick(wxCommandEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRemoveAllClick(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShortcutKey(wxKeyEvent& event);

    void ShowArgs(CommandMode mode);
    // On standard error and in the status bar.
    void Warn(const wxString& text);
    // Remembers the folder of the files or folder added, or says why not.
    void RememberMusicFolder(const wxString& folder);
    // Selects the rows of the files from that position of the list on,
    // and only them.
    void SelectFilesFrom(size_t first);
    void RefillList();
    // The file list positions of the files the selected rows stand for, in
    // file list order, each once; an empty selection says so in the status
    // bar.
    std::vector<int> SelectedFiles();
    void RunOperation(Operation operation);
    void SetRunButtons(bool running, Operation operation);
    wxButton* RunButtonOf(Operation operation);
    void ShowProgress();
    // Rows and progress of the run are shown from the event loop, once for
    // all that came since.
    void ShowLater();
    void ShowPending();
    void PlaceGauge();
    // The menu of the row with the keyboard's cursor; at a point of the
    // list, or at the row itself.
    void ShowRowMenu(wxPoint at);

    RowList* m_filesList = nullptr;
    // For each row of the list, the file list position of the file it
    // stands for: its own row, or a row of its output.
    std::vector<int> m_rowFiles;
    // The commands of the files whose rows show a run, by file list
    // position.
    std::unordered_map<int, ToolCommand> m_runCommands;
    // Rows of the run not yet in the list, as the files handed them over:
    // taken whole, never copied one by one.
    std::deque<wxArrayString> m_pendingRows;
    bool m_showPending = false;
    wxTimer m_showTimer;
    std::chrono::steady_clock::time_point m_lastShown;
    std::vector<wxButton*> m_buttons; // all of them, disabled while a run goes
    wxButton* m_runButton = nullptr;  // the one that started the run: Stop meanwhile
    bool m_secondClick = false;       // a run button's second press of a double click
    int m_lastRunClickId = wxID_NONE; // the run button last clicked, and when
    std::chrono::steady_clock::time_point m_lastRunClick;
    wxString m_runButtonLabel;
    wxGauge* m_gauge = nullptr;
    OptionsPanel* m_optionsPanel = nullptr;
    OutputPanel* m_outputPanel = nullptr;
    wxTextCtrl* m_argsText = nullptr;
    wxStatusBar* m_statusBar = nullptr;

    // What a close does to a run: a first close lets the running tools
    // finish and skips the rest, a second one stops them; the window closes
    // once the run is over.
    enum class RunState
    {
        Idle,
        Running,
        CloseAfterRun,
        Stopping // and close after the run
    };

    void OnRunFinished(Operation operation);

    RunState m_runState = RunState::Idle;
    std::unique_ptr<BatchRun> m_batch;
};
