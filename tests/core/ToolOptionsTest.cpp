#include "command/ToolOptions.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace
{
CommandArgs WithExtra(CommandMode mode, const char* extra)
{
    CommandArgs args;
    args.SetArg("", mode, extra, ArgValue::Split);
    return args;
}
} // namespace

// An option that would take the next word as its value is found where the
// tools' parsers find one: an exact name, or a start of names that all take
// a value; never one whose value is given.
TEST(ToolOptions, AnOptionLeftWithoutItsValueIsFound)
{
    const struct
    {
        CommandMode mode;
        const char* extra;
        const char* wanting;
    } cases[] = {
        {CommandMode::Encode, "--save-range", "--save-range"},
        {CommandMode::Encode, "--comment a=b --save-range", "--save-range"},
        {CommandMode::Encode, "--save-range file.txt", ""},
        {CommandMode::Encode, "--save-range=file.txt", ""},
        {CommandMode::Encode, "--title --save-range", ""}, // the title's value
        {CommandMode::Encode, "--sav", "--sav"},           // a start of one name
        {CommandMode::Encode, "--com", "--com"},           // comment, comp, complexity: all take one
        {CommandMode::Encode, "--raw-", "--raw-"},
        {CommandMode::Encode, "--r", ""}, // raw takes none: ambiguous, refused by the tool itself
        {CommandMode::Encode, "--comp", "--comp"},
        {CommandMode::Encode, "--quiet --vbr", ""},
        {CommandMode::Encode, "--unknown", ""},
        {CommandMode::Encode, "-- --save-range", ""}, // a file to the tool
        {CommandMode::Encode, "", ""},
        {CommandMode::Decode, "--rate", "--rate"},
        {CommandMode::Decode, "--force-wav", ""},
        {CommandMode::Info, "--save-range", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(OptionWantingValue(c.mode, WithExtra(c.mode, c.extra)), c.wanting);
    }
    // Each entry on its own: a ticked option after Extra is not its value.
    CommandArgs args = WithExtra(CommandMode::Encode, "--save-range");
    args.SetArg("--bitrate", CommandMode::Encode, "96");
    EXPECT_EQ(OptionWantingValue(CommandMode::Encode, args), "--save-range");
}

// An option with which the tool only prints its own text, which would be the
// output, is found however it is spelled; not where it is an option's value.
TEST(ToolOptions, AnOptionThatOnlyPrintsIsFound)
{
    const struct
    {
        CommandMode mode;
        const char* extra;
        const char* prints;
    } cases[] = {
        {CommandMode::Encode, "--help", "--help"},
        {CommandMode::Encode, "--quiet --version", "--version"},
        {CommandMode::Encode, "--ver", "--ver"}, // version, version-short
        {CommandMode::Encode, "--help-p", "--help-p"},
        {CommandMode::Encode, "-V", "-V"},
        {CommandMode::Encode, "--comment -V", ""}, // the comment's value
        {CommandMode::Encode, "--title=--help", ""},
        {CommandMode::Encode, "--hard-cbr", ""},
        {CommandMode::Encode, "-- --help", ""},
        {CommandMode::Decode, "--help", "--help"},
        {CommandMode::Info, "--help", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(OptionThatOnlyPrints(c.mode, WithExtra(c.mode, c.extra)), c.prints);
    }
}

// The installed tools agree: every long option their help names takes a
// value exactly when it is found wanting one alone.
// An option is given when a word stands for it as the tool reads it: by its
// name, a start of it that names it alone, with "=" and a value; never as
// another option's value or after "--".
TEST(ToolOptions, AGivenOptionIsFoundHoweverItIsSpelled)
{
    const struct
    {
        const char* extra;
        bool album;
    } cases[] = {
        {"--album x", true},
        {"--album=x", true},
        {"--alb x", true},
        {"--al x", true}, // no other option starts so
        {"--comment --album", false},
        {"-- --album x", false},
        {"--albums x", false},
        {"--artist a", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GivesOption(CommandMode::Encode, WithExtra(CommandMode::Encode, c.extra), "album"), c.album)
            << c.extra;
    EXPECT_FALSE(GivesOption(CommandMode::Decode, WithExtra(CommandMode::Encode, "--album x"), "album"));
}

TEST(ToolOptions, TheInstalledToolsAgree)
{
    TempDir dir;
    for (const auto& [tool, mode] : {std::pair{"opusenc", CommandMode::Encode}, {"opusdec", CommandMode::Decode}}) {
        ASSERT_EQ(Shell(std::string(tool) + " --help > " + ShellQuote(dir / "help") + " 2>&1 < /dev/null"), 0) << tool;
        const std::string help = ReadFile(dir / "help");
        std::set<std::string> names;
        const std::regex option("(^|[ ,])(--[a-z][a-z0-9-]*)");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
            names.insert((*it)[2]);
        ASSERT_GT(names.size(), 8u) << help;
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(tool) + " " + name);
            const std::string out = dir / "out";
            Shell(std::string(tool) + " " + name + " > " + ShellQuote(out) + " 2>&1 < /dev/null");
            const bool wants = ReadFile(out).find("requires an argument") != std::string::npos;
            EXPECT_EQ(!OptionWantingValue(mode, WithExtra(mode, name.c_str())).empty(), wants);
        }
    }
}
