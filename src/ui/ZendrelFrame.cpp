#include "ui/ZendrelFrame.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "command/BuildCommand.h"
#include "command/VerifyPath.h"
#include "files/FileList.h"
#include "run/BatchRun.h"
#include "run/Jobs.h"
#include "settings/IniHandler.h"
#include "ui/Accessible.h"
#include "ui/Controls.h"
#include "ui/FileDropTarget.h"
#include "ui/FilesPanel.h"
#include "ui/NoFades.h"
#include "ui/Notification.h"
#include "ui/OptionsPanel.h"
#include "ui/OutputPanel.h"
#include "ui/RowList.h"
#include "ui/ScreenFit.h"
#include "ui/SingleClicks.h"
#include "ui/StatusBar.h"
#include "ui/ToolDialogs.h"
#include "ui/WindowMenus.h"
#include "ui/WindowSettings.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// How often a run's new rows and progress are shown at most: each time, the
// list's visible rows are laid out and drawn again, on the processor the
// running tools need.
const int kShowEveryMs = 200;

// A run that lasted this long ends with a desktop notification when the
// window is not the active one.
const double kNotifyAfterSeconds = 10;

wxPanel* NewPanel(wxWindow* parent, Control role)
{
    return new wxPanel(parent, ControlId(role), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, ControlName(role));
}

// Panels take their sizer once their content is complete.
void FinishPanel(wxPanel* panel, wxSizer* sizer)
{
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    sizer->SetSizeHints(panel);
}
} // namespace

ZendrelFrame::ZendrelFrame(wxWindow* parent, wxWindowID)
{
    // The program's name, in every language.
    Create(parent, wxID_ANY, wxS(" Zendrel"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, wxS("wxID_ANY"));
    LeaveOutFades(this);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    // What does not fit a small screen scrolls.
    auto* mainPanel = new wxScrolledWindow(this, ControlId(Control::MainPanel), wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL, ControlName(Control::MainPanel));
    mainPanel->SetScrollRate(FromDIP(8), FromDIP(8));
    KeepScrollbarsShown(mainPanel);
    auto* mainSizer = new wxBoxSizer(wxHORIZONTAL);
    FilesPanel::Hooks files;
    files.running = [this] { return IsRunning(); };
    files.status = [this] { return m_statusBar->GetStatusText(); };
    files.say = [this](const wxString& text) { m_statusBar->SetStatusText(text); };
    files.warn = [this](const wxString& text) { Warn(text); };
    m_filesPanel = new FilesPanel(mainPanel, std::move(files));
    m_buttons = m_filesPanel->Buttons();
    mainSizer->Add(m_filesPanel, 1, wxALL | wxEXPAND, 5);
    m_optionsPanel = new OptionsPanel(
        mainPanel, *commandArgs, [this](CommandMode mode) { ShowArgs(mode); },
        [this](const wxString& text) { Warn(text); });
    // The right column: the options with Encode and Decode, and under them
    // where the outputs go.
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    rightSizer->Add(m_optionsPanel, 0, wxEXPAND, 0);
    m_outputPanel = new OutputPanel(mainPanel, [this](const wxString& text) { Warn(text); });
    rightSizer->Add(m_outputPanel, 0, wxEXPAND, 0);
    mainSizer->Add(rightSizer, 0, wxTOP | wxBOTTOM | wxRIGHT, 5);
    m_buttons.push_back(m_optionsPanel->EncodeButton());
    m_buttons.push_back(m_optionsPanel->DecodeButton());
    for (wxButton* button : m_buttons)
        ClickAtOnceOnAltKey(button);
    FinishPanel(mainPanel, mainSizer);
    frameSizer->Add(mainPanel, 1, wxALL | wxEXPAND, 0);
    frameSizer->Add(BuildArgsPanel(), 0, wxALL | wxEXPAND, 0);
    SetSizer(frameSizer);

    SetMenuBar(NewMenuBar());
    m_statusBar = new StatusBar(this, ControlId(Control::StatusBar), ControlName(Control::StatusBar));
    SetStatusBar(m_statusBar);
    frameSizer->Fit(this);
    frameSizer->SetSizeHints(this);
    FitToScreen(
        this, [this] { m_filesPanel->AllowShrinking(); }, mainPanel);

    m_showTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowPending(); });
    m_filesPanel->List()->SetDropTarget(
        new FileDropTarget([this] { return IsRunning(); },
                           [this](const wxArrayString& names) { CallAfter([this, names] { AddPaths(names); }); }));
    // The list is the first stop of the keyboard; GTK would start at the
    // control nearest the top, which is an option's checkbox.
    m_filesPanel->List()->SetFocus();
    BindEvents();
    LoadWindowSettings(*iniHandler, *m_optionsPanel, *m_outputPanel);
}

