/*
 * Maps the roles of controls and menu items to window ids, and those of controls also to window
 * names. Control lookups go through EntryOf, which searches kControls, so a row's position there
 * decides which id it gets. Menu items have no table: their enum value is the index. The ids are
 * made on first use and kept in static vectors.
 */
#include "ui/Controls.h"

#include <iterator>
#include <vector>
#include <wx/debug.h>
#include <wx/utils.h>

namespace
{
struct Entry
{
    Control control;
    const char* name;
};

// Each role with its fixed id and window name.
const Entry kControls[] = {
    {Control::MainPanel, "ID_PANEL1"},
    {Control::FilesPanel, "ID_PANEL3"},
    {Control::FilesList, "ID_LISTBOX1"},
    {Control::AddFiles, "ID_BUTTON1"},
    {Control::SelectAll, "ID_BUTTON8"},
    {Control::Info, "ID_BUTTON2"},
    {Control::Clear, "ID_BUTTON3"},
    {Control::Remove, "ID_BUTTON4"},
    {Control::RemoveAll, "ID_BUTTON5"},
    {Control::OptionsPanel, "ID_PANEL4"},
    {Control::BitrateBox, "ID_CHECKBOX1"},
    {Control::BitrateText, "ID_TEXTCTRL1"},
    {Control::EncodingBox, "ID_CHECKBOX2"},
    {Control::EncodingChoice, "ID_CHOICE1"},
    {Control::ComplexityBox, "ID_CHECKBOX3"},
    {Control::ComplexityChoice, "ID_CHOICE2"},
    {Control::FramesizeBox, "ID_CHECKBOX4"},
    {Control::FramesizeChoice, "ID_CHOICE3"},
    {Control::DownmixBox, "ID_CHECKBOX5"},
    {Control::DownmixChoice, "ID_CHOICE4"},
    {Control::ArtistBox, "ID_CHECKBOX6"},
    {Control::ArtistText, "ID_TEXTCTRL3"},
    {Control::TitleBox, "ID_CHECKBOX7"},
    {Control::TitleText, "ID_TEXTCTRL4"},
    {Control::ExtraBox, "ID_CHECKBOX8"},
    {Control::ExtraText, "ID_TEXTCTRL5"},
    {Control::RateBox, "ID_CHECKBOX9"},
    {Control::RateText, "ID_TEXTCTRL6"},
    {Control::GainBox, "ID_CHECKBOX10"},
    {Control::GainText, "ID_TEXTCTRL7"},
    {Control::NoDitherBox, "ID_CHECKBOX11"},
    {Control::ForceWavBox, "ID_CHECKBOX12"},
    {Control::Encode, "ID_BUTTON6"},
    {Control::Decode, "ID_BUTTON7"},
    {Control::OutputPanel, "ID_PANEL5"},
    {Control::OutputChoice, "ID_CHOICE5"},
    {Control::OutputFolderButton, "ID_BUTTON9"},
    {Control::OutputFolderText, "ID_STATICTEXT1"},
    {Control::KeepSubfoldersBox, "ID_CHECKBOX13"},
    {Control::IfExistsChoice, "ID_CHOICE6"},
    {Control::ArgsPanel, "ID_PANEL2"},
    {Control::ArgsText, "ID_TEXTCTRL2"},
    {Control::StatusBar, "ID_STATUSBAR1"},
};

// Returns a reference into kControls itself, not a copy, because ControlId subtracts the table's
// address from it to get the row.
const Entry& EntryOf(Control control)
{
    for (const Entry& entry : kControls)
        if (entry.control == control)
            return entry;
    // A role without a row asserts in debug builds, then shares the first row's id and name.
    wxFAIL_MSG("a control without an entry");
    return kControls[0];
}
} // namespace

// An id of its own for each control and menu item, the same for the
// program's whole life.
long ControlId(Control control)
{
    static const std::vector<long> ids = [] {
        std::vector<long> made;
        for (size_t i = 0; i < std::size(kControls); ++i)
            made.push_back(wxNewId());
        return made;
    }();
    // The index is the table row, not the enum value: FilesList stands in the third row, so it
    // gets ids[2] wherever the enum lists it.
    return ids.at(static_cast<size_t>(&EntryOf(control) - kControls));
}

long MenuId(MenuItem item)
{
    static const std::vector<long> ids = [] {
        std::vector<long> made;
        // ResetOptions has to stay the last item, with values running from 0 without gaps; an item
        // after it would have no id, and at() would throw.
        for (int i = 0; i <= static_cast<int>(MenuItem::ResetOptions); ++i)
            made.push_back(wxNewId());
        return made;
    }();
    return ids.at(static_cast<size_t>(item));
}

const char* ControlName(Control control)
{
    return EntryOf(control).name;
}

std::vector<Control> AllControls()
{
    // StatusBar is the last role.
    std::vector<Control> controls;
    // Counts through the enum values, so the result follows the enum's order rather than the
    // table's, and a gap in the values would yield a role that does not exist.
    for (int role = 0; role <= static_cast<int>(Control::StatusBar); ++role)
        controls.push_back(static_cast<Control>(role));
    return controls;
}
