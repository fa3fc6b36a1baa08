#pragma once

#include "command/CommandArgs.h"

#include <cstddef>
#include <vector>
#include <wx/string.h>

class IniHandler;

// How an option's state becomes its argument entry.
enum class Argument
{
    Text,        // name and the field's text, when the text is not empty
    QuotedText,  // the same, the text shown quoted
    RawText,     // the empty name and the field's text, even when empty, split into arguments
    ChoiceValue, // name and the picked item
    ChoiceName,  // name + the picked item, with no value
    Flag         // name alone
};

// What an untick does to a choice's pick.
enum class Pick
{
    Kept,
    Anew // cleared: the item is picked again after every tick
};

// One encoder or decoder option: a tick, with a field or a choice or
// neither, as the window shows it and the settings keep it.
struct OptionRule
{
    CommandMode mode;
    const char* key;  // in the settings file
    const char* name; // the argument's name, or its start for ChoiceName
    Argument argument;
    const char* text;               // a field's default text
    std::vector<const char*> items; // a choice's items, as the tool takes them
    int pick;                       // a choice's default pick, wxNOT_FOUND for none
    size_t maxLength;               // a field's limit in characters, 0 for none
    Pick pickRule;
    // The numbers a field takes, from least to most; none when least is
    // not below most.
    double least = 0;
    double most = 0;
    bool whole = false; // only whole numbers

    bool HasField() const;
    bool HasChoice() const;
};

inline constexpr size_t kOptionCount = 12;
// In the order the window shows them.
extern const OptionRule kOptionRules[kOptionCount];

// What an option's controls hold.
struct OptionState
{
    bool ticked = false;
    wxString text;          // a field's text
    int pick = wxNOT_FOUND; // a choice's item

    bool operator==(const OptionState& other) const
    {
        return ticked == other.ticked && text == other.text && pick == other.pick;
    }
    bool operator!=(const OptionState& other) const { return !(*this == other); }
};

// True when the tool takes text as the field's value: for a field of
// numbers, a number written in digits (with a '.' where it may have a
// fraction) in its range. Any text for the other fields.
bool TakesValue(const OptionRule& rule, const wxString& text);
// The numbers a field of numbers takes, as its tooltip says them:
// "6 to 2048"; empty for any other option.
wxString RangeText(const OptionRule& rule);

OptionState DefaultOptionState(const OptionRule& rule);
// The state the controls settle in: an untick clears a Pick::Anew choice.
OptionState SettledOptionState(const OptionRule& rule, OptionState state);

// The state the settings hold for the option: its default when they hold no
// key for it or a value the window could not have made (an unknown item, a
// text over the field's limit, anything else). A value holding a NUL is
// refused too, and the log says so, naming the key: the text after the NUL
// would be lost.
OptionState LoadOptionState(const IniHandler& settings, const OptionRule& rule);
// Sets the option's key when the state differs from what the settings hold,
// or removes it when the state is the default. False when the state cannot
// be kept (a text with a line break): the key is removed then, so that the
// option starts at its default next time.
bool SaveOptionState(IniHandler& settings, const OptionRule& rule, const OptionState& state);
// Replaces the option's argument entry by the one the state stands for.
void ApplyOptionState(CommandArgs& args, const OptionRule& rule, const OptionState& state);
// The argument an item ends a ChoiceName option's name with: the item,
// except where the tool spells it out (opusenc's hard constant bitrate is
// "--hard-cbr"; the choice shows "hcbr").
wxString ChoiceArgumentName(const wxString& item);

// Every option as the settings hold it, into args: the window's options at
// its start.
void ApplyStoredOptions(const IniHandler& settings, CommandArgs& args);