ZendrelFrame::~ZendrelFrame()
{
    if (iniHandler)
        SaveWindowSettings(*iniHandler, *m_optionsPanel, *m_outputPanel);
}

wxPanel* ZendrelFrame::BuildArgsPanel()
{
    wxPanel* panel = NewPanel(this, Control::ArgsPanel);
    auto* argsSizer = new wxStaticBoxSizer(wxVERTICAL, panel, _("Command Args"));
    m_argsText = new wxTextCtrl(panel, ControlId(Control::ArgsText), wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY, wxDefaultValidator, ControlName(Control::ArgsText));
    SetAccessibleName(m_argsText, _("Command Args"));
    // A line of its font with a little room: the toolkit's own height goes
    // by the theme, not by the font, and is too low for larger text.
    const int line = m_argsText->GetTextExtent(wxS("Ag")).GetHeight();
    m_argsText->SetMinSize(wxSize(-1, std::max(m_argsText->GetBestSize().GetHeight(), line + 2 * (line / 10 + 1))));
    argsSizer->Add(m_argsText, 1, wxALL | wxEXPAND, 3);
    FinishPanel(panel, argsSizer);
    return panel;
}

void ZendrelFrame::BindEvents()
{
    const std::pair<Control, Operation> runButtons[] = {
        {Control::Info, Operation::Info}, {Control::Encode, Operation::Encode}, {Control::Decode, Operation::Decode}};
    for (const auto& [role, operation] : runButtons)
        m_singleClicks.Watch(dynamic_cast<wxButton*>(FindWindow(ControlId(role))),
                             [this, operation = operation] { RunOperation(operation); });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_filesPanel->AskForFolder(); }, MenuId(MenuItem::AddFolder));
    Bind(wxEVT_MENU, &ZendrelFrame::OnQuit, this, MenuId(MenuItem::Quit));
    Bind(wxEVT_MENU, &ZendrelFrame::OnAbout, this, MenuId(MenuItem::About));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { StopRun(); }, MenuId(MenuItem::Stop));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            m_optionsPanel->Reset();
            m_outputPanel->SetRules(OutputRules());
        },
        MenuId(MenuItem::ResetOptions));
    Bind(wxEVT_CLOSE_WINDOW, &ZendrelFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnCharHook, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnShortcutKey, this);
}

void ZendrelFrame::ShowArgs(CommandMode mode)
{
    // A control character in a value shows as \xHH, as in the rows.
    m_argsText->ChangeValue(DisplayFileName(commandArgs->GetArgs(mode)));
}

void ZendrelFrame::Warn(const wxString& text)
{
    wxLogWarning(wxS("%s"), text);
    m_statusBar->SetStatusText(text);
}

void ZendrelFrame::SetRunButtons(bool running, Operation operation)
{
    wxButton* runButton = RunButtonOf(operation);
    for (wxButton* button : m_buttons)
        if (button != runButton)
            button->Enable(!running);
    if (running) {
        m_runButton = runButton;
        m_runButtonLabel = runButton->GetLabel();
        runButton->SetLabel(_("&Stop"));
    } else if (m_runButton) {
        m_runButton->SetLabel(m_runButtonLabel);
        m_runButton = nullptr;
    }
    GetMenuBar()->Enable(MenuId(MenuItem::Stop), running);
    m_statusBar->ShowGauge(running);
}

wxButton* ZendrelFrame::RunButtonOf(Operation operation)
{
    const Control roles[] = {Control::Info, Control::Encode, Control::Decode}; // in the order of Operation
    return dynamic_cast<wxButton*>(FindWindow(ControlId(roles[static_cast<size_t>(operation)])));
}

void ZendrelFrame::ShowProgress()
{
    if (!m_batch || m_batch->IsDone())
        return;
    m_statusBar->SetStatusText(m_batch->ProgressText());
    m_statusBar->SetProgress(m_batch->Progress(), m_batch->FileCount());
}

