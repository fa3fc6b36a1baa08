#include "ui/OptionsPanel.h"

#include "ui/Accessible.h"
#include "ui/Controls.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// The field or choice beside an option's checkbox.
struct Companion
{
    enum class Kind
    {
        None,
        Text,
        Choice
    };
    Kind kind = Kind::None;
    Control role = Control::OptionsPanel; // none, for Kind::None
    const char* text = "";                // a field's first text
    std::vector<const char*> items;       // a choice's items
    int selected = wxNOT_FOUND;           // a choice's first pick
    const char* tip = "";
    unsigned long maxLength = 0; // a field's limit, 0 for none
};

// How an option's controls become its argument entry.
enum class Argument
{
    Text,        // name and the field's text, when the text is not empty
    QuotedText,  // the same, the text shown quoted
    RawText,     // the empty name and the field's text, even when empty, split into arguments
    ChoiceValue, // name and the selected item
    ChoiceName,  // name + the selected item, with no value
    Flag         // name alone
};

// What an untick does to a choice's pick.
enum class Pick
{
    Kept,
    Anew // cleared: the item is picked again after every tick
};

enum class Gap
{
    None,
    Before // an empty row above the option
};

struct OptionRow
{
    CommandMode mode; // also the box the option sits in
    Control box;
    const char* label;
    const char* tip;
    Companion companion;
    const char* name; // the argument's name, or its start for ChoiceName
    Argument argument;
    Pick pick = Pick::Kept;
    Gap gap = Gap::None;
};

// The least size of a field or choice; a larger font makes them larger.
const wxSize kCompanionSize(100, 22);
// The widest value a field is sized for: a bitrate takes six characters.
const char kFieldSample[] = "000000";
// A field's frame, in pixels on each side.
const int kFieldFrame = 1;
const int kCheckBoxFlags = wxALL | wxALIGN_CENTER_VERTICAL;
const int kCompanionFlags = wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

Companion Field(Control role, const char* text, const char* tip, unsigned long maxLength = 0)
{
    return {Companion::Kind::Text, role, text, {}, wxNOT_FOUND, tip, maxLength};
}

Companion Choice(Control role, std::vector<const char*> items, int selected, const char* tip)
{
    return {Companion::Kind::Choice, role, "", std::move(items), selected, tip, 0};
}

// Labels and tips are translated as they are shown (wxTRANSLATE only marks
// them); a field's first text and a choice's items are the tool's own
// values, which reach its command line as they are, in every language.
const OptionRow kOptions[] = {
    {CommandMode::Encode, Control::BitrateBox, wxTRANSLATE("Bitrate"),
     wxTRANSLATE("Default for >=44.1kHz input is 64kbps per mono stream, 96kbps per coupled pair."),
     Field(Control::BitrateText, "96", wxTRANSLATE("Encoding bitrate in kbit/sec (6-256 per channel)"), 6), "--bitrate",
     Argument::Text},
    {CommandMode::Encode, Control::EncodingBox, wxTRANSLATE("Encoding"),
     wxTRANSLATE("VBR ( variable bitrate ) is the default"),
     Choice(Control::EncodingChoice, {"vbr", "cvbr", "hcbr"}, 0,
            wxTRANSLATE("Variable Bit Rate\nConstrained Variable Bit Rate\nHard Constant Bit Rate")),
     "--", Argument::ChoiceName},
    {CommandMode::Encode, Control::ComplexityBox, wxTRANSLATE("Complexity"),
     wxTRANSLATE("Encoding computational complexity (0-10, default: 10)."),
     Choice(Control::ComplexityChoice, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10,
            wxTRANSLATE("Zero gives the fastest encodes but lower quality, while 10 gives the highest quality but "
                        "slower encoding.")),
     "--comp", Argument::ChoiceValue},
    {CommandMode::Encode, Control::FramesizeBox, wxTRANSLATE("Framesize"),
     wxTRANSLATE("Maximum frame size in milliseconds\ndefault: 20"),
     Choice(Control::FramesizeChoice, {"2.5", "5", "10", "20", "40", "60"}, 3,
            wxTRANSLATE("Smaller framesizes achieve lower latency but less quality at a given bitrate")),
     "--framesize", Argument::ChoiceValue},
    {CommandMode::Encode, Control::DownmixBox, wxTRANSLATE("Downmix"),
     wxTRANSLATE("Downmix to mono or to stereo (for more than 2 input channels)"),
     Choice(Control::DownmixChoice, {"mono", "stereo"}, wxNOT_FOUND, ""), "--downmix-", Argument::ChoiceName,
     Pick::Anew},
    {CommandMode::Encode, Control::ArtistBox, wxTRANSLATE("Artist"),
     wxTRANSLATE("Set the artist comment field for Vorbis container"), Field(Control::ArtistText, "", ""), "--artist",
     Argument::QuotedText},
    {CommandMode::Encode, Control::TitleBox, wxTRANSLATE("Title"),
     wxTRANSLATE("Set the title comment field for Vorbis container"), Field(Control::TitleText, "", ""), "--title",
     Argument::QuotedText},
    {CommandMode::Encode, Control::ExtraBox, wxTRANSLATE("Extra"),
     wxTRANSLATE("Add other commands,\n such as --comment tag=value\n or raw file information"),
     Field(Control::ExtraText, "", ""), "", Argument::RawText},
    {CommandMode::Decode, Control::RateBox, wxTRANSLATE("Rate"),
     wxTRANSLATE("Force decoding at sampling rate n Hz\n48000 is default"),
     Field(Control::RateText, "48000", wxTRANSLATE("Sample frequency in Hz ( not KHz )")), "--rate", Argument::Text},
    {CommandMode::Decode, Control::GainBox, wxTRANSLATE("Gain"), wxTRANSLATE("Adjust the output volume by n dB"),
     Field(Control::GainText, "0", wxTRANSLATE("Negative values make the signal quieter")), "--gain", Argument::Text},
    {CommandMode::Decode, Control::NoDitherBox, wxTRANSLATE("No Dither"), wxTRANSLATE("Do not dither 16-bit output"),
     Companion(), "--no-dither", Argument::Flag, Pick::Kept, Gap::Before},
    {CommandMode::Decode, Control::ForceWavBox, wxTRANSLATE("Force WAV"), "", Companion(), "--force-wav",
     Argument::Flag},
};

