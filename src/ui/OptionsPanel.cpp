#include "ui/OptionsPanel.h"

#include "settings/IniHandler.h"
#include "ui/Accessible.h"
#include "ui/Controls.h"
#include "ui/FieldMark.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
enum class Gap
{
    None,
    Before // an empty row above the option
};

// What the window shows of an option: row i shows kOptionRules[i], which
// holds what the option does.
struct OptionView
{
    Control box;
    const char* label;
    const char* tip;
    Control companion;        // the field or choice, Control::OptionsPanel for none
    const char* companionTip; // of the field or choice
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

// Labels and tips are translated as they are shown (wxTRANSLATE only marks
// them).
const OptionView kOptions[] = {
    {Control::BitrateBox, wxTRANSLATE("Bitrate"),
     wxTRANSLATE("Default for >=44.1kHz input is 64kbps per mono stream, 96kbps per coupled pair."),
     Control::BitrateText, wxTRANSLATE("Encoding bitrate in kbit/sec (6-256 per channel)")},
    {Control::EncodingBox, wxTRANSLATE("Encoding"), wxTRANSLATE("VBR ( variable bitrate ) is the default"),
     Control::EncodingChoice, wxTRANSLATE("Variable Bit Rate\nConstrained Variable Bit Rate\nHard Constant Bit Rate")},
    {Control::ComplexityBox, wxTRANSLATE("Complexity"),
     wxTRANSLATE("Encoding computational complexity (0-10, default: 10)."), Control::ComplexityChoice,
     wxTRANSLATE("Zero gives the fastest encodes but lower quality, while 10 gives the highest quality but slower "
                 "encoding.")},
    {Control::FramesizeBox, wxTRANSLATE("Framesize"), wxTRANSLATE("Maximum frame size in milliseconds\ndefault: 20"),
     Control::FramesizeChoice,
     wxTRANSLATE("Smaller framesizes achieve lower latency but less quality at a given bitrate")},
    {Control::DownmixBox, wxTRANSLATE("Downmix"),
     wxTRANSLATE("Downmix to mono or to stereo (for more than 2 input channels)"), Control::DownmixChoice, ""},
    {Control::ArtistBox, wxTRANSLATE("Artist"), wxTRANSLATE("Set the artist comment field for Vorbis container"),
     Control::ArtistText, ""},
    {Control::TitleBox, wxTRANSLATE("Title"), wxTRANSLATE("Set the title comment field for Vorbis container"),
     Control::TitleText, ""},
    {Control::ExtraBox, wxTRANSLATE("Extra"),
     wxTRANSLATE("Add other commands,\n such as --comment tag=value\n or raw file information"), Control::ExtraText,
     ""},
    {Control::RateBox, wxTRANSLATE("Rate"), wxTRANSLATE("Force decoding at sampling rate n Hz\n48000 is default"),
     Control::RateText, wxTRANSLATE("Sample frequency in Hz ( not KHz )")},
    {Control::GainBox, wxTRANSLATE("Gain"), wxTRANSLATE("Adjust the output volume by n dB"), Control::GainText,
     wxTRANSLATE("Negative values make the signal quieter")},
    {Control::NoDitherBox, wxTRANSLATE("No Dither"), wxTRANSLATE("Do not dither 16-bit output"), Control::OptionsPanel,
     "", Gap::Before},
    {Control::ForceWavBox, wxTRANSLATE("Force WAV"), "", Control::OptionsPanel, ""},
};
static_assert(std::size(kOptions) == kOptionCount, "the window shows every option");

void SetTip(wxWindow* window, const char* tip)
{
    if (*tip)
        window->SetToolTip(wxGetTranslation(tip));
}

wxWindow* NewCompanion(wxWindow* parent, const OptionRule& rule, const OptionView& view)
{
    const long id = ControlId(view.companion);
    const char* name = ControlName(view.companion);
    wxWindow* window = nullptr;
    if (rule.HasField()) {
        auto* text =
            new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, kCompanionSize, 0, wxDefaultValidator, name);
        if (rule.maxLength)
            text->SetMaxLength(rule.maxLength);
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
        for (const char* item : rule.items)
            choice->Append(item); // the tool's own values, in every language
        // The toolkit measures a choice by its widest item and its font.
        const wxSize best = choice->GetBestSize();
        choice->SetMinSize(wxSize(std::max(kCompanionSize.GetWidth(), best.GetWidth()),
                                  std::max(kCompanionSize.GetHeight(), best.GetHeight())));
        window = choice;
    }
    SetTip(window, view.companionTip);
    return window;
}
} // namespace

OptionsPanel::OptionsPanel(wxWindow* parent, CommandArgs& args, std::function<void(CommandMode)> changed,
                           std::function<void(const wxString&)> warn)
    : wxPanel(parent, ControlId(Control::OptionsPanel), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              ControlName(Control::OptionsPanel)),
      m_args(args), m_changed(std::move(changed)), m_warn(std::move(warn))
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
    for (Option& option : m_options) {
        const auto update = [this, &option](wxCommandEvent&) { Update(option); };
        Bind(wxEVT_CHECKBOX, update, option.box->GetId());
        if (option.companion)
            Bind(dynamic_cast<wxChoice*>(option.companion) ? wxEVT_CHOICE : wxEVT_TEXT, update,
                 option.companion->GetId());
        // GTK pastes a text only up to a NUL, without a word, by the keys,
        // the menu or the middle button; the toolkit's clipboard reads all
        // of it first.
        if (auto* text = dynamic_cast<wxTextCtrl*>(option.companion)) {
            text->Bind(wxEVT_TEXT_PASTE, [this, &option](wxClipboardTextEvent& event) {
                if (!RefusePaste(option, false))
                    event.Skip();
            });
            text->Bind(wxEVT_MIDDLE_DOWN, [this, &option](wxMouseEvent& event) {
                if (!RefusePaste(option, true))
                    event.Skip();
            });
        }
    }
}

