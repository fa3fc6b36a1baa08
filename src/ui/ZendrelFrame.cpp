#include "ui/ZendrelFrame.h"

#include "app/Constants.h"
#include "app/Services.h"
#include "command/BuildCommand.h"
#include "command/QuoteArg.h"
#include "files/AudioPaths.h"
#include "files/FileList.h"
#include "files/FileNameBytes.h"
#include "run/BatchRun.h"
#include "run/Jobs.h"
#include "settings/IniHandler.h"
#include "settings/VerifyPath.h"
#include "ui/FileDialog.h"
#include "ui/FileDropTarget.h"
#include "ui/ListBoxRows.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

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
const long ZendrelFrame::ID_PANEL1 = wxNewId();
const long ZendrelFrame::ID_TEXTCTRL2 = wxNewId();
const long ZendrelFrame::ID_PANEL2 = wxNewId();
const long ZendrelFrame::ID_MENU_QUIT = wxNewId();
const long ZendrelFrame::ID_MENU_ABOUT = wxNewId();
const long ZendrelFrame::ID_STATUSBAR1 = wxNewId();

namespace
{
const wxSize kCompanionSize(100, 22);

wxString IdName(long id)
{
    // Every control's window name is its id's name; the ids are only known
    // at run time, so the names come from this table.
    static const std::pair<const long*, const char*> names[] = {
        {&ZendrelFrame::ID_LISTBOX1, "ID_LISTBOX1"},     {&ZendrelFrame::ID_BUTTON1, "ID_BUTTON1"},
        {&ZendrelFrame::ID_BUTTON8, "ID_BUTTON8"},       {&ZendrelFrame::ID_BUTTON2, "ID_BUTTON2"},
        {&ZendrelFrame::ID_BUTTON3, "ID_BUTTON3"},       {&ZendrelFrame::ID_BUTTON4, "ID_BUTTON4"},
        {&ZendrelFrame::ID_BUTTON5, "ID_BUTTON5"},       {&ZendrelFrame::ID_PANEL3, "ID_PANEL3"},
        {&ZendrelFrame::ID_CHECKBOX1, "ID_CHECKBOX1"},   {&ZendrelFrame::ID_TEXTCTRL1, "ID_TEXTCTRL1"},
        {&ZendrelFrame::ID_CHECKBOX2, "ID_CHECKBOX2"},   {&ZendrelFrame::ID_CHOICE1, "ID_CHOICE1"},
        {&ZendrelFrame::ID_CHECKBOX3, "ID_CHECKBOX3"},   {&ZendrelFrame::ID_CHOICE2, "ID_CHOICE2"},
        {&ZendrelFrame::ID_CHECKBOX4, "ID_CHECKBOX4"},   {&ZendrelFrame::ID_CHOICE3, "ID_CHOICE3"},
        {&ZendrelFrame::ID_CHECKBOX5, "ID_CHECKBOX5"},   {&ZendrelFrame::ID_CHOICE4, "ID_CHOICE4"},
        {&ZendrelFrame::ID_CHECKBOX6, "ID_CHECKBOX6"},   {&ZendrelFrame::ID_TEXTCTRL3, "ID_TEXTCTRL3"},
        {&ZendrelFrame::ID_CHECKBOX7, "ID_CHECKBOX7"},   {&ZendrelFrame::ID_TEXTCTRL4, "ID_TEXTCTRL4"},
        {&ZendrelFrame::ID_CHECKBOX8, "ID_CHECKBOX8"},   {&ZendrelFrame::ID_TEXTCTRL5, "ID_TEXTCTRL5"},
        {&ZendrelFrame::ID_CHECKBOX9, "ID_CHECKBOX9"},   {&ZendrelFrame::ID_TEXTCTRL6, "ID_TEXTCTRL6"},
        {&ZendrelFrame::ID_CHECKBOX10, "ID_CHECKBOX10"}, {&ZendrelFrame::ID_TEXTCTRL7, "ID_TEXTCTRL7"},
        {&ZendrelFrame::ID_CHECKBOX11, "ID_CHECKBOX11"}, {&ZendrelFrame::ID_CHECKBOX12, "ID_CHECKBOX12"},
        {&ZendrelFrame::ID_BUTTON6, "ID_BUTTON6"},       {&ZendrelFrame::ID_BUTTON7, "ID_BUTTON7"},
        {&ZendrelFrame::ID_PANEL4, "ID_PANEL4"},         {&ZendrelFrame::ID_PANEL1, "ID_PANEL1"},
        {&ZendrelFrame::ID_TEXTCTRL2, "ID_TEXTCTRL2"},   {&ZendrelFrame::ID_PANEL2, "ID_PANEL2"},
        {&ZendrelFrame::ID_STATUSBAR1, "ID_STATUSBAR1"},
    };
    for (const auto& [idPtr, name] : names)
        if (*idPtr == id)
            return name;
    return wxString();
}

wxTextCtrl* NewCompanionText(wxWindow* parent, long id, const wxString& value, const wxString& tooltip)
{
    auto* text = new wxTextCtrl(parent, id, value, wxDefaultPosition, kCompanionSize, 0, wxDefaultValidator,
                                IdName(id));
    text->Disable();
    if (!tooltip.empty())
        text->SetToolTip(tooltip);
    return text;
}

wxChoice* NewCompanionChoice(wxWindow* parent, long id, const wxArrayString& items, int selected,
                             const wxString& tooltip)
{
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, kCompanionSize, 0, nullptr, 0, wxDefaultValidator,
                                IdName(id));
    for (size_t i = 0; i < items.size(); ++i) {
        choice->Append(wxGetTranslation(items[i]));
        if (static_cast<int>(i) == selected)
            choice->SetSelection(selected);
    }
    // Some ports draw a choice taller than the common size; it keeps the
    // common width and gets the height its text needs.
    const int height = choice->GetBestSize().GetHeight();
    if (height > kCompanionSize.GetHeight())
        choice->SetMinSize(wxSize(kCompanionSize.GetWidth(), height));
    choice->Disable();
    if (!tooltip.empty())
        choice->SetToolTip(tooltip);
    return choice;
}

