#include "ui/FilesPanel.h"

#include "base/FileNameBytes.h"
#include "base/SettingsKeys.h"
#include "files/AudioPaths.h"
#include "files/FileList.h"
#include "files/InputFormat.h"
#include "settings/IniHandler.h"
#include "ui/Accessible.h"
#include "ui/Controls.h"
#include "ui/FileDialog.h"
#include "ui/RowList.h"
#include "ui/RowMenu.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

namespace
{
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

// Where the file and folder choosers open: the folder remembered, else the
// user's Music folder. Without either they would open in the working folder,
// which is the settings folder when started from the menu.
wxString StartFolder()
{
    const wxString remembered = iniHandler->GetValue(kMusicDirKey);
    return remembered.empty() ? UserMusicFolder() : remembered;
}

// The names as a status text lists them: "a, b, c".
wxString NameList(const wxArrayString& names)
{
    wxString list;
    for (const wxString& name : names)
        list << (list.empty() ? "" : ", ") << DisplayFileName(name);
    return list;
}
} // namespace

FilesPanel::FilesPanel(wxWindow* parent, Hooks hooks)
    : wxPanel(parent, ControlId(Control::FilesPanel), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              ControlName(Control::FilesPanel)),
      m_hooks(std::move(hooks))
{
    auto* filesSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Files"));
    m_list = new RowList(this, ControlId(Control::FilesList), ConvertDialogToPixels(wxSize(300, 205)),
                         ControlName(Control::FilesList));
    SetAccessibleName(m_list, _("Files"));
    filesSizer->Add(m_list, 1, wxALL | wxEXPAND, 3);

    // The buttons go on a second line when the list is narrow.
    auto* buttonSizer = new wxWrapSizer(wxHORIZONTAL);
    const int border = ConvertDialogToPixels(wxSize(4, 0)).GetWidth();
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
    int oneLine = 0;
    for (const auto& [role, label] : buttons) {
        auto* button = new wxButton(this, ControlId(role), wxGetTranslation(label), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, ControlName(role));
        buttonSizer->Add(button, 0, wxALL, border);
        m_buttons.push_back(button);
        oneLine += button->GetBestSize().GetWidth() + 2 * border;
    }
    // On one line while the window has room for it (AllowShrinking).
    buttonSizer->SetMinSize(wxSize(oneLine, -1));
    m_buttonSizer = buttonSizer;
    filesSizer->Add(buttonSizer, 0, wxALL | wxEXPAND, 5);
    SetSizer(filesSizer);
    filesSizer->Fit(this);
    filesSizer->SetSizeHints(this);

    const std::pair<Control, std::function<void()>> actions[] = {
        {Control::AddFiles, [this] { AskForFiles(); }},
        {Control::SelectAll, [this] { SelectAll(); }},
        {Control::Clear, [this] { Refill(); }},
        {Control::Remove, [this] { RemoveSelected(); }},
        {Control::RemoveAll,
         [this] {
             fileList->Clear();
             Refill();
         }},
    };
    for (const auto& [role, action] : actions)
        Bind(
            wxEVT_BUTTON,
            [this, action = action](wxCommandEvent&) {
                if (!m_hooks.running())
                    action();
            },
            ControlId(role));
    // A right click on a row, or the Menu key.
    m_list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU,
                 [this](wxDataViewEvent& event) { ShowRowMenu(event.GetPosition()); });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetPosition() == wxDefaultPosition)
            ShowRowMenu(wxDefaultPosition);
        else
            event.Skip();
    });
}

void FilesPanel::AllowShrinking()
{
    m_buttonSizer->SetMinSize(wxDefaultSize);
    m_list->SetMinSize(FromDIP(wxSize(160, 60)));
    SetMinSize(wxDefaultSize);
}

void FilesPanel::Refill()
{
    // Each row shows its name readably; the list keeps the name itself.
    wxArrayString rows = fileList->GetAllPaths();
    for (wxString& row : rows)
        row = DisplayFileName(row);
    m_list->SetRows(rows);
    m_runCommands.clear();
    m_rowFiles.resize(rows.size());
    for (size_t i = 0; i < m_rowFiles.size(); ++i)
        m_rowFiles[i] = static_cast<int>(i);
}

