/*
 * Carries an option between its three forms: the state of a window control, the stored setting and
 * the tool's arguments. The rows of kOptionRules drive all three. Loading decodes the setting or
 * falls back on the row's default, and saving writes what Encode makes, so Encode and Decode must
 * stay in step. ApplyOptionState replaces the option's entries in CommandArgs by those of a new
 * state. TakesValue and RangeText describe the number fields; loading and applying do not consult
 * them.
 */
#include "command/OptionTable.h"

#include "settings/IniHandler.h"

#include <optional>
#include <utility>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
OptionRule Field(CommandMode mode, const char* key, const char* name, Argument argument, const char* text,
                 size_t maxLength = 0)
{
    // Filled by position, so it follows the member order of OptionRule. The range is not given
    // here; Number sets it afterwards. A maxLength of 0 means no limit.
    return {mode, key, name, argument, text, {}, wxNOT_FOUND, maxLength, Pick::Kept};
}

// A field of numbers from least to most.
OptionRule Number(CommandMode mode, const char* key, const char* name, const char* text, size_t maxLength, double least,
                  double most, bool whole)
{
    OptionRule rule = Field(mode, key, name, Argument::Text, text, maxLength);
    rule.least = least;
    rule.most = most;
    rule.whole = whole;
    return rule;
}

// The pick is an index into items, or wxNOT_FOUND for none: 3 in the frame sizes is "20". Under
// ChoiceName the item completes the name, as "--" and "vbr" make "--vbr".
OptionRule Choice(CommandMode mode, const char* key, const char* name, Argument argument,
                  std::vector<const char*> items, int pick, Pick pickRule = Pick::Kept)
{
    return {mode, key, name, argument, "", std::move(items), pick, 0, pickRule};
}

OptionRule Flag(CommandMode mode, const char* key, const char* name)
{
    return {mode, key, name, Argument::Flag, "", {}, wxNOT_FOUND, 0, Pick::Kept};
}

// A stored state is the tick, then for a field a space and its text, for a
// choice with a pick a space and the item: "on 128", "off vbr", "on".
const wxString kTicked = wxS("on");
const wxString kUnticked = wxS("off");

wxString Text(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

wxString Encode(const OptionRule& rule, const OptionState& state)
{
    wxString value = state.ticked ? kTicked : kUnticked;
    // The text is kept for an unticked field too, so that ticking it again brings the text back. A
    // choice is stored by its item, not its index, so reordering the items does not change what a
    // stored setting means.
    if (rule.HasField())
        value << ' ' << state.text;
    else if (rule.HasChoice() && state.pick != wxNOT_FOUND)
        value << ' ' << Text(rule.items[static_cast<size_t>(state.pick)]);
    return value;
}

// A NUL would end the tool's argument there, and the field's text: what
// follows it would be lost without a word.
bool HoldsNul(const wxString& value)
{
    return value.find(wxUniChar(0)) != wxString::npos;
}

// Only a state the window's controls can hold.
std::optional<OptionState> Decode(const OptionRule& rule, const wxString& value)
{
    if (HoldsNul(value))
        return std::nullopt;
    wxString rest;
    // Splits at the first space alone: "on a b" is ticked with the text "a b".
    const wxString tick = value.BeforeFirst(' ', &rest);
    const bool hasRest = value.find(' ') != wxString::npos;
    OptionState state;
    if (tick == kTicked)
        state.ticked = true;
    else if (tick != kUnticked)
        return std::nullopt;

    if (rule.HasField()) {
        // Just the length is checked: "on 1234567" is refused for a limit of 6, while a number out
        // of range is loaded as it stands.
        if (rule.maxLength && rest.length() > rule.maxLength)
            return std::nullopt;
        state.text = rest;
    } else if (rule.HasChoice()) {
        // A bare "on" is valid for the downmix, which starts without a pick, but not for the
        // encoding. An item the table does not list refuses the whole value, tick included.
        if (hasRest) {
            for (size_t i = 0; i < rule.items.size() && state.pick == wxNOT_FOUND; ++i)
                if (rest == Text(rule.items[i]))
                    state.pick = static_cast<int>(i);
            if (state.pick == wxNOT_FOUND)
                return std::nullopt;
        } else if (rule.pick != wxNOT_FOUND) {
            // This choice always has a pick.
            return std::nullopt;
        }
    } else if (hasRest) {
        return std::nullopt;
    }
    // Settled here as well, so a stored "off mono" of the downmix comes back without a pick.
    return SettledOptionState(rule, state);
}
} // namespace

