#include "ui/Controls.h"

#include "ui/ZendrelFrame.h"

#include <wx/debug.h>

namespace
{
struct Entry
{
    Control control;
    const long* id; // the ids are only known at run time
    const char* name;
};

// Each role with its fixed id and window name.
const Entry kControls[] = {
    {Control::MainPanel, &ZendrelFrame::ID_PANEL1, "ID_PANEL1"},
    {Control::FilesPanel, &ZendrelFrame::ID_PANEL3, "ID_PANEL3"},
    {Control::FilesList, &ZendrelFrame::ID_LISTBOX1, "ID_LISTBOX1"},
    {Control::AddFiles, &ZendrelFrame::ID_BUTTON1, "ID_BUTTON1"},
    {Control::SelectAll, &ZendrelFrame::ID_BUTTON8, "ID_BUTTON8"},
    {Control::Info, &ZendrelFrame::ID_BUTTON2, "ID_BUTTON2"},
    {Control::Clear, &ZendrelFrame::ID_BUTTON3, "ID_BUTTON3"},
    {Control::Remove, &ZendrelFrame::ID_BUTTON4, "ID_BUTTON4"},
    {Control::RemoveAll, &ZendrelFrame::ID_BUTTON5, "ID_BUTTON5"},
    {Control::OptionsPanel, &ZendrelFrame::ID_PANEL4, "ID_PANEL4"},
    {Control::BitrateBox, &ZendrelFrame::ID_CHECKBOX1, "ID_CHECKBOX1"},
    {Control::BitrateText, &ZendrelFrame::ID_TEXTCTRL1, "ID_TEXTCTRL1"},
    {Control::EncodingBox, &ZendrelFrame::ID_CHECKBOX2, "ID_CHECKBOX2"},
    {Control::EncodingChoice, &ZendrelFrame::ID_CHOICE1, "ID_CHOICE1"},
    {Control::ComplexityBox, &ZendrelFrame::ID_CHECKBOX3, "ID_CHECKBOX3"},
    {Control::ComplexityChoice, &ZendrelFrame::ID_CHOICE2, "ID_CHOICE2"},
    {Control::FramesizeBox, &ZendrelFrame::ID_CHECKBOX4, "ID_CHECKBOX4"},
    {Control::FramesizeChoice, &ZendrelFrame::ID_CHOICE3, "ID_CHOICE3"},
    {Control::DownmixBox, &ZendrelFrame::ID_CHECKBOX5, "ID_CHECKBOX5"},
    {Control::DownmixChoice, &ZendrelFrame::ID_CHOICE4, "ID_CHOICE4"},
    {Control::ArtistBox, &ZendrelFrame::ID_CHECKBOX6, "ID_CHECKBOX6"},
    {Control::ArtistText, &ZendrelFrame::ID_TEXTCTRL3, "ID_TEXTCTRL3"},
    {Control::TitleBox, &ZendrelFrame::ID_CHECKBOX7, "ID_CHECKBOX7"},
    {Control::TitleText, &ZendrelFrame::ID_TEXTCTRL4, "ID_TEXTCTRL4"},
    {Control::ExtraBox, &ZendrelFrame::ID_CHECKBOX8, "ID_CHECKBOX8"},
    {Control::ExtraText, &ZendrelFrame::ID_TEXTCTRL5, "ID_TEXTCTRL5"},
    {Control::RateBox, &ZendrelFrame::ID_CHECKBOX9, "ID_CHECKBOX9"},
    {Control::RateText, &ZendrelFrame::ID_TEXTCTRL6, "ID_TEXTCTRL6"},
    {Control::GainBox, &ZendrelFrame::ID_CHECKBOX10, "ID_CHECKBOX10"},
    {Control::GainText, &ZendrelFrame::ID_TEXTCTRL7, "ID_TEXTCTRL7"},
    {Control::NoDitherBox, &ZendrelFrame::ID_CHECKBOX11, "ID_CHECKBOX11"},
    {Control::ForceWavBox, &ZendrelFrame::ID_CHECKBOX12, "ID_CHECKBOX12"},
    {Control::Encode, &ZendrelFrame::ID_BUTTON6, "ID_BUTTON6"},
    {Control::Decode, &ZendrelFrame::ID_BUTTON7, "ID_BUTTON7"},
    {Control::OutputPanel, &ZendrelFrame::ID_PANEL5, "ID_PANEL5"},
    {Control::OutputChoice, &ZendrelFrame::ID_CHOICE5, "ID_CHOICE5"},
    {Control::OutputFolderButton, &ZendrelFrame::ID_BUTTON9, "ID_BUTTON9"},
    {Control::OutputFolderText, &ZendrelFrame::ID_STATICTEXT1, "ID_STATICTEXT1"},
    {Control::KeepSubfoldersBox, &ZendrelFrame::ID_CHECKBOX13, "ID_CHECKBOX13"},
    {Control::IfExistsChoice, &ZendrelFrame::ID_CHOICE6, "ID_CHOICE6"},
    {Control::ArgsPanel, &ZendrelFrame::ID_PANEL2, "ID_PANEL2"},
    {Control::ArgsText, &ZendrelFrame::ID_TEXTCTRL2, "ID_TEXTCTRL2"},
    {Control::StatusBar, &ZendrelFrame::ID_STATUSBAR1, "ID_STATUSBAR1"},
};

const Entry& EntryOf(Control control)
{
    for (const Entry& entry : kControls)
        if (entry.control == control)
            return entry;
    wxFAIL_MSG("a control without an entry");
    return kControls[0];
}
} // namespace

long ControlId(Control control)
{
    return *EntryOf(control).id;
}

const char* ControlName(Control control)
{
    return EntryOf(control).name;
}

std::vector<Control> AllControls()
{
    // StatusBar is the last role.
    std::vector<Control> controls;
    for (int role = 0; role <= static_cast<int>(Control::StatusBar); ++role)
        controls.push_back(static_cast<Control>(role));
    return controls;
}
