/*
 * Builds the controls that say where outputs go and what happens when one exists, and converts
 * between them and OutputRules. The chosen folder is held in m_folder, apart from the selection in
 * m_where, so switching to "Beside each file" and back does not ask for it again. The person's
 * changes come in through OnWhereChosen or the button's handler, both of which may call
 * ChooseFolder, while SetRules sets the controls from outside. Each of these ends in
 * EnableFolderControls, which reads the selection and so has to run once that is settled.
 */
#include "ui/OutputPanel.h"

#include "base/FileNameBytes.h"
#include "files/AudioPaths.h"
#include "settings/IniHandler.h"
#include "ui/Accessible.h"
#include "ui/Controls.h"
#include "ui/FileDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

namespace
{
// The items of the two choices, in the order of their indices.
enum Where
{
    kBeside,
    kInFolder
};
enum Existing
{
    kSkip,
    kNumber
};
} // namespace

OutputPanel::OutputPanel(wxWindow* parent, std::function<void(const wxString&)> warn)
    : wxPanel(parent, ControlId(Control::OutputPanel), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              ControlName(Control::OutputPanel)),
      m_warn(std::move(warn))
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Output"));

    const wxString where[] = {_("Beside each file"), _("In this folder")};
    m_where = new wxChoice(this, ControlId(Control::OutputChoice), wxDefaultPosition, wxDefaultSize, 2, where, 0,
                           wxDefaultValidator, ControlName(Control::OutputChoice));
    // A new wxChoice has nothing selected, so GetSelection() would give wxNOT_FOUND until the
    // person picked an item.
    m_where->SetSelection(kBeside);
    SetAccessibleName(m_where, _("Output"));
    m_where->SetToolTip(_("Where the encoded and decoded files are written"));
    box->Add(m_where, 0, wxALL | wxEXPAND, 2);

    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_folderButton =
        new wxButton(this, ControlId(Control::OutputFolderButton), _("F&older") + wxS("\u2026"), wxDefaultPosition,
                     wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, ControlName(Control::OutputFolderButton));
    m_folderButton->SetToolTip(_("Choose the folder the outputs are written to"));
    folderRow->Add(m_folderButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // As narrow as the column leaves it: a long path is shortened in its
    // middle, and shown whole in the tooltip.
    m_folderText =
        new wxStaticText(this, ControlId(Control::OutputFolderText), wxString(), wxDefaultPosition, wxSize(20, -1),
                         wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE, ControlName(Control::OutputFolderText));
    folderRow->Add(m_folderText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    box->Add(folderRow, 0, wxEXPAND, 0);

    m_keepSubfolders =
        new wxCheckBox(this, ControlId(Control::KeepSubfoldersBox), _("Keep subfolders"), wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, ControlName(Control::KeepSubfoldersBox));
    m_keepSubfolders->SetToolTip(
        _("Rebuild the files' folders in the output folder, below the deepest folder they share"));
    box->Add(m_keepSubfolders, 0, wxALL, 2);

    auto* existsLabel = new wxStaticText(this, wxID_ANY, _("If the output exists"));
    box->Add(existsLabel, 0, wxLEFT | wxRIGHT | wxTOP, 2);
    const wxString existing[] = {_("Skip"), _("Number the new one")};
    m_ifExists = new wxChoice(this, ControlId(Control::IfExistsChoice), wxDefaultPosition, wxDefaultSize, 2, existing,
                              0, wxDefaultValidator, ControlName(Control::IfExistsChoice));
    m_ifExists->SetSelection(kSkip);
    m_ifExists->SetToolTip(_("Skip the file, or write \"name (1).opus\" with the first free number. An existing "
                             "file is never overwritten."));
    SetLabelledBy(m_ifExists, existsLabel);
    box->Add(m_ifExists, 0, wxALL | wxEXPAND, 2);

    SetSizer(box);
    box->Fit(this);
    box->SetSizeHints(this);

    m_where->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnWhereChosen(); });
    // Choosing a folder here also switches the choice to it; cancelling leaves the selection as it
    // was. SetSelection() sends no event, so OnWhereChosen does not run and the controls are
    // enabled here.
    m_folderButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (ChooseFolder())
            m_where->SetSelection(kInFolder);
        EnableFolderControls();
    });
    EnableFolderControls();
}

OutputRules OutputPanel::Rules() const
{
    OutputRules rules;
    // A folder chosen earlier is left out while "Beside each file" is selected: SetRules reads an
    // empty folder as that choice.
    if (m_where->GetSelection() == kInFolder && !m_folder.empty())
        rules.folder = m_folder;
    // Read even while the box is disabled, so the tick is kept when the rules go back through
    // SetRules.
    rules.keepSubfolders = m_keepSubfolders->IsChecked();
    rules.ifExists = m_ifExists->GetSelection() == kNumber ? IfExists::Number : IfExists::Skip;
    return rules;
}

void OutputPanel::SetRules(const OutputRules& rules)
{
    // Rules without a folder do not clear an earlier one: with "/music/out" held, the choice goes
    // to "Beside each file", and picking "In this folder" later uses "/music/out" without asking.
    if (!rules.folder.empty())
        m_folder = rules.folder;
    m_where->SetSelection(rules.folder.empty() ? kBeside : kInFolder);
    m_keepSubfolders->SetValue(rules.keepSubfolders);
    m_ifExists->SetSelection(rules.ifExists == IfExists::Number ? kNumber : kSkip);
    ShowFolder();
    EnableFolderControls();
}

// The selection has already moved when this runs, so a cancelled dialog has to put it back. With a
// folder already held, no dialog opens.
void OutputPanel::OnWhereChosen()
{
    // A folder is needed before the outputs can go there.
    if (m_where->GetSelection() == kInFolder && m_folder.empty() && !ChooseFolder())
        m_where->SetSelection(kBeside);
    EnableFolderControls();
}

// Leaves m_where to the callers, since they treat a cancelled dialog differently.
bool OutputPanel::ChooseFolder()
{
    FolderDialogRequest request;
    request.parent = this;
    request.message = _("Folder for the outputs");
    request.mayCreate = true;
    // Without a folder yet, the chooser opens where Add Folder does without
    // one remembered.
    request.defaultPath = m_folder.empty() ? UserMusicFolder() : m_folder;
    const FolderDialogAnswer answer = AskForFolder(request);
    // Returns before m_folder is touched, so cancelling keeps the earlier folder.
    if (!answer.confirmed || answer.path.empty())
        return false;
    m_folder = answer.path;
    ShowFolder();
    // The outputs go there all the same; only the next start does not know it.
    if (!IniHandler::CanHold(m_folder))
        m_warn(wxString::Format(_("The output folder \"%s\" is not remembered for the next start: its name holds a "
                                  "line break, which the settings file cannot keep."),
                                DisplayFileName(m_folder)));
    return true;
}

void OutputPanel::ShowFolder()
{
    const wxString shown = DisplayFileName(m_folder);
    // Ampersands are shown as they are, not as mnemonics.
    m_folderText->SetLabelText(shown);
    m_folderText->SetToolTip(shown);
    // With no folder held the text is blank, so its accessible name says that instead.
    SetAccessibleName(m_folderText, shown.empty() ? _("No folder chosen") : shown);
}

// The folder button is left out on purpose: it has to work while "Beside each file" is selected,
// as it can switch the choice itself.
void OutputPanel::EnableFolderControls()
{
    const bool inFolder = m_where->GetSelection() == kInFolder;
    m_folderText->Enable(inFolder);
    m_keepSubfolders->Enable(inFolder);
}