// clang-format off
const OptionRule kOptionRules[kOptionCount] = {
    // kbit/s: 6 to 256 a channel, for up to 8 channels.
    Number(CommandMode::Encode, "OptionBitrate", "--bitrate", "96", 6, 6, 2048, false),
    Choice(CommandMode::Encode, "OptionEncoding", "--", Argument::ChoiceName, {"vbr", "cvbr", "hcbr"}, 0),
    Choice(CommandMode::Encode, "OptionComplexity", "--comp", Argument::ChoiceValue,
           {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10),
    Choice(CommandMode::Encode, "OptionFramesize", "--framesize", Argument::ChoiceValue,
           {"2.5", "5", "10", "20", "40", "60"}, 3),
    Choice(CommandMode::Encode, "OptionDownmix", "--downmix-", Argument::ChoiceName, {"mono", "stereo"}, wxNOT_FOUND,
           Pick::Anew),
    Field(CommandMode::Encode, "OptionArtist", "--artist", Argument::QuotedText, ""),
    Field(CommandMode::Encode, "OptionTitle", "--title", Argument::QuotedText, ""),
    Field(CommandMode::Encode, "OptionExtra", "", Argument::RawText, ""),
    // Hz: below 8000 the decoder decodes at 48000 instead.
    Number(CommandMode::Decode, "OptionRate", "--rate", "48000", 0, 8000, 192000, true),
    // dB.
    Number(CommandMode::Decode, "OptionGain", "--gain", "0", 0, -100, 100, false),
    Flag(CommandMode::Decode, "OptionNoDither", "--no-dither"),
    Flag(CommandMode::Decode, "OptionForceWav", "--force-wav"),
};
// clang-format on

bool TakesValue(const OptionRule& rule, const wxString& text)
{
    // Without a range, as in the artist's field, any text will do.
    if (!(rule.least < rule.most))
        return true;
    // Digits, a sign first, and for a fraction one '.' between digits: what
    // the tools read as that very number.
    size_t at = text.StartsWith(wxS("-")) || text.StartsWith(wxS("+")) ? 1 : 0;
    // For the gain, "-3.5" passes: the sign is skipped, and the point has a digit before it and
    // more text after it. ".5", "5.", "1e3" and a lone "-" fail, as does "48000.5" for the rate,
    // which is whole.
    bool digits = false, point = false;
    for (; at < text.length(); ++at) {
        const wxUniChar c = text[at];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point && !rule.whole && digits && at + 1 < text.length()) {
            point = true;
        } else {
            return false;
        }
    }
    double value = 0;
    // ToCDouble reads '.' as the decimal point in any locale, and both ends of the range are
    // allowed. Empty text fails for want of digits.
    return digits && text.ToCDouble(&value) && value >= rule.least && value <= rule.most;
}

wxString RangeText(const OptionRule& rule)
{
    if (!(rule.least < rule.most))
        return wxString();
    // TRANSLATORS: the least and the most number an option's field takes.
    return wxString::Format(_("%s to %s"), wxString::FromCDouble(rule.least), wxString::FromCDouble(rule.most));
}

bool OptionRule::HasField() const
{
    return argument == Argument::Text || argument == Argument::QuotedText || argument == Argument::RawText;
}

bool OptionRule::HasChoice() const
{
    return argument == Argument::ChoiceValue || argument == Argument::ChoiceName;
}

OptionState DefaultOptionState(const OptionRule& rule)
{
    OptionState state;
    if (rule.HasField())
        state.text = Text(rule.text);
    if (rule.HasChoice())
        state.pick = rule.pick;
    return state;
}

// Under Pick::Anew an unticked choice forgets its pick, so the user must choose again; other rules
// keep the pick while unticked.
OptionState SettledOptionState(const OptionRule& rule, OptionState state)
{
    if (!state.ticked && rule.pickRule == Pick::Anew)
        state.pick = wxNOT_FOUND;
    return state;
}

