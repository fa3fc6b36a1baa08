#include "command/ToolOptions.h"

#include <algorithm>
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

// The long options a word stands for, as getopt_long reads it: an exact
// name, else every name it is the start of. Empty for anything else.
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

// True when the word, an option of the tool, takes the next word as its
// value. Like getopt_long: an exact name wins; a start of names stands for
// the first of them when they all agree on taking a value, and is refused as
// ambiguous otherwise. The tools' short options take no value.
bool TakesNextWord(const std::vector<LongOption>& options, const wxString& word)
{
    if (word.find('=') != wxString::npos)
        return false;
    const std::vector<const LongOption*> meant = Meant(options, word);
    return !meant.empty() &&
           std::all_of(meant.begin(), meant.end(), [](const LongOption* option) { return option->takesValue; });
}

// The first word of the mode's options for which found(options, words, i)
// holds, each entry's words read as the tool reads them: an option's value is
// no option, and after "--" come only files. Empty when there is none.
template <typename Found> wxString FirstOptionWord(CommandMode mode, const CommandArgs& args, Found found)
{
    if (mode != CommandMode::Encode && mode != CommandMode::Decode)
        return wxString();
    const std::vector<LongOption>& options = mode == CommandMode::Encode ? EncoderOptions() : DecoderOptions();
    for (const wxArrayString& group : args.GetArgGroups(mode)) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i] == wxS("--"))
                break;
            if (found(options, group, i))
                return group[i];
            if (TakesNextWord(options, group[i]))
                ++i; // its value
        }
    }
    return wxString();
}
} // namespace

wxString OptionWantingValue(CommandMode mode, const CommandArgs& args)
{
    return FirstOptionWord(mode, args,
                           [](const std::vector<LongOption>& options, const wxArrayString& words, size_t i) {
                               return i + 1 == words.size() && TakesNextWord(options, words[i]);
                           });
}

wxString OptionThatOnlyPrints(CommandMode mode, const CommandArgs& args)
{
    return FirstOptionWord(
        mode, args, [](const std::vector<LongOption>& options, const wxArrayString& words, size_t i) {
            const wxString& word = words[i];
            // -h and -V, alone or among other short options.
            if (word.length() > 1 && word[0] == '-' && word[1] != '-')
                return word.find('h') != wxString::npos || word.find('V') != wxString::npos;
            const std::vector<const LongOption*> meant = Meant(options, word);
            return !meant.empty() && std::all_of(meant.begin(), meant.end(),
                                                 [](const LongOption* option) { return OnlyPrints(option->name); });
        });
}

bool GivesOption(CommandMode mode, const CommandArgs& args, const char* name)
{
    return !FirstOptionWord(mode, args,
                            [name](const std::vector<LongOption>& options, const wxArrayString& words, size_t i) {
                                const std::vector<const LongOption*> meant = Meant(options, words[i]);
                                return meant.size() == 1 && std::string(meant[0]->name) == name;
                            })
                .empty();
}
