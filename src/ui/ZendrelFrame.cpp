#include "ui/ZendrelFrame.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "command/BuildCommand.h"
#include "command/QuoteArg.h"
#include "command/VerifyPath.h"
#include "files/AudioPaths.h"
#include "files/FileList.h"
#include "files/InputFormat.h"
#include "run/BatchRun.h"
#include "run/Jobs.h"
#include "settings/IniHandler.h"
#include "ui/Accessible.h"
#include "ui/Controls.h"
#include "ui/FileDialog.h"
#include "ui/FileDropTarget.h"
#include "ui/NoFades.h"
#include "ui/Notification.h"
#include "ui/OptionsPanel.h"
#include "ui/OutputPanel.h"
#include "ui/RowList.h"
#include "ui/RowMenu.h"
#include "ui/Scrollbars.h"
#include "ui/StatusBar.h"
#include "ui/ToolDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

const long ZendrelFrame::ID_LISTBOX1 = wxNewId();
const long ZendrelFrame::ID_BUTTON1 = wxNewId();
const long ZendrelFrame::ID_BUTTON8 = wxNewId();
const long ZendrelFrame::ID_BUTTON2 = wxNewId();
const long ZendrelFrame::ID_BUTTON3 = wxNewId();
const long ZendrelFrame::ID_BUTTON4 = wxNewId();
const long ZendrelFrame::ID_BUTTON5 = wxNewId();
const long ZendrelFrame::ID_PANEL3 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX1 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL1 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX2 = wxNewId();
const long ZendrelFrame::ID_CHOICE1 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX3 = wxNewId();
const long ZendrelFrame::ID_CHOICE2 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX4 = wxNewId();
const long ZendrelFrame::ID_CHOICE3 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX5 = wxNewId();
const long ZendrelFrame::ID_CHOICE4 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX6 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL3 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX7 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL4 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX8 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL5 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX9 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL6 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX10 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL7 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX11 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX12 = wxNewId();
const long ZendrelFrame::ID_BUTTON6 = wxNewId();
const long ZendrelFrame::ID_BUTTON7 = wxNewId();
const long ZendrelFrame::ID_PANEL4 = wxNewId();
const long ZendrelFrame::ID_PANEL5 = wxNewId();
const long ZendrelFrame::ID_CHOICE5 = wxNewId();
const long ZendrelFrame::ID_BUTTON9 = wxNewId();
const long ZendrelFrame::ID_STATICTEXT1 = wxNewId();
const long ZendrelFrame::ID_CHECKBOX13 = wxNewId();
const long ZendrelFrame::ID_CHOICE6 = wxNewId();
const long ZendrelFrame::ID_PANEL1 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL2 = wxNewId();
const long ZendrelFrame::ID_PANEL2 = wxNewId();
const long ZendrelFrame::ID_MENU_ADD_FOLDER = wxNewId();
const long ZendrelFrame::ID_MENU_QUIT = wxNewId();
const long ZendrelFrame::ID_MENU_ABOUT = wxNewId();
const long ZendrelFrame::ID_MENU_STOP = wxNewId();
const long ZendrelFrame::ID_MENU_RESET_OPTIONS = wxNewId();
const long ZendrelFrame::ID_STATUSBAR1 = wxNewId();

namespace
{
// How often a run's new rows and progress are shown at most: each time, the
// list's visible rows are laid out and drawn again, on the processor the
// running tools need.
const int kShowEveryMs = 200;

// A run that lasted this long ends with a desktop notification when the
// window is not the active one.
const double kNotifyAfterSeconds = 10;

// The time within which a second click makes a double click.
int DoubleClickMs()
{
    const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return ms > 0 ? ms : 500;
}

wxPanel* NewPanel(wxWindow* parent, Control role)
{
    return new wxPanel(parent, ControlId(role), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, ControlName(role));
}

// The Add File(s) filters: every audio type a folder adds but Opus, then
// Opus, then any file; each in any letter case, as a folder adds them.
wxString AddFilesWildcard()
{
    wxString audio, shown;
    for (const wxArrayString* extensions : {&EncoderExtensions(), &DecodedExtensions()})
        for (const wxString& extension : *extensions) {
            audio << (audio.empty() ? "" : ";") << AnyCasePattern(extension);
            shown << (shown.empty() ? "" : " ") << "*." << extension;
        }
    // TRANSLATORS: %s is the list of patterns, "*.wav *.aif …".
    return wxString::Format(_("Audio ( %s )"), shown) + "|" + audio + "|" + _("Encoded OPUS ( *.opus )") + "|" +
           AnyCasePattern("opus") + "|" + _("Any ( *.*  * )") + "|*.*;*";
}

// The names as a status text lists them: "a, b, c".
wxString NameList(const wxArrayString& names)
{
    wxString list;
    for (const wxString& name : names)
        list << (list.empty() ? "" : ", ") << DisplayFileName(name);
    return list;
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
    mainSizer->Add(BuildFilesPanel(mainPanel), 1, wxALL | wxEXPAND, 5);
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

    BuildMenuAndStatusBar();
    frameSizer->Fit(this);
    frameSizer->SetSizeHints(this);
    FitScreen(mainPanel);

    m_showTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowPending(); });
    m_filesList->SetDropTarget(new FileDropTarget(this));
    // The list is the first stop of the keyboard; GTK would start at the
    // control nearest the top, which is an option's checkbox.
    m_filesList->SetFocus();
    BindEvents();
    iniHandler->Load(kIniFile);
    m_optionsPanel->Restore(*iniHandler);
    m_outputPanel->SetRules(OutputRules::FromSettings(*iniHandler));
}