namespace
{
// Gives the default both for a missing key and for a value Decode refuses, without a warning, so
// SaveOptionState can compare with it quietly.
OptionState StoredOptionState(const IniHandler& settings, const OptionRule& rule)
{
    const wxString key = Text(rule.key);
    if (settings.HasKey(key))
        if (const std::optional<OptionState> state = Decode(rule, settings.GetValue(key)))
            return *state;
    return DefaultOptionState(rule);
}
} // namespace

OptionState LoadOptionState(const IniHandler& settings, const OptionRule& rule)
{
    const wxString key = Text(rule.key);
    // This only warns. The fall back to the default comes from Decode, which refuses the same
    // value.
    if (settings.HasKey(key) && HoldsNul(settings.GetValue(key)))
        wxLogWarning(_("The setting %s holds a NUL byte, which no option can take: the option starts at its "
                       "default."),
                     key);
    return StoredOptionState(settings, rule);
}

bool SaveOptionState(IniHandler& settings, const OptionRule& rule, const OptionState& state)
{
    // What another window sharing the file saved meanwhile stays, unless
    // this window changed the option itself.
    if (state == StoredOptionState(settings, rule))
        return true;
    const wxString key = Text(rule.key);
    // A default is stored as no key at all, so the option follows the table if its default
    // changes.
    if (state == DefaultOptionState(rule)) {
        settings.RemoveKey(key);
        return true;
    }
    if (settings.SetValue(key, Encode(rule, state)))
        return true;
    // The older value goes too when the new one cannot be set; otherwise the next load would bring
    // back a state the user has left.
    if (settings.HasKey(key))
        settings.RemoveKey(key);
    return false;
}

// The item is stored and listed as "hcbr", but the argument must read "--hard-cbr". Removing and
// setting both go through here, so that they agree on the name.
wxString ChoiceArgumentName(const wxString& item)
{
    return item == wxS("hcbr") ? wxString(wxS("hard-cbr")) : item;
}

void ApplyOptionState(CommandArgs& args, const OptionRule& rule, const OptionState& state)
{
    const wxString name = Text(rule.name);
    // A choice that ends the name leaves one possible entry per item.
    if (rule.argument == Argument::ChoiceName) {
        // Each item makes a name of its own, so setting "--hard-cbr" would not replace "--vbr" and
        // the encoder would get both.
        for (const char* item : rule.items)
            args.RemoveArg(name + ChoiceArgumentName(Text(item)));
    } else {
        args.RemoveArg(name);
    }
    if (!state.ticked)
        return;
    const bool picked = state.pick >= 0 && static_cast<size_t>(state.pick) < rule.items.size();
    const wxString item = picked ? Text(rule.items[static_cast<size_t>(state.pick)]) : wxString();
    switch (rule.argument) {
    case Argument::Text:
        // Empty text leaves the option out: the name alone would make the tool take the next
        // argument as its value.
        if (!state.text.empty())
            args.SetArg(name, rule.mode, state.text);
        break;
    case Argument::QuotedText:
        if (!state.text.empty())
            args.SetArg(name, rule.mode, state.text, ArgValue::Quoted);
        break;
    case Argument::RawText:
        // The row has an empty name, so the text supplies whole arguments: --a "b c" becomes --a
        // and b c. Empty text needs no check, as there is no name to be left without a value.
        args.SetArg(name, rule.mode, state.text, ArgValue::Split);
        break;
    case Argument::ChoiceValue:
        if (picked)
            args.SetArg(name, rule.mode, item);
        break;
    case Argument::ChoiceName:
        if (picked)
            args.SetArg(name + ChoiceArgumentName(item), rule.mode, wxString());
        break;
    case Argument::Flag:
        args.SetArg(name, rule.mode, wxString());
        break;
    }
}

void ApplyStoredOptions(const IniHandler& settings, CommandArgs& args)
{
    // The order of the rows does not affect the command, since CommandArgs sorts its entries by
    // name.
    for (const OptionRule& rule : kOptionRules)
        ApplyOptionState(args, rule, LoadOptionState(settings, rule));
}