wxArrayString Items(std::initializer_list<const char*> texts)
{
    wxArrayString items;
    for (const char* text : texts)
        items.Add(text);
    return items;
}

// Panels take their sizer once their content is complete.
void FinishPanel(wxPanel* panel, wxSizer* sizer)
{
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    sizer->SetSizeHints(panel);
}

const int kCompanionFlags = wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
const int kCheckBoxFlags = wxALL | wxALIGN_CENTER_VERTICAL;
} // namespace

ZendrelFrame::ZendrelFrame(wxWindow* parent, wxWindowID)
{
    Create(parent, wxID_ANY, _(" Zendrel"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
           wxS("wxID_ANY"));
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, IdName(ID_PANEL1));
    auto* panel1Sizer = new wxBoxSizer(wxHORIZONTAL);

    BuildFilesPanel();
    panel1Sizer->Add(Panel3, 1, wxALL | wxEXPAND, 5);
    BuildOptionsPanel();
    panel1Sizer->Add(Panel4, 0, wxTOP | wxBOTTOM | wxRIGHT, 5);
    FinishPanel(Panel1, panel1Sizer);
    frameSizer->Add(Panel1, 1, wxALL | wxEXPAND, 0);

    BuildArgsPanel();
    frameSizer->Add(Panel2, 0, wxALL | wxEXPAND, 0);
    SetSizer(frameSizer);

    BuildMenuAndStatusBar();
    frameSizer->Fit(this);
    frameSizer->SetSizeHints(this);

    ListBox1->SetDropTarget(new FileDropTarget(this));
    BindEvents();
    iniHandler->Load(kIniFile);
}

ZendrelFrame::~ZendrelFrame()
{
    if (iniHandler)
        iniHandler->Save(kIniFile);
    DestroyServices();
}