void SetTip(wxWindow* window, const char* tip)
{
    if (*tip)
        window->SetToolTip(wxGetTranslation(tip));
}

// The value of a choice's item as the tool takes it: from the table, never
// the text the choice shows.
wxString ItemOf(const OptionRow& row, int selection)
{
    const std::vector<const char*>& items = row.companion.items;
    return selection >= 0 && static_cast<size_t>(selection) < items.size() ? wxString(items[selection]) : wxString();
}

wxWindow* NewCompanion(wxWindow* parent, const Companion& companion)
{
    const long id = ControlId(companion.role);
    const char* name = ControlName(companion.role);
    wxWindow* window = nullptr;
    if (companion.kind == Companion::Kind::Text) {
        auto* text =
            new wxTextCtrl(parent, id, companion.text, wxDefaultPosition, kCompanionSize, 0, wxDefaultValidator, name);
        if (companion.maxLength)
            text->SetMaxLength(companion.maxLength);
        // A line of text with a tenth of a line of room above and below it
        // inside the frame. The toolkit's own measure of a field's height
        // goes by its theme's least height, not by the font.
        const int line = text->GetTextExtent(kFieldSample).GetHeight();
        text->SetMinSize(wxSize(std::max(kCompanionSize.GetWidth(), text->GetSizeFromText(kFieldSample).GetWidth()),
                                std::max(kCompanionSize.GetHeight(), line + 2 * (line / 10 + kFieldFrame))));
        window = text;
    } else {
        auto* choice =
            new wxChoice(parent, id, wxDefaultPosition, kCompanionSize, 0, nullptr, 0, wxDefaultValidator, name);
        for (const char* item : companion.items)
            choice->Append(item);
        if (companion.selected != wxNOT_FOUND)
            choice->SetSelection(companion.selected);
        // The toolkit measures a choice by its widest item and its font.
        const wxSize best = choice->GetBestSize();
        choice->SetMinSize(wxSize(std::max(kCompanionSize.GetWidth(), best.GetWidth()),
                                  std::max(kCompanionSize.GetHeight(), best.GetHeight())));
        window = choice;
    }
    window->Disable();
    SetTip(window, companion.tip);
    return window;
}
} // namespace

OptionsPanel::OptionsPanel(wxWindow* parent, CommandArgs& args, std::function<void(CommandMode)> changed)
    : wxPanel(parent, ControlId(Control::OptionsPanel), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              ControlName(Control::OptionsPanel)),
      m_args(args), m_changed(std::move(changed))
{
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    AddGroup(panelSizer, CommandMode::Encode, _("Encoding Options"), 17);
    AddGroup(panelSizer, CommandMode::Decode, _("Decoding Options"), 26);

    // The fields and choices line up: each as wide as the widest needs.
    int width = 0;
    for (const Option& option : m_options)
        if (option.companion)
            width = std::max(width, option.companion->GetMinSize().GetWidth());
    for (const Option& option : m_options)
        if (option.companion)
            option.companion->SetMinSize(wxSize(width, option.companion->GetMinSize().GetHeight()));

    auto* runSizer = new wxBoxSizer(wxHORIZONTAL);
    m_encodeButton = AddRunButton(runSizer, Control::Encode, _("&Encode"));
    m_decodeButton = AddRunButton(runSizer, Control::Decode, _("&Decode"));
    panelSizer->Add(runSizer, 0, wxALL | wxEXPAND, 0);
    SetSizer(panelSizer);
    panelSizer->Fit(this);
    panelSizer->SetSizeHints(this);

    // Each option's checkbox and companion run the same update.
    for (const Option& option : m_options) {
        const auto update = [this, &option](wxCommandEvent&) { Update(option); };
        Bind(wxEVT_CHECKBOX, update, option.box->GetId());
        if (option.companion)
            Bind(dynamic_cast<wxChoice*>(option.companion) ? wxEVT_CHOICE : wxEVT_TEXT, update,
                 option.companion->GetId());
    }
}