std::vector<int> FilesPanel::SelectedFiles()
{
    const std::vector<size_t> selections = m_list->SelectedRows();
    if (selections.empty()) {
        m_hooks.say(_("No file selected: select rows first, or press Ctrl+A"));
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

void FilesPanel::AskForFiles()
{
    if (m_hooks.running())
        return;
    FileDialogRequest request;
    request.parent = wxGetTopLevelParent(this);
    request.message = _("Choose some Music files");
    request.defaultDir = StartFolder();
    request.wildcard = AddFilesWildcard();
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;
    const FileDialogAnswer answer = ::AskForFiles(request);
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
    Refill();
    SelectFilesFrom(first);
}

void FilesPanel::SelectFilesFrom(size_t first)
{
    // The rows just added are the ones an Encode right after is for.
    m_list->SelectRowsFrom(first);
    m_list->ShowRow(first);
}

void FilesPanel::ShowRowMenu(wxPoint at)
{
    const long row = m_list->CurrentRow();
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
        at = m_list->RowPoint(static_cast<size_t>(row));
    const wxString said = ::ShowRowMenu(m_list, at, source);
    if (!said.empty())
        m_hooks.warn(said);
}

void FilesPanel::RememberMusicFolder(const wxString& folder)
{
    if (!iniHandler->SetValue(kMusicDirKey, folder))
        m_hooks.warn(wxString::Format(_("The folder \"%s\" is not remembered for the next Add File(s): its name holds "
                                        "a line break, which the settings file cannot keep."),
                                      DisplayFileName(folder)));
}

void FilesPanel::AskForFolder()
{
    if (m_hooks.running())
        return;
    FolderDialogRequest request;
    request.parent = wxGetTopLevelParent(this);
    request.message = _("Choose a folder of Music files");
    request.defaultPath = StartFolder();
    const FolderDialogAnswer answer = ::AskForFolder(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    if (IniHandler::CanHold(answer.path)) {
        RememberMusicFolder(answer.path);
        AddPaths(wxArrayString(1, &answer.path));
        return;
    }
    // The status bar shows both what the adding says ("No audio files in")
    // and why the folder is not remembered.
    m_hooks.say(wxString());
    AddPaths(wxArrayString(1, &answer.path));
    const wxString said = m_hooks.status();
    RememberMusicFolder(answer.path);
    if (!said.empty())
        m_hooks.say(said + wxS("  ") + m_hooks.status());
}

void FilesPanel::AddPaths(const wxArrayString& paths)
{
    if (m_hooks.running())
        return;
    const ExpandedPaths expanded = ExpandPaths(paths);
    const size_t first = fileList->GetCount();
    for (const wxString& file : expanded.files)
        fileList->AddFile(file);
    Refill();
    SelectFilesFrom(first);
    if (!expanded.withoutAudio.empty())
        m_hooks.say(wxString::Format(_("No audio files in %s"), NameList(expanded.withoutAudio)));
    if (!expanded.unreadable.empty())
        m_hooks.say(wxString::Format(_("Folders that cannot be read: %s"), NameList(expanded.unreadable)));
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
    wxMessageBox(message, wxS("Zendrel"), wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
}

void FilesPanel::SelectAll()
{
    if (!m_hooks.running())
        m_list->SelectAllRows();
}

void FilesPanel::RemoveSelected()
{
    if (m_hooks.running())
        return;
    // With nothing selected the file rows still come back.
    const std::vector<int> files = SelectedFiles();
    wxArrayInt positions;
    for (int file : files)
        positions.Add(file);
    fileList->RemoveFiles(positions);
    Refill();
}

void FilesPanel::StartRunRows()
{
    m_list->ClearRows();
    m_rowFiles.clear();
    m_runCommands.clear();
    m_list->FollowEnd();
}

void FilesPanel::NoteRunRows(int file, size_t count, const ToolCommand& command)
{
    m_rowFiles.insert(m_rowFiles.end(), count, file);
    m_runCommands.try_emplace(file, command);
}

void FilesPanel::ShowRunRows(wxArrayString& rows)
{
    m_list->AppendRows(rows);
}