void ZendrelFrame::RunOperation(Operation operation)
{
    // While an operation runs, the run's own button reads Stop and stops it.
    if (IsRunning()) {
        if (m_runButton && m_runButton == RunButtonOf(operation))
            StopRun();
        return;
    }
    // Encode and Decode show the options they run with; Info has none. A
    // value its tool does not take runs nothing, and is shown.
    if (operation != Operation::Info) {
        ShowArgs(ModeOf(operation));
        const wxString wrong = m_optionsPanel->CheckValues(ModeOf(operation));
        if (!wrong.empty()) {
            m_statusBar->SetStatusText(wrong);
            return;
        }
    }

    const std::vector<int> positions = m_filesPanel->SelectedFiles();
    if (positions.empty())
        return;
    m_filesPanel->StartRunRows();

    std::vector<BatchRun::File> files;
    for (int position : positions)
        files.push_back({fileList->GetPath(position), fileList->GetType(position)});

    BatchRun::Hooks hooks;
    hooks.locateTool = [](const wxString& key) { return verifyPath->Verify(key, ToolDialogs()); };
    hooks.toolKnown = [](const wxString& key) { return verifyPath->IsKnown(key); };
    // Rows and progress reach the window together, at most every
    // kShowEveryMs, however many files finished meanwhile.
    hooks.appendRows = [this, positions](size_t file, wxArrayString& rows) {
        if (m_batch)
            m_filesPanel->NoteRunRows(positions[file], rows.size(), m_batch->CommandOf(file));
        m_pendingRows.emplace_back();
        m_pendingRows.back().swap(rows);
        ShowLater();
    };
    hooks.changed = [this] { ShowLater(); };
    // The run is ended from the event loop, not inside its own call.
    hooks.finished = [this, operation] { CallAfter([this, operation] { OnRunFinished(operation); }); };
    m_batch = std::make_unique<BatchRun>(operation, *buildCommand, std::move(files),
                                         JobCount(iniHandler->GetValue(kJobsKey)), std::move(hooks));
    m_batch->SetOutputRules(m_outputPanel->Rules());
    m_runState = RunState::Running;
    SetRunButtons(true, operation);
    m_batch->Start();
    ShowPending();
}

void ZendrelFrame::ShowLater()
{
    if (m_showPending)
        return;
    m_showPending = true;
    // At most every kShowEveryMs: with thousands of short files, one list
    // update per file would redraw the list for each of them.
    const auto since = std::chrono::steady_clock::now() - m_lastShown;
    const int wait =
        kShowEveryMs - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    if (wait <= 0)
        CallAfter(&ZendrelFrame::ShowPending);
    else
        m_showTimer.StartOnce(wait);
}

void ZendrelFrame::ShowPending()
{
    m_showTimer.Stop();
    m_showPending = false;
    m_lastShown = std::chrono::steady_clock::now();
    if (!m_pendingRows.empty()) {
        // One append for all: each one costs the list a little.
        wxArrayString rows;
        if (m_pendingRows.size() == 1) {
            rows.swap(m_pendingRows.front());
        } else {
            size_t count = 0;
            for (const wxArrayString& fileRows : m_pendingRows)
                count += fileRows.size();
            rows.Alloc(count);
            for (const wxArrayString& fileRows : m_pendingRows)
                WX_APPEND_ARRAY(rows, fileRows);
        }
        m_pendingRows.clear();
        m_filesPanel->ShowRunRows(rows);
    }
    ShowProgress();
}

void ZendrelFrame::OnRunFinished(Operation operation)
{
    ShowPending();
    const wxString summary = m_batch->SummaryText();
    const double seconds = m_batch->Seconds();
    m_statusBar->SetStatusText(summary);
    m_batch.reset();
    const bool close = m_runState != RunState::Running;
    m_runState = RunState::Idle;
    SetRunButtons(false, operation);
    m_filesPanel->List()->SetFocus();
    // A long run ends unseen when the person works in another window.
    if (seconds >= kNotifyAfterSeconds && !IsActive())
        Notify(this, wxS("Zendrel"), summary);
    if (close)
        Close();
}

void ZendrelFrame::StopRun()
{
    if (m_batch)
        m_batch->Stop();
}

void ZendrelFrame::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && m_batch) {
        StopRun();
        return;
    }
    event.Skip();
}

void ZendrelFrame::OnShortcutKey(wxKeyEvent& event)
{
    // Delete and Ctrl+A keep their meaning in a text field.
    const bool inText = dynamic_cast<wxTextCtrl*>(FindFocus()) != nullptr;
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_CONTROL && key == 'O')
        m_filesPanel->AskForFiles();
    else if (modifiers == wxMOD_CONTROL && key == 'A' && !inText)
        m_filesPanel->SelectAll();
    else if (modifiers == wxMOD_NONE && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && !inText)
        m_filesPanel->RemoveSelected();
    else
        event.Skip();
}

void ZendrelFrame::AddPaths(const wxArrayString& paths)
{
    m_filesPanel->AddPaths(paths);
}

void ZendrelFrame::OnClose(wxCloseEvent& event)
{
    // The window outlives the run going on in it: it closes once the run is
    // over. Even a close that cannot be vetoed waits for that.
    switch (m_runState) {
    case RunState::Idle:
        event.Skip();
        return;
    case RunState::Running:
        m_runState = RunState::CloseAfterRun;
        m_batch->SkipRest();
        break;
    case RunState::CloseAfterRun:
    case RunState::Stopping:
        m_runState = RunState::Stopping;
        m_batch->Stop();
        break;
    }
    if (event.CanVeto())
        event.Veto();
}

void ZendrelFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void ZendrelFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(wxS("Zendrel v1.0.1  ") + _("Encodes, decodes and inspects audio files with the Opus tools and SoX."),
                 wxS("Zendrel"));
}