ZendrelFrame::~ZendrelFrame()
{
    if (iniHandler) {
        m_optionsPanel->Remember(*iniHandler);
        m_outputPanel->Rules().Store(*iniHandler);
        iniHandler->Save(kIniFile);
    }
}

wxPanel* ZendrelFrame::BuildFilesPanel(wxWindow* parent)
{
    wxPanel* panel = NewPanel(parent, Control::FilesPanel);
    auto* filesSizer = new wxStaticBoxSizer(wxVERTICAL, panel, _("Files"));
    m_filesList = new RowList(panel, ControlId(Control::FilesList), panel->ConvertDialogToPixels(wxSize(300, 205)),
                              ControlName(Control::FilesList));
    SetAccessibleName(m_filesList, _("Files"));
    filesSizer->Add(m_filesList, 1, wxALL | wxEXPAND, 3);

    // The buttons go on a second line when the list is narrow.
    auto* buttonSizer = new wxWrapSizer(wxHORIZONTAL);
    const int border = panel->ConvertDialogToPixels(wxSize(4, 0)).GetWidth();
    // Alt + the marked letter presses a button; S is kept for Stop, F and H
    // open the menus, E and D are Encode and Decode. Each language marks
    // letters of its own, none twice in the window.
    const std::pair<Control, const char*> buttons[] = {
        {Control::AddFiles, wxTRANSLATE("&Add File(s)")},
        {Control::SelectAll, wxTRANSLATE("Select A&ll")},
        {Control::Info, wxTRANSLATE("&Info")},
        {Control::Clear, wxTRANSLATE("&Clear")},
        {Control::Remove, wxTRANSLATE("&Remove")},
        {Control::RemoveAll, wxTRANSLATE("Remo&ve All")},
    };
    for (const auto& [role, label] : buttons) {
        auto* button = new wxButton(panel, ControlId(role), wxGetTranslation(label), wxDefaultPosition, wxDefaultSize,
                                    0, wxDefaultValidator, ControlName(role));
        buttonSizer->Add(button, 0, wxALL, border);
        m_buttons.push_back(button);
    }
    filesSizer->Add(buttonSizer, 0, wxALL | wxEXPAND, 5);
    FinishPanel(panel, filesSizer);
    return panel;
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

void ZendrelFrame::FitScreen(wxWindow* mainPanel)
{
    // As fitted when the screen has room for it. On a smaller screen the
    // window takes the screen's work area, the list gives up its room first,
    // and what still does not fit scrolls.
    const wxSize fitted = GetSize();
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    m_filesList->SetMinSize(FromDIP(wxSize(160, 60)));
    m_filesList->GetParent()->SetMinSize(wxDefaultSize);
    mainPanel->SetMinSize(FromDIP(wxSize(120, 120)));
    const wxSize size(std::min(fitted.GetWidth(), area.GetWidth()), std::min(fitted.GetHeight(), area.GetHeight()));
    SetMinSize(size);
    SetSize(size);
    if (size != fitted)
        SetPosition(area.GetPosition() + (area.GetSize() - size) / 2);
    Layout();
}

void ZendrelFrame::BuildMenuAndStatusBar()
{
    auto* menuBar = new wxMenuBar();
    auto* fileMenu = new wxMenu();
    // The ellipsis (a dialog follows) and the keys are the same in every
    // language.
    fileMenu->Append(new wxMenuItem(fileMenu, ID_MENU_ADD_FOLDER, _("Add &Folder") + wxS("\u2026\tCtrl+Shift+O"),
                                    _("Add the audio files inside a folder"), wxITEM_NORMAL));
    // Escape stops a run wherever the keyboard focus is, or when no control
    // has it.
    fileMenu->Append(ID_MENU_STOP, _("&Stop") + wxS("\tEsc"), _("Stop the running operation"));
    fileMenu->Enable(ID_MENU_STOP, false);
    // Enabled while a run goes, as the options themselves are.
    fileMenu->Append(ID_MENU_RESET_OPTIONS, _("&Reset Options"), _("Bring every option back to its default"));
    fileMenu->AppendSeparator();
    fileMenu->Append(
        new wxMenuItem(fileMenu, ID_MENU_QUIT, _("&Quit") + wxS("\tAlt-F4"), _("Quit the application"), wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));
    auto* helpMenu = new wxMenu();
    helpMenu->Append(new wxMenuItem(helpMenu, ID_MENU_ABOUT, _("&About") + wxS("\tF1"),
                                    _("Show info about this application"), wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);

    m_statusBar = new StatusBar(this, ControlId(Control::StatusBar), ControlName(Control::StatusBar));
    // The text, and a gauge of the files finished while a run lasts.
    const int widths[] = {-1, m_statusBar->FromDIP(160)};
    const int styles[] = {wxSB_NORMAL, wxSB_NORMAL};
    m_statusBar->SetFieldsCount(2, widths);
    m_statusBar->SetStatusStyles(2, styles);
    SetStatusBar(m_statusBar);
    m_gauge = new wxGauge(m_statusBar, wxID_ANY, 1, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_gauge->Hide();
    m_statusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceGauge();
        event.Skip();
    });
}

void ZendrelFrame::PlaceGauge()
{
    wxRect field;
    if (m_gauge && m_statusBar->GetFieldRect(1, field))
        m_gauge->SetSize(field.Deflate(2));
}

void ZendrelFrame::BindEvents()
{
    const std::pair<Control, void (ZendrelFrame::*)(wxCommandEvent&)> fileButtons[] = {
        {Control::AddFiles, &ZendrelFrame::OnAddFilesClick},   {Control::SelectAll, &ZendrelFrame::OnSelectAllClick},
        {Control::Clear, &ZendrelFrame::OnClearClick},         {Control::Remove, &ZendrelFrame::OnRemoveClick},
        {Control::RemoveAll, &ZendrelFrame::OnRemoveAllClick},
    };
    for (const auto& [role, handler] : fileButtons)
        Bind(wxEVT_BUTTON, handler, this, ControlId(role));
    const std::pair<Control, Operation> runButtons[] = {
        {Control::Info, Operation::Info}, {Control::Encode, Operation::Encode}, {Control::Decode, Operation::Decode}};
    for (const auto& [role, operation] : runButtons) {
        const auto run = [this, operation = operation](wxCommandEvent& event) {
            // The second click of a double click would stop the run its
            // first click started, or run the files once more. The system
            // also counts a double click whose first press found the button
            // disabled: that one is a click of its own.
            const auto now = std::chrono::steady_clock::now();
            const bool second = m_secondClick && event.GetId() == m_lastRunClickId &&
                                now - m_lastRunClick < std::chrono::milliseconds(DoubleClickMs());
            m_secondClick = false;
            if (second)
                return;
            m_lastRunClickId = event.GetId();
            m_lastRunClick = now;
            RunOperation(operation);
        };
        Bind(wxEVT_BUTTON, run, ControlId(role));
        wxWindow* button = FindWindow(ControlId(role));
        button->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            m_secondClick = true;
            event.Skip();
        });
        // A second press released away from the button clicks nothing.
        button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (m_secondClick)
                CallAfter([this] { m_secondClick = false; });
            event.Skip();
        });
    }
    Bind(wxEVT_MENU, &ZendrelFrame::OnAddFolder, this, ID_MENU_ADD_FOLDER);
    Bind(wxEVT_MENU, &ZendrelFrame::OnQuit, this, ID_MENU_QUIT);
    Bind(wxEVT_MENU, &ZendrelFrame::OnAbout, this, ID_MENU_ABOUT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { StopRun(); }, ID_MENU_STOP);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            m_optionsPanel->Reset();
            m_outputPanel->SetRules(OutputRules());
        },
        ID_MENU_RESET_OPTIONS);
    // A right click on a row, or the Menu key.
    m_filesList->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU,
                      [this](wxDataViewEvent& event) { ShowRowMenu(event.GetPosition()); });
    m_filesList->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetPosition() == wxDefaultPosition)
            ShowRowMenu(wxDefaultPosition);
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, &ZendrelFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnCharHook, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnShortcutKey, this);
}