void ZendrelFrame::BuildFilesPanel()
{
    Panel3 = new wxPanel(Panel1, ID_PANEL3, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, IdName(ID_PANEL3));
    auto* filesSizer = new wxStaticBoxSizer(wxVERTICAL, Panel3, _("Files"));
    ListBox1 = new wxListBox(Panel3, ID_LISTBOX1, wxDefaultPosition, Panel3->ConvertDialogToPixels(wxSize(300, 205)),
                             0, nullptr, wxLB_EXTENDED | wxLB_NEEDED_SB | wxLB_HSCROLL, wxDefaultValidator,
                             IdName(ID_LISTBOX1));
    filesSizer->Add(ListBox1, 1, wxALL | wxEXPAND, 3);

    auto* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    const int border = Panel3->ConvertDialogToPixels(wxSize(4, 0)).GetWidth();
    const std::pair<wxButton**, std::pair<long, const char*>> buttons[] = {
        {&Button1, {ID_BUTTON1, "Add File(s)"}}, {&Button8, {ID_BUTTON8, "Select All"}},
        {&Button2, {ID_BUTTON2, "Info"}},        {&Button3, {ID_BUTTON3, "Clear"}},
        {&Button4, {ID_BUTTON4, "Remove"}},      {&Button5, {ID_BUTTON5, "Remove All"}},
    };
    for (const auto& [member, idAndLabel] : buttons) {
        *member = new wxButton(Panel3, idAndLabel.first, wxGetTranslation(idAndLabel.second), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, IdName(idAndLabel.first));
        buttonSizer->Add(*member, 0, wxALL | wxALIGN_CENTER, border);
    }
    filesSizer->Add(buttonSizer, 0, wxALL | wxALIGN_CENTER, 5);
    FinishPanel(Panel3, filesSizer);
}

wxCheckBox* ZendrelFrame::AddCheckBox(wxSizer* grid, wxWindowID id, const wxString& label, const wxString& tooltip,
                                      int flags, int border)
{
    auto* box = new wxCheckBox(Panel4, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, IdName(id));
    box->SetValue(false);
    if (!tooltip.empty())
        box->SetToolTip(tooltip);
    grid->Add(box, 1, flags, border);
    return box;
}

