#pragma once

#include "command/CommandArgs.h"
#include "command/FilePlan.h"
#include "ui/SingleClicks.h"

#include <chrono>
#include <deque>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/timer.h>

class BatchRun;
class OptionsPanel;
class OutputPanel;
class wxButton;
class FilesPanel;
class wxPanel;
class StatusBar;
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

private:
    wxPanel* BuildArgsPanel();
    void BindEvents();

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShortcutKey(wxKeyEvent& event);

    void ShowArgs(CommandMode mode);
    // On standard error and in the status bar.
    void Warn(const wxString& text);
    void RunOperation(Operation operation);
    void SetRunButtons(bool running, Operation operation);
    wxButton* RunButtonOf(Operation operation);
    void ShowProgress();
    // Rows and progress of the run are shown from the event loop, once for
    // all that came since.
    void ShowLater();
    void ShowPending();

    FilesPanel* m_filesPanel = nullptr;
    // Rows of the run not yet in the list, as the files handed them over:
    // taken whole, never copied one by one.
    std::deque<wxArrayString> m_pendingRows;
    bool m_showPending = false;
    wxTimer m_showTimer;
    std::chrono::steady_clock::time_point m_lastShown;
    std::vector<wxButton*> m_buttons; // all of them, disabled while a run goes
    wxButton* m_runButton = nullptr;  // the one that started the run: Stop meanwhile
    SingleClicks m_singleClicks;      // the run buttons
    wxString m_runButtonLabel;
    OptionsPanel* m_optionsPanel = nullptr;
    OutputPanel* m_outputPanel = nullptr;
    wxTextCtrl* m_argsText = nullptr;
    StatusBar* m_statusBar = nullptr;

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