void ZendrelFrame::ShowArgs(CommandMode mode)
{
    // A control character in a value shows as \xHH, as in the rows.
    m_argsText->ChangeValue(DisplayFileName(commandArgs->GetArgs(mode)));
}

void ZendrelFrame::RefillList()
{
    // Each row shows its name readably; the list keeps the name itself.
    wxArrayString rows = fileList->GetAllPaths();
    for (wxString& row : rows)
        row = DisplayFileName(row);
    m_filesList->SetRows(rows);
    m_runCommands.clear();
    m_rowFiles.resize(rows.size());
    for (size_t i = 0; i < m_rowFiles.size(); ++i)
        m_rowFiles[i] = static_cast<int>(i);
}

std::vector<int> ZendrelFrame::SelectedFiles()
{
    const std::vector<size_t> selections = m_filesList->SelectedRows();
    if (selections.empty()) {
        m_statusBar->SetStatusText(_("No file selected: select rows first, or press Ctrl+A"));
        return {};
    }
    std::vector<bool> chosen(fileList->GetCount(), false);
    for (size_t row : selections) {
        if (row >= m_rowFiles.size())
            continue;
        const int file = m_rowFiles[row];
        if (file >= 0 && static_cast<size_t>(file) < chosen.size())
            chosen[static_cast<size_t>(file)] = true;
    }
    std::vector<int> files;
    for (size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i])
            files.push_back(static_cast<int>(i));
    return files;
}

