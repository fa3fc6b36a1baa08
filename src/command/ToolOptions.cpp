#include "command/ToolOptions.h"

#include <vector>

namespace
{
struct LongOption
{
    const char* name;
    bool takesValue;
};

// The options with which a tool prints its own text on its standard output,
// the output file here, and ends.
bool OnlyPrints(const std::string& name)
{
    return name == "help" || name == "help-picture" || name == "version" || name == "version-short";
}

// The long options of opus-tools 0.2, as each tool's getopt_long table
// holds them.
const std::vector<LongOption>& EncoderOptions()
{
    static const std::vector<LongOption> options = {
        {"quiet", false},
        {"bitrate", true},
        {"hard-cbr", false},
        {"vbr", false},
        {"cvbr", false},
        {"music", false},
        {"speech", false},
        {"comp", true},
        {"complexity", true},
        {"framesize", true},
        {"expect-loss", true},
        {"downmix-mono", false},
        {"downmix-stereo", false},
        {"no-downmix", false},
        {"no-phase-inv", false},
        {"max-delay", true},
        {"serial", true},
        {"save-range", true},
        {"set-ctl-int", true},
        {"help", false},
        {"help-picture", false},
        {"raw", false},
        {"raw-bits", true},
        {"raw-rate", true},
        {"raw-chan", true},
        {"raw-endianness", true},
        {"ignorelength", false},
        {"version", false},
        {"version-short", false},
        {"comment", true},
        {"artist", true},
        {"title", true},
        {"album", true},
        {"date", true},
        {"genre", true},
        {"picture", true},
        {"padding", true},
        {"discard-comments", false},
        {"discard-pictures", false},
        {"tracknumber", true},
    };
    return options;
}

const std::vector<LongOption>& DecoderOptions()
{
    static const std::vector<LongOption> options = {
        {"help", false},         {"quiet", false},     {"version", false},    {"version-short", false},
        {"rate", true},          {"gain", true},       {"no-dither", false},  {"float", false},
        {"force-stereo", false}, {"force-wav", false}, {"packet-loss", true}, {"save-range", true},
    };
    return options;
}

// True when the word, an option of the tool, takes the next word as its
// value. Like getopt_long: an exact name wins; a start of names stands for
// the first of them when they all agree on taking a value, and is refused as
// ambiguous otherwise. The tools' short options take no value.
bool TakesNextWord(const std::vector<LongOption>& options, const wxString& word)
{
    if (!word.StartsWith(wxS("--")) || word == wxS("--") || word.find('=') != wxString::npos)
        return false;
    const std::string name = word.Mid(2).utf8_string();
    bool any = false, allTakeValue = true;
    for (const LongOption& option : options) {
        if (name == option.name)
            return option.takesValue;
        if (std::string(option.name).compare(0, name.size(), name) == 0) {
            any = true;
            allTakeValue = allTakeValue && option.takesValue;
        }
    }
    return any && allTakeValue;
}
} // namespace

// The long option a word stands for, as getopt_long reads it: an exact name,
// else the names it starts, all of one kind. Empty for anything else.
std::vector<const LongOption*> Meant(const std::vector<LongOption>& options, const wxString& word)
{
    std::vector<const LongOption*> meant;
    if (!word.StartsWith(wxS("--")) || word == wxS("--"))
        return meant;
    const std::string name = word.Mid(2).BeforeFirst('=').utf8_string();
    for (const LongOption& option : options) {
        if (name == option.name)
            return {&option};
        if (std::string(option.name).compare(0, name.size(), name) == 0)
            meant.push_back(&option);
    }
    return meant;
}

wxString OptionWantingValue(CommandMode mode, const CommandArgs& args)
{
    if (mode != CommandMode::Encode && mode != CommandMode::Decode)
        return wxString();
    const std::vector<LongOption>& options = mode == CommandMode::Encode ? EncoderOptions() : DecoderOptions();
    for (const wxArrayString& group : args.GetArgGroups(mode)) {
        for (size_t i = 0; i < group.size(); ++i) {
            // Everything after "--" is a file to the tool.
            if (group[i] == wxS("--"))
                break;
            if (!TakesNextWord(options, group[i]))
                continue;
            if (i + 1 == group.size())
                return group[i];
            ++i; // its value
        }
    }
    return wxString();
}

wxString OptionThatOnlyPrints(CommandMode mode, const CommandArgs& args)
{
    if (mode != CommandMode::Encode && mode != CommandMode::Decode)
        return wxString();
    const std::vector<LongOption>& options = mode == CommandMode::Encode ? EncoderOptions() : DecoderOptions();
    for (const wxArrayString& group : args.GetArgGroups(mode)) {
        for (size_t i = 0; i < group.size(); ++i) {
            const wxString& word = group[i];
            if (word == wxS("--"))
                break;
            // -h and -V, alone or among other short options.
            if (word.length() > 1 && word[0] == '-' && word[1] != '-' &&
                (word.find('h') != wxString::npos || word.find('V') != wxString::npos))
                return word;
            const std::vector<const LongOption*> meant = Meant(options, word);
            bool prints = !meant.empty();
            for (const LongOption* option : meant)
                prints = prints && OnlyPrints(option->name);
            if (prints)
                return word;
            if (TakesNextWord(options, word))
                ++i; // its value
        }
    }
    return wxString();
}