void ZendrelFrame::BuildOptionsPanel()
{
    Panel4 = new wxPanel(Panel1, ID_PANEL4, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, IdName(ID_PANEL4));
    auto* panel4Sizer = new wxBoxSizer(wxVERTICAL);

    auto* encodingSizer = new wxStaticBoxSizer(wxVERTICAL, Panel4, _("Encoding Options"));
    auto* encodingGrid = new wxFlexGridSizer(0, 2, 0, 17);
    CheckBox1 = AddCheckBox(encodingGrid, ID_CHECKBOX1, _("Bitrate"),
                            _("Default for >=44.1kHz input is 64kbps per mono stream, 96kbps per coupled pair."),
                            kCheckBoxFlags, 3);
    TextCtrl1 = NewCompanionText(Panel4, ID_TEXTCTRL1, _("96"), wxString());
    TextCtrl1->SetMaxLength(6);
    TextCtrl1->SetToolTip(_("Encoding bitrate in kbit/sec (6-256 per channel)"));
    encodingGrid->Add(TextCtrl1, 1, kCompanionFlags, 1);

    CheckBox2 = AddCheckBox(encodingGrid, ID_CHECKBOX2, _("Encoding"), _("VBR ( variable bitrate ) is the default"),
                            wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    Choice1 = NewCompanionChoice(Panel4, ID_CHOICE1, Items({"vbr", "cvbr", "hcbr"}), 0,
                                 _("Variable Bit Rate\nConstrained Variable Bit Rate\nHard Constant Bit Rate"));
    encodingGrid->Add(Choice1, 1, kCompanionFlags, 1);

    CheckBox3 = AddCheckBox(encodingGrid, ID_CHECKBOX3, _("Complexity"),
                            _("Encoding computational complexity (0-10, default: 10)."), kCheckBoxFlags, 3);
    Choice2 = NewCompanionChoice(Panel4, ID_CHOICE2, Items({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}),
                                 10,
                                 _("Zero gives the fastest encodes but lower quality, while 10 gives the highest "
                                   "quality but slower encoding."));
    encodingGrid->Add(Choice2, 1, kCompanionFlags, 1);

    CheckBox4 = AddCheckBox(encodingGrid, ID_CHECKBOX4, _("Framesize"),
                            _("Maximum frame size in milliseconds\ndefault: 20"), kCheckBoxFlags, 3);
    Choice3 = NewCompanionChoice(Panel4, ID_CHOICE3, Items({"2.5", "5", "10", "20", "40", "60"}), 3,
                                 _("Smaller framesizes achieve lower latency but less quality at a given bitrate"));
    encodingGrid->Add(Choice3, 1, wxALL | wxALIGN_CENTER, 1);

    CheckBox5 = AddCheckBox(encodingGrid, ID_CHECKBOX5, _("Downmix"),
                            _("Downmix to mono or to stereo (for more than 2 input channels)"), kCheckBoxFlags, 3);
    Choice4 = NewCompanionChoice(Panel4, ID_CHOICE4, Items({"mono", "stereo"}), wxNOT_FOUND, wxString());
    encodingGrid->Add(Choice4, 1, kCompanionFlags, 1);

    CheckBox6 = AddCheckBox(encodingGrid, ID_CHECKBOX6, _("Artist"),
                            _("Set the artist comment field for Vorbis container"), kCheckBoxFlags, 3);
    TextCtrl3 = NewCompanionText(Panel4, ID_TEXTCTRL3, wxString(), wxString());
    encodingGrid->Add(TextCtrl3, 1, kCompanionFlags, 1);

    CheckBox7 = AddCheckBox(encodingGrid, ID_CHECKBOX7, _("Title"),
                            _("Set the title comment field for Vorbis container"), kCheckBoxFlags, 3);
    TextCtrl4 = NewCompanionText(Panel4, ID_TEXTCTRL4, wxString(), wxString());
    encodingGrid->Add(TextCtrl4, 1, kCompanionFlags, 1);

    CheckBox8 = AddCheckBox(encodingGrid, ID_CHECKBOX8, _("Extra"),
                            _("Add other commands,\n such as --comment tag=value\n or raw file information"),
                            kCheckBoxFlags, 3);
    TextCtrl5 = NewCompanionText(Panel4, ID_TEXTCTRL5, wxString(), wxString());
    encodingGrid->Add(TextCtrl5, 1, kCompanionFlags, 1);
    encodingSizer->Add(encodingGrid, 1, wxALL | wxEXPAND, 2);
    panel4Sizer->Add(encodingSizer, 0, 0, 0);

    auto* decodingSizer = new wxStaticBoxSizer(wxHORIZONTAL, Panel4, _("Decoding Options"));
    auto* decodingGrid = new wxFlexGridSizer(0, 2, 0, 26);
    CheckBox9 = AddCheckBox(decodingGrid, ID_CHECKBOX9, _("Rate"),
                            _("Force decoding at sampling rate n Hz\n48000 is default"), kCheckBoxFlags, 3);
    TextCtrl6 = NewCompanionText(Panel4, ID_TEXTCTRL6, _("48000"), _("Sample frequency in Hz ( not KHz )"));
    decodingGrid->Add(TextCtrl6, 0, kCompanionFlags, 1);
    CheckBox10 = AddCheckBox(decodingGrid, ID_CHECKBOX10, _("Gain"), _("Adjust the output volume by n dB"),
                             kCheckBoxFlags, 3);
    TextCtrl7 = NewCompanionText(Panel4, ID_TEXTCTRL7, _("0"), _("Negative values make the signal quieter"));
    decodingGrid->Add(TextCtrl7, 1, kCompanionFlags, 1);
    decodingGrid->Add(20, 3, 0, wxALIGN_CENTER, 0);
    decodingGrid->Add(20, 3, 0, wxALL | wxALIGN_CENTER, 0);
    CheckBox11 = AddCheckBox(decodingGrid, ID_CHECKBOX11, _("No Dither"), _("Do not dither 16-bit output"),
                             kCheckBoxFlags, 3);
    CheckBox12 = AddCheckBox(decodingGrid, ID_CHECKBOX12, _("Force WAV"), wxString(), kCheckBoxFlags, 1);
    decodingSizer->Add(decodingGrid, 1, wxALL | wxEXPAND, 2);
    panel4Sizer->Add(decodingSizer, 0, wxTOP, 0);

    auto* runSizer = new wxBoxSizer(wxHORIZONTAL);
    Button6 = new wxButton(Panel4, ID_BUTTON6, _("Encode"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           IdName(ID_BUTTON6));
    runSizer->Add(Button6, 1, wxALL | wxALIGN_CENTER_VERTICAL, 8);
    Button7 = new wxButton(Panel4, ID_BUTTON7, _("Decode"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           IdName(ID_BUTTON7));
    runSizer->Add(Button7, 1, wxALL | wxALIGN_CENTER_VERTICAL, 8);
    panel4Sizer->Add(runSizer, 0, wxALL | wxEXPAND, 0);
    FinishPanel(Panel4, panel4Sizer);

    m_options = {
        {CheckBox1, TextCtrl1, CommandMode::Encode, wxS("--bitrate"), OptionKind::Text},
        {CheckBox2, Choice1, CommandMode::Encode, wxS("--"), OptionKind::ChoiceName},
        {CheckBox3, Choice2, CommandMode::Encode, wxS("--comp"), OptionKind::ChoiceValue},
        {CheckBox4, Choice3, CommandMode::Encode, wxS("--framesize"), OptionKind::ChoiceValue},
        {CheckBox5, Choice4, CommandMode::Encode, wxS("--downmix-"), OptionKind::ChoiceName},
        {CheckBox6, TextCtrl3, CommandMode::Encode, wxS("--artist"), OptionKind::QuotedText},
        {CheckBox7, TextCtrl4, CommandMode::Encode, wxS("--title"), OptionKind::QuotedText},
        {CheckBox8, TextCtrl5, CommandMode::Encode, wxString(), OptionKind::RawText},
        {CheckBox9, TextCtrl6, CommandMode::Decode, wxS("--rate"), OptionKind::Text},
        {CheckBox10, TextCtrl7, CommandMode::Decode, wxS("--gain"), OptionKind::Text},
        {CheckBox11, nullptr, CommandMode::Decode, wxS("--no-dither"), OptionKind::Flag},
        {CheckBox12, nullptr, CommandMode::Decode, wxS("--force-wav"), OptionKind::Flag},
    };
}

void ZendrelFrame::BuildArgsPanel()
{
    Panel2 = new wxPanel(this, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, IdName(ID_PANEL2));
    auto* argsSizer = new wxStaticBoxSizer(wxVERTICAL, Panel2, _("Command Args"));
    TextCtrl2 = new wxTextCtrl(Panel2, ID_TEXTCTRL2, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                               wxDefaultValidator, IdName(ID_TEXTCTRL2));
    argsSizer->Add(TextCtrl2, 1, wxALL | wxEXPAND, 3);
    FinishPanel(Panel2, argsSizer);
}

void ZendrelFrame::BuildMenuAndStatusBar()
{
    auto* menuBar = new wxMenuBar();
    auto* fileMenu = new wxMenu();
    fileMenu->Append(new wxMenuItem(fileMenu, ID_MENU_QUIT, _("Quit\tAlt-F4"), _("Quit the application"),
                                    wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));
    auto* helpMenu = new wxMenu();
    helpMenu->Append(new wxMenuItem(helpMenu, ID_MENU_ABOUT, _("About\tF1"), _("Show info about this application"),
                                    wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("Help"));
    SetMenuBar(menuBar);

    StatusBar1 = new wxStatusBar(this, ID_STATUSBAR1, 0, IdName(ID_STATUSBAR1));
    const int widths[] = {-1};
    const int styles[] = {wxSB_NORMAL};
    StatusBar1->SetFieldsCount(1, widths);
    StatusBar1->SetStatusStyles(1, styles);
    SetStatusBar(StatusBar1);
}

void ZendrelFrame::BindEvents()
{
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnAddFilesClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnSelectAllClick, this, ID_BUTTON8);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnInfoClick, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnClearClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnRemoveClick, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnRemoveAllClick, this, ID_BUTTON5);
    // Each option's checkbox and companion run the same update.
    for (size_t i = 0; i < m_options.size(); ++i) {
        const auto update = [this, i](wxCommandEvent&) { UpdateOption(m_options[i]); };
        Bind(wxEVT_CHECKBOX, update, m_options[i].box->GetId());
        if (wxWindow* companion = m_options[i].companion)
            Bind(dynamic_cast<wxChoice*>(companion) ? wxEVT_CHOICE : wxEVT_TEXT, update, companion->GetId());
    }
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnEncodeClick, this, ID_BUTTON6);
    Bind(wxEVT_BUTTON, &ZendrelFrame::OnDecodeClick, this, ID_BUTTON7);
    Bind(wxEVT_MENU, &ZendrelFrame::OnQuit, this, ID_MENU_QUIT);
    Bind(wxEVT_MENU, &ZendrelFrame::OnAbout, this, ID_MENU_ABOUT);
    Bind(wxEVT_CLOSE_WINDOW, &ZendrelFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnCharHook, this);
    Bind(wxEVT_CHAR_HOOK, &ZendrelFrame::OnShortcutKey, this);
}

void ZendrelFrame::UpdateOption(const Option& option)
{
    const bool ticked = option.box->IsChecked();
    if (option.companion)
        option.companion->Enable(ticked);
    auto* text = dynamic_cast<wxTextCtrl*>(option.companion);
    auto* choice = dynamic_cast<wxChoice*>(option.companion);

    switch (option.kind) {
    case OptionKind::Text:
    case OptionKind::QuotedText: {
        const wxString value = text->GetValue();
        if (ticked && !value.empty())
            commandArgs->SetArg(option.name, option.mode,
                                option.kind == OptionKind::QuotedText ? QuoteArg(value) : value);
        else
            commandArgs->RemoveArg(option.name);
        break;
    }
    case OptionKind::RawText:
        if (ticked)
            commandArgs->SetArg(option.name, option.mode, text->GetValue());
        else
            commandArgs->RemoveArg(option.name);
        break;
    case OptionKind::ChoiceValue:
        if (ticked)
            commandArgs->SetArg(option.name, option.mode, choice->GetStringSelection());
        else
            commandArgs->RemoveArg(option.name);
        break;
    case OptionKind::ChoiceName:
        for (const wxString& item : choice->GetStrings())
            commandArgs->RemoveArg(option.name + item);
        if (ticked && choice->GetSelection() != wxNOT_FOUND)
            commandArgs->SetArg(option.name + choice->GetStringSelection(), option.mode, wxString());
        else if (choice == Choice4)
            choice->SetSelection(wxNOT_FOUND); // a downmix is picked anew after every tick
        break;
    case OptionKind::Flag:
        if (ticked)
            commandArgs->SetArg(option.name, option.mode, wxString());
        else
            commandArgs->RemoveArg(option.name);
        break;
    }
    TextCtrl2->ChangeValue(commandArgs->GetArgs(option.mode));
}

void ZendrelFrame::RefillList()
{
    // Each row shows its name readably; the list keeps the name itself.
    wxArrayString rows = fileList->GetAllPaths();
    for (wxString& row : rows)
        row = DisplayFileName(row);
    ListBox1->Set(rows);
}

void ZendrelFrame::OnAddFilesClick(wxCommandEvent&)
{
    if (m_running)
        return;
    FileDialogRequest request;
    request.parent = this;
    request.message = _("Choose some Music files");
    // Without a remembered folder the dialog would open in the working
    // folder, which is the settings folder when started from the menu.
    request.defaultDir = iniHandler->GetValue(kMusicDirKey);
    if (request.defaultDir.empty())
        request.defaultDir = UserMusicFolder();
    request.wildcard =
        _("Unencoded Audio ( *.wav *.aiff )|*.wav;*.aiff|Encoded OPUS ( *.opus )|*.opus|Any ( *.*  * )|*.*;*");
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;
    const FileDialogAnswer answer = AskForFiles(request);
    if (!answer.confirmed)
        return;
    iniHandler->SetValue(kMusicDirKey, ChosenFolder(answer));
    fileList->AddFiles(answer.paths);
    RefillList();
}

void ZendrelFrame::AddPaths(const wxArrayString& paths)
{
    if (m_running)
        return;
    const ExpandedPaths expanded = ExpandPaths(paths);
    for (const wxString& file : expanded.files)
        fileList->AddFile(file);
    RefillList();
    if (expanded.missing.empty())
        return;
    // One message for all of them; a long list is cut short.
    const size_t kShown = 10;
    wxString message = _("These files do not exist and were not added:");
    for (size_t i = 0; i < expanded.missing.size() && i < kShown; ++i)
        message << "\n" << expanded.missing[i];
    if (expanded.missing.size() > kShown)
        message << "\n" << wxString::Format(_("and %d more"), static_cast<int>(expanded.missing.size() - kShown));
    wxMessageBox(message, _("Zendrel"), wxOK | wxICON_WARNING, this);
}

void ZendrelFrame::OnSelectAllClick(wxCommandEvent&)
{
    if (!m_running)
        SelectAllRows(ListBox1);
}

void ZendrelFrame::OnClearClick(wxCommandEvent&)
{
    if (!m_running)
        RefillList();
}

void ZendrelFrame::OnRemoveClick(wxCommandEvent&)
{
    if (m_running)
        return;
    wxArrayInt selections;
    ListBox1->GetSelections(selections);
    fileList->RemoveFiles(selections);
    RefillList();
}

void ZendrelFrame::OnRemoveAllClick(wxCommandEvent&)
{
    if (m_running)
        return;
    fileList->Clear();
    RefillList();
}

void ZendrelFrame::OnInfoClick(wxCommandEvent&)
{
    RunOperation(Operation::Info);
}

void ZendrelFrame::OnEncodeClick(wxCommandEvent&)
{
    RunOperation(Operation::Encode);
}

void ZendrelFrame::OnDecodeClick(wxCommandEvent&)
{
    RunOperation(Operation::Decode);
}

void ZendrelFrame::SetRunning(bool running)
{
    m_running = running;
    for (wxButton* button : {Button1, Button8, Button2, Button3, Button4, Button5, Button6, Button7})
        button->Enable(!running);
}

void ZendrelFrame::RunOperation(Operation operation)
{
    // A click that arrives while an operation runs is handled inside that
    // run's event loop; starting a second run there would nest it in the
    // first.
    if (m_running)
        return;
    if (operation == Operation::Encode)
        TextCtrl2->ChangeValue(commandArgs->GetArgs(CommandMode::Encode));
    else if (operation == Operation::Decode)
        TextCtrl2->ChangeValue(commandArgs->GetArgs(CommandMode::Decode));

    wxArrayInt selections;
    ListBox1->GetSelections(selections);
    if (selections.empty())
        return;
    ListBox1->Clear();

    std::vector<BatchRun::File> files;
    for (int position : selections)
        if (position >= 0 && static_cast<size_t>(position) < fileList->GetCount())
            files.push_back({fileList->GetPath(position), fileList->GetType(position)});

    BatchRun::Hooks hooks;
    hooks.locateTool = [](const wxString& key) { return verifyPath->Verify(key); };
    hooks.appendRows = [this](const wxArrayString& rows) { ListBox1->Append(rows); };
    hooks.changed = [this] {
        if (m_batch && !m_batch->IsDone())
            StatusBar1->SetStatusText(m_batch->ProgressText());
    };
    m_batch = std::make_unique<BatchRun>(operation, std::move(files), JobCount(iniHandler->GetValue(kJobsKey)),
                                         std::move(hooks));
    SetRunning(true);
    {
        // Window events keep being handled while the tools run. The loop
        // dispatches until the run is done rather than being told to exit,
        // so a modal dialog opened meanwhile is never ended by it.
        std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
        wxEventLoopActivator activate(loop.get());
        m_batch->Start();
        if (m_closeRequested)
            m_batch->SkipRest();
        while (!m_batch->IsDone())
            loop->Dispatch();
    }
    StatusBar1->SetStatusText(m_batch->SummaryText());
    m_batch.reset();
    SetRunning(false);

    if (m_closeRequested)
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
    // The window must outlive the run that is going on inside it: a first
    // close lets the running tools finish and skips the rest, a second one
    // stops them; the window closes once the run is over.
    if (m_running) {
        if (m_closeRequested)
            StopRun();
        m_closeRequested = true;
        if (m_batch)
            m_batch->SkipRest();
        if (event.CanVeto())
            event.Veto();
        return;
    }
    event.Skip();
}

void ZendrelFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void ZendrelFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(_("Zendrel v1.0.1  Encodes, decodes and inspects audio files with the Opus tools and SoX."),
                 _("Zendrel"));
}