void ZendrelFrame::OnAddFilesClick(wxCommandEvent&)
{
    if (IsRunning())
        return;
    FileDialogRequest request;
    request.parent = this;
    request.message = _("Choose some Music files");
    // Without a remembered folder the dialog would open in the working
    // folder, which is the settings folder when started from the menu.
    request.defaultDir = iniHandler->GetValue(kMusicDirKey);
    if (request.defaultDir.empty())
        request.defaultDir = UserMusicFolder();
    request.wildcard = AddFilesWildcard();
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;
    const FileDialogAnswer answer = AskForFiles(request);
    if (!answer.confirmed)
        return;
    // The files are listed all the same; only their folder is not kept.
    RememberMusicFolder(ChosenFolder(answer));
    // In the order the dialog shows them, which is the order of their names
    // as a folder adds its files, whatever order the toolkit gives them in.
    wxArrayString chosen = answer.paths;
    chosen.Sort();
    const size_t first = fileList->GetCount();
    for (const wxString& path : chosen)
        fileList->AddFile(path);
    RefillList();
    SelectFilesFrom(first);
}

void ZendrelFrame::SelectFilesFrom(size_t first)
{
    // The rows just added are the ones an Encode right after is for.
    m_filesList->SelectRowsFrom(first);
    m_filesList->ShowRow(first);
}

void ZendrelFrame::ShowRowMenu(wxPoint at)
{
    const long row = m_filesList->CurrentRow();
    if (row < 0 || static_cast<size_t>(row) >= m_rowFiles.size())
        return;
    const int file = m_rowFiles[static_cast<size_t>(row)];
    if (file < 0 || static_cast<size_t>(file) >= fileList->GetCount())
        return;
    RowSource source;
    source.file = fileList->GetPath(file);
    if (const auto ran = m_runCommands.find(file); ran != m_runCommands.end()) {
        source.output = ran->second.output;
        source.command = ran->second.ShellText();
    }
    if (at == wxDefaultPosition)
        at = m_filesList->RowPoint(static_cast<size_t>(row));
    const wxString said = ::ShowRowMenu(m_filesList, at, source);
    if (!said.empty())
        Warn(said);
}

void ZendrelFrame::Warn(const wxString& text)
{
    wxLogWarning(wxS("%s"), text);
    m_statusBar->SetStatusText(text);
}

void ZendrelFrame::RememberMusicFolder(const wxString& folder)
{
    if (!iniHandler->SetValue(kMusicDirKey, folder))
        Warn(wxString::Format(_("The folder \"%s\" is not remembered for the next Add File(s): its name holds a line "
                                "break, which the settings file cannot keep."),
                              DisplayFileName(folder)));
}