void OptionsPanel::AddGroup(wxSizer* panelSizer, CommandMode mode, const wxString& title, int columnGap)
{
    auto* groupSizer = new wxStaticBoxSizer(wxVERTICAL, this, title);
    auto* grid = new wxFlexGridSizer(0, 2, 0, columnGap);
    for (size_t index = 0; index < std::size(kOptions); ++index) {
        const OptionRow& row = kOptions[index];
        if (row.mode != mode)
            continue;
        if (row.gap == Gap::Before) {
            grid->Add(20, 3, 0, wxALIGN_CENTER, 0);
            grid->Add(20, 3, 0, wxALIGN_CENTER, 0);
        }
        // A box alone in the companions' column keeps their border.
        const bool inCompanionColumn = grid->GetItemCount() % 2 == 1;
        auto* box = new wxCheckBox(this, ControlId(row.box), wxGetTranslation(row.label), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, ControlName(row.box));
        box->SetValue(false);
        SetTip(box, row.tip);
        grid->Add(box, 1, kCheckBoxFlags, inCompanionColumn ? 1 : 3);
        wxWindow* companion = nullptr;
        if (row.companion.kind != Companion::Kind::None) {
            companion = NewCompanion(this, row.companion);
            SetLabelledBy(companion, box);
            grid->Add(companion, 1, kCompanionFlags, 1);
        }
        m_options.push_back({index, box, companion});
    }
    // The two boxes are as wide as the wider one, whose labels may be long
    // in another language; the spare room goes to the labels' column, so the
    // fields and choices of both boxes end on one line.
    grid->AddGrowableCol(0);
    groupSizer->Add(grid, 1, wxALL | wxEXPAND, 2);
    panelSizer->Add(groupSizer, 0, wxEXPAND, 0);
}

wxButton* OptionsPanel::AddRunButton(wxSizer* runSizer, Control role, const wxString& label)
{
    auto* button = new wxButton(this, ControlId(role), label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                ControlName(role));
    runSizer->Add(button, 1, wxALL | wxALIGN_CENTER_VERTICAL, 8);
    return button;
}

void OptionsPanel::Update(const Option& option)
{
    const OptionRow& row = kOptions[option.row];
    const bool ticked = option.box->IsChecked();
    if (option.companion)
        option.companion->Enable(ticked);
    auto* text = dynamic_cast<wxTextCtrl*>(option.companion);
    auto* choice = dynamic_cast<wxChoice*>(option.companion);
    const wxString name = row.name;

    // The entry the controls stand for: name and value, or none.
    std::optional<std::pair<wxString, wxString>> entry;
    ArgValue kind = ArgValue::Plain;
    if (ticked) {
        switch (row.argument) {
        case Argument::Text:
            if (!text->IsEmpty())
                entry.emplace(name, text->GetValue());
            break;
        case Argument::QuotedText:
            if (!text->IsEmpty())
                entry.emplace(name, text->GetValue());
            kind = ArgValue::Quoted;
            break;
        case Argument::RawText:
            entry.emplace(name, text->GetValue());
            kind = ArgValue::Split;
            break;
        case Argument::ChoiceValue:
            entry.emplace(name, ItemOf(row, choice->GetSelection()));
            break;
        case Argument::ChoiceName:
            if (choice->GetSelection() != wxNOT_FOUND)
                entry.emplace(name + ItemOf(row, choice->GetSelection()), wxString());
            break;
        case Argument::Flag:
            entry.emplace(name, wxString());
            break;
        }
    }

    // A choice that ends the name leaves one possible entry per item.
    if (row.argument == Argument::ChoiceName) {
        for (const char* item : row.companion.items)
            m_args.RemoveArg(name + item);
    } else {
        m_args.RemoveArg(name);
    }
    if (entry)
        m_args.SetArg(entry->first, row.mode, entry->second, kind);
    else if (row.pick == Pick::Anew)
        choice->SetSelection(wxNOT_FOUND);
    m_changed(row.mode);
}