void OptionsPanel::AddGroup(wxSizer* panelSizer, CommandMode mode, const wxString& title, int columnGap)
{
    auto* groupSizer = new wxStaticBoxSizer(wxVERTICAL, this, title);
    auto* grid = new wxFlexGridSizer(0, 2, 0, columnGap);
    for (size_t index = 0; index < kOptionCount; ++index) {
        const OptionRule& rule = kOptionRules[index];
        const OptionView& view = kOptions[index];
        if (rule.mode != mode)
            continue;
        if (view.gap == Gap::Before) {
            grid->Add(20, 3, 0, wxALIGN_CENTER, 0);
            grid->Add(20, 3, 0, wxALIGN_CENTER, 0);
        }
        // A box alone in the companions' column keeps their border.
        const bool inCompanionColumn = grid->GetItemCount() % 2 == 1;
        auto* box = new wxCheckBox(this, ControlId(view.box), wxGetTranslation(view.label), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, ControlName(view.box));
        SetTip(box, view.tip);
        grid->Add(box, 1, kCheckBoxFlags, inCompanionColumn ? 1 : 3);
        wxWindow* companion = nullptr;
        if (rule.HasField() || rule.HasChoice()) {
            companion = NewCompanion(this, rule, view);
            SetLabelledBy(companion, box);
            grid->Add(companion, 1, kCompanionFlags, 1);
        }
        m_options.push_back({index, box, companion, OptionState()});
        SetState(m_options.back(), DefaultOptionState(rule));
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

void OptionsPanel::Restore(const IniHandler& settings)
{
    for (Option& option : m_options) {
        SetState(option, LoadOptionState(settings, kOptionRules[option.row]));
        ApplyOptionState(m_args, kOptionRules[option.row], option.state);
    }
    // The encoder's arguments, unless only the decoder has any.
    const bool decoderOnly =
        m_args.GetArgs(CommandMode::Encode).empty() && !m_args.GetArgs(CommandMode::Decode).empty();
    m_changed(decoderOnly ? CommandMode::Decode : CommandMode::Encode);
}

void OptionsPanel::Reset()
{
    for (Option& option : m_options) {
        SetState(option, DefaultOptionState(kOptionRules[option.row]));
        ApplyOptionState(m_args, kOptionRules[option.row], option.state);
    }
    m_changed(CommandMode::Encode);
}

void OptionsPanel::Remember(IniHandler& settings) const
{
    for (const Option& option : m_options)
        if (!SaveOptionState(settings, kOptionRules[option.row], option.state))
            wxLogWarning(_("The option \"%s\" is not remembered for the next start: its text holds a line break, "
                           "which the settings file cannot keep."),
                         wxGetTranslation(kOptions[option.row].label));
}

bool OptionsPanel::RefusePaste(const Option& option, bool primary)
{
    wxTextDataObject pasted;
    bool read = false;
    wxTheClipboard->UsePrimarySelection(primary);
    if (wxTheClipboard->Open()) {
        read = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(pasted);
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    if (!read || pasted.GetText().find(wxUniChar(0)) == wxString::npos)
        return false;
    m_warn(wxString::Format(_("The text pasted into \"%s\" holds a NUL byte, which no option can take: it was not "
                              "pasted."),
                            wxGetTranslation(kOptions[option.row].label)));
    return true;
}

void OptionsPanel::SetState(Option& option, const OptionState& state)
{
    option.state = state;
    option.box->SetValue(state.ticked);
    if (auto* text = dynamic_cast<wxTextCtrl*>(option.companion))
        text->ChangeValue(state.text);
    if (auto* choice = dynamic_cast<wxChoice*>(option.companion))
        choice->SetSelection(state.pick);
    if (option.companion)
        option.companion->Enable(state.ticked);
}

wxString OptionsPanel::CheckValues(CommandMode mode)
{
    wxString said;
    for (Option& option : m_options) {
        const OptionRule& rule = kOptionRules[option.row];
        if (rule.mode != mode || !rule.HasField())
            continue;
        const bool wrong = option.state.ticked && !TakesValue(rule, option.state.text);
        if (wrong != option.marked || wrong) {
            MarkWrongValue(option.companion, wrong, RangeText(rule));
            option.marked = wrong;
        }
        if (wrong && said.empty())
            // TRANSLATORS: an option's label, the numbers it takes, then the
            // text given: "Bitrate: 6 to 2048, not 'abc'".
            said =
                wxString::Format(_("%s: %s, not '%s'"), option.box->GetLabelText(), RangeText(rule), option.state.text);
    }
    return said;
}

void OptionsPanel::Update(Option& option)
{
    const OptionRule& rule = kOptionRules[option.row];
    OptionState state;
    state.ticked = option.box->IsChecked();
    auto* text = dynamic_cast<wxTextCtrl*>(option.companion);
    auto* choice = dynamic_cast<wxChoice*>(option.companion);
    if (text)
        state.text = text->GetValue();
    if (choice)
        state.pick = choice->GetSelection();
    option.state = SettledOptionState(rule, state);
    // A field marked wrong is right again once its text is.
    if (option.marked && (!option.state.ticked || TakesValue(rule, option.state.text))) {
        MarkWrongValue(option.companion, false, RangeText(rule));
        option.marked = false;
    }

    // The field is left alone: setting its text anew would move the cursor.
    if (option.companion)
        option.companion->Enable(option.state.ticked);
    if (choice && choice->GetSelection() != option.state.pick)
        choice->SetSelection(option.state.pick);
    ApplyOptionState(m_args, rule, option.state);
    m_changed(rule.mode);
}