void ZendrelFrame::OnAddFolder(wxCommandEvent&)
{
    if (IsRunning())
        return;
    FolderDialogRequest request;
    request.parent = this;
    request.message = _("Choose a folder of Music files");
    request.defaultPath = iniHandler->GetValue(kMusicDirKey);
    if (request.defaultPath.empty())
        request.defaultPath = UserMusicFolder();
    const FolderDialogAnswer answer = AskForFolder(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    if (IniHandler::CanHold(answer.path)) {
        RememberMusicFolder(answer.path);
        AddPaths(wxArrayString(1, &answer.path));
        return;
    }
    // The status bar shows both what the adding says ("No audio files in")
    // and why the folder is not remembered.
    m_statusBar->SetStatusText(wxString());
    AddPaths(wxArrayString(1, &answer.path));
    const wxString said = m_statusBar->GetStatusText();
    RememberMusicFolder(answer.path);
    if (!said.empty())
        m_statusBar->SetStatusText(said + wxS("  ") + m_statusBar->GetStatusText());
}

void ZendrelFrame::AddPaths(const wxArrayString& paths)
{
    if (IsRunning())
        return;
    const ExpandedPaths expanded = ExpandPaths(paths);
    const size_t first = fileList->GetCount();
    for (const wxString& file : expanded.files)
        fileList->AddFile(file);
    RefillList();
    SelectFilesFrom(first);
    if (!expanded.withoutAudio.empty())
        m_statusBar->SetStatusText(wxString::Format(_("No audio files in %s"), NameList(expanded.withoutAudio)));
    if (!expanded.unreadable.empty())
        m_statusBar->SetStatusText(
            wxString::Format(_("Folders that cannot be read: %s"), NameList(expanded.unreadable)));
    if (expanded.missing.empty())
        return;
    // One message for all of them; a long list is cut short.
    const size_t kShown = 10;
    wxString message = _("These files do not exist and were not added:");
    for (size_t i = 0; i < expanded.missing.size() && i < kShown; ++i)
        message << "\n" << expanded.missing[i];
    if (expanded.missing.size() > kShown)
        message << "\n"
                << wxString::Format(wxPLURAL("and %zu more", "and %zu more", expanded.missing.size() - kShown),
                                    expanded.missing.size() - kShown);
    wxMessageBox(message, wxS("Zendrel"), wxOK | wxICON_WARNING, this);
}

void ZendrelFrame::OnSelectAllClick(wxCommandEvent&)
{
    if (!IsRunning())
        m_filesList->SelectAllRows();
}

void ZendrelFrame::OnClearClick(wxCommandEvent&)
{
    if (!IsRunning())
        RefillList();
}

void ZendrelFrame::OnRemoveClick(wxCommandEvent&)
{
    if (IsRunning())
        return;
    // With nothing selected the file rows still come back.
    const std::vector<int> files = SelectedFiles();
    wxArrayInt positions;
    for (int file : files)
        positions.Add(file);
    fileList->RemoveFiles(positions);
    RefillList();
}

void ZendrelFrame::OnRemoveAllClick(wxCommandEvent&)
{
    if (IsRunning())
        return;
    fileList->Clear();
    RefillList();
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
    GetMenuBar()->Enable(ID_MENU_STOP, running);
    m_gauge->Show(running);
    if (running)
        PlaceGauge();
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
    // Within each file too, as its tool tells how far it is.
    constexpr int kStepsPerFile = 100;
    m_gauge->SetRange(static_cast<int>(std::max<size_t>(1, m_batch->FileCount())) * kStepsPerFile);
    m_gauge->SetValue(static_cast<int>(m_batch->Progress() * kStepsPerFile));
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

    const std::vector<int> positions = SelectedFiles();
    if (positions.empty())
        return;
    m_filesList->ClearRows();
    m_rowFiles.clear();
    m_runCommands.clear();
    m_filesList->FollowEnd();

    std::vector<BatchRun::File> files;
    for (int position : positions)
        files.push_back({fileList->GetPath(position), fileList->GetType(position)});

    BatchRun::Hooks hooks;
    hooks.locateTool = [](const wxString& key) { return verifyPath->Verify(key, ToolDialogs()); };
    hooks.toolKnown = [](const wxString& key) { return verifyPath->IsKnown(key); };
    // Rows and progress reach the window together, at most every
    // kShowEveryMs, however many files finished meanwhile.
    hooks.appendRows = [this, positions](size_t file, wxArrayString& rows) {
        m_rowFiles.insert(m_rowFiles.end(), rows.size(), positions[file]);
        if (m_batch)
            m_runCommands.try_emplace(positions[file], m_batch->CommandOf(file));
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
        m_filesList->AppendRows(rows);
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
    m_filesList->SetFocus();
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
    wxCommandEvent command;
    if (modifiers == wxMOD_CONTROL && key == 'O')
        OnAddFilesClick(command);
    else if (modifiers == wxMOD_CONTROL && key == 'A' && !inText)
        OnSelectAllClick(command);
    else if (modifiers == wxMOD_NONE && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && !inText)
        OnRemoveClick(command);
    else
        event.Skip();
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
