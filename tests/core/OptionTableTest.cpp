#include "command/OptionTable.h"
#include "settings/IniHandler.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
// The option of that settings key.
const OptionRule& RuleOf(const char* key)
{
    for (const OptionRule& rule : kOptionRules)
        if (std::string(rule.key) == key)
            return rule;
    ADD_FAILURE() << "no option " << key;
    return kOptionRules[0];
}

OptionState State(bool ticked, const char* text, int pick = wxNOT_FOUND)
{
    return {ticked, U(text), pick};
}

std::string Describe(const OptionState& state)
{
    return std::string(state.ticked ? "ticked" : "unticked") + " \"" + Utf8(state.text) + "\" " +
           std::to_string(state.pick);
}

std::string ArgsOf(const OptionRule& rule, const OptionState& state)
{
    CommandArgs args;
    ApplyOptionState(args, rule, state);
    return Utf8(args.GetArgs(rule.mode));
}
} // namespace

// Each kind of option keeps its state in one key and gives the argument
// text the window shows for it.
TEST(OptionTable, EachKindIsStoredLoadedAndApplied)
{
    const struct
    {
        const char* key;
        OptionState state;
        const char* stored; // nullptr: no key, the state is the default
        const char* args;
    } cases[] = {
        {"OptionBitrate", State(false, "96"), nullptr, ""},
        {"OptionBitrate", State(true, "96"), "on 96", " --bitrate 96 "},
        {"OptionBitrate", State(true, ""), "on ", ""},
        {"OptionBitrate", State(false, "128"), "off 128", ""},
        {"OptionEncoding", State(false, "", 0), nullptr, ""},
        {"OptionEncoding", State(true, "", 2), "on hcbr", " --hard-cbr  "},
        {"OptionEncoding", State(false, "", 1), "off cvbr", ""},
        {"OptionComplexity", State(true, "", 10), "on 10", " --comp 10 "},
        {"OptionComplexity", State(true, "", 0), "on 0", " --comp 0 "},
        {"OptionFramesize", State(true, "", 0), "on 2.5", " --framesize 2.5 "},
        {"OptionDownmix", State(true, "", 1), "on stereo", " --downmix-stereo  "},
        {"OptionDownmix", State(true, ""), "on", ""},
        {"OptionArtist", State(true, "  Say \"Hi\" \\o/ "), "on   Say \"Hi\" \\o/ ",
         " --artist \"  Say \\\"Hi\\\" \\\\o/ \" "},
        {"OptionArtist", State(true, ""), "on ", ""},
        {"OptionTitle", State(true, "\xC3\xA9t\xC3\xA9 = x"), "on \xC3\xA9t\xC3\xA9 = x",
         " --title \"\xC3\xA9t\xC3\xA9 = x\" "},
        {"OptionExtra", State(true, ""), "on ", "   "},
        {"OptionExtra", State(true, "--comment a=b"), "on --comment a=b", "  --comment a=b "},
        {"OptionRate", State(true, "44100"), "on 44100", " --rate 44100 "},
        {"OptionGain", State(true, "-3"), "on -3", " --gain -3 "},
        {"OptionNoDither", State(true, ""), "on", " --no-dither  "},
        {"OptionForceWav", State(false, ""), nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + Describe(c.state));
        const OptionRule& rule = RuleOf(c.key);
        IniHandler settings;
        EXPECT_TRUE(SaveOptionState(settings, rule, c.state));
        if (c.stored)
            EXPECT_EQ(Utf8(settings.GetValue(c.key)), c.stored);
        else
            EXPECT_FALSE(settings.HasKey(c.key));
        EXPECT_EQ(Describe(LoadOptionState(settings, rule)), Describe(c.state));
        EXPECT_EQ(ArgsOf(rule, c.state), c.args);

        CommandArgs all;
        ApplyStoredOptions(settings, all);
        EXPECT_EQ(Utf8(all.GetArgs(rule.mode)), c.args);
    }
}

// A value the window could not have made gives the option's default, never
// an argument the window could not give.
TEST(OptionTable, AnInvalidStoredValueGivesTheDefault)
{
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = {
        {"OptionBitrate", ""},           {"OptionBitrate", "yes 128"},
        {"OptionBitrate", "On 128"},     {"OptionBitrate", " on 128"},
        {"OptionBitrate", "on 1234567"}, // over the field's six characters
        {"OptionEncoding", "on xbr"},    {"OptionEncoding", "on HCBR"},
        {"OptionEncoding", "on"}, // it always has a pick
        {"OptionEncoding", "on hcbr "},  {"OptionComplexity", "on 11"},
        {"OptionComplexity", "on -1"},   {"OptionFramesize", "on 2,5"},
        {"OptionDownmix", "on quad"},    {"OptionDownmix", "off stereo"}, // unticked, it has no pick
        {"OptionNoDither", "on please"}, {"OptionNoDither", "on "},
        {"OptionForceWav", "1"},         {"OptionGain", "ticked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        const OptionRule& rule = RuleOf(c.key);
        IniHandler settings;
        ASSERT_TRUE(settings.SetValue(c.key, U(c.value)));
        EXPECT_EQ(Describe(LoadOptionState(settings, rule)), Describe(DefaultOptionState(rule)));
        CommandArgs args;
        ApplyStoredOptions(settings, args);
        EXPECT_EQ(Utf8(args.GetArgs(CommandMode::Encode)), "");
        EXPECT_EQ(Utf8(args.GetArgs(CommandMode::Decode)), "");
    }
    // Six characters are within the bitrate field's limit.
    IniHandler settings;
    settings.SetValue("OptionBitrate", "on 123456");
    EXPECT_EQ(Describe(LoadOptionState(settings, RuleOf("OptionBitrate"))), Describe(State(true, "123456")));
}

// Protects against a NUL in a stored value cutting the argument short: the
// tool would get the text before it and nobody would know. The option
// starts at its default, one warning names the key, and the line is left
// in the file as it was read.
TEST(OptionTable, AStoredValueWithANulIsRefusedAndSaid)
{
    using namespace std::string_literals;
    const struct
    {
        const char* key;
        std::string value;
    } cases[] = {
        {"OptionTitle", "on A\0B"s},               // inside a field's text
        {"OptionTitle", "on \0"s},                 // a field's whole text
        {"OptionExtra", "on --comment a=b\0--c"s}, // between arguments
        {"OptionBitrate", "on 12\0"s},             // within the field's limit
        {"OptionEncoding", "on hcbr\0"s},          // after a choice's item
        {"OptionNoDither", "on\0"s},               // after a flag's tick
        {"OptionGain", "o\0n -3"s},                // inside the tick
    };
    TempDir dir;
    const std::string path = dir / "zendrel.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + testing::PrintToString(c.value));
        const std::string file = std::string(c.key) + " = " + c.value + "\r\nZzz = 1\r\n";
        WriteFile(path, file);
        IniHandler settings;
        settings.Load(U(path));
        const OptionRule& rule = RuleOf(c.key);
        LogRecorder log;
        EXPECT_EQ(Describe(LoadOptionState(settings, rule)), Describe(DefaultOptionState(rule)));
        EXPECT_EQ(log.messages.size(), 1u) << testing::PrintToString(log.messages);
        EXPECT_EQ(log.Containing(c.key).size(), 1u) << testing::PrintToString(log.messages);

        CommandArgs args;
        ApplyStoredOptions(settings, args);
        EXPECT_EQ(Utf8(args.GetArgs(CommandMode::Encode)), "");
        EXPECT_EQ(Utf8(args.GetArgs(CommandMode::Decode)), "");

        // Saving the untouched option says nothing more and keeps the line.
        log.messages.clear();
        EXPECT_TRUE(SaveOptionState(settings, rule, DefaultOptionState(rule)));
        settings.Save(U(path));
        EXPECT_EQ(log.messages.size(), 0u) << testing::PrintToString(log.messages);
        EXPECT_EQ(ReadFile(path), file);
    }
}

TEST(OptionTable, UntickingDownmixClearsItsPick)
{
    const OptionRule& downmix = RuleOf("OptionDownmix");
    EXPECT_EQ(SettledOptionState(downmix, State(false, "", 1)).pick, wxNOT_FOUND);
    EXPECT_EQ(SettledOptionState(downmix, State(true, "", 1)).pick, 1);
    EXPECT_EQ(SettledOptionState(RuleOf("OptionEncoding"), State(false, "", 2)).pick, 2);
    EXPECT_EQ(DefaultOptionState(downmix).pick, wxNOT_FOUND);
}

// What a window does to the settings file at close: nothing for options it
// left alone, whatever another window sharing the file saved meanwhile.
TEST(OptionTable, SavingWritesOnlyTheOptionsThatChanged)
{
    TempDir dir;
    const std::string path = dir / "zendrel.ini";
    const auto defaults = [](IniHandler& settings) {
        for (const OptionRule& rule : kOptionRules)
            EXPECT_TRUE(SaveOptionState(settings, rule, DefaultOptionState(rule)));
    };

    // Options left at their default: the file comes back byte for byte,
    // an option key the window cannot read included.
    const std::string untouched = "ExeDir = /usr/bin\r\nMusicDir = /m\xE9\r\nOptionBitrate = banana\r\n"
                                  "OptionGain = off 0\r\nZzz = kept\r\n";
    WriteFile(path, untouched);
    {
        IniHandler settings;
        settings.Load(U(path));
        defaults(settings);
        settings.Save(U(path));
    }
    EXPECT_EQ(ReadFile(path), untouched);

    // A key whose option is back at its default is removed; one whose
    // option is as loaded is left alone.
    WriteFile(path, "OptionArtist = on A\r\nOptionBitrate = on 128\r\nOptionRate = on 44100\r\n");
    {
        IniHandler settings;
        settings.Load(U(path));
        EXPECT_TRUE(SaveOptionState(settings, RuleOf("OptionBitrate"), DefaultOptionState(RuleOf("OptionBitrate"))));
        EXPECT_TRUE(SaveOptionState(settings, RuleOf("OptionRate"), State(true, "44100")));
        EXPECT_TRUE(SaveOptionState(settings, RuleOf("OptionArtist"), State(false, "A")));
        settings.Save(U(path));
    }
    EXPECT_EQ(ReadFile(path), "OptionArtist = off A\r\nOptionRate = on 44100\r\n");

    // Two windows: the one that left an option alone keeps what the other
    // saved for it.
    WriteFile(path, "");
    IniHandler first, second;
    first.Load(U(path));
    second.Load(U(path));
    EXPECT_TRUE(SaveOptionState(second, RuleOf("OptionBitrate"), State(true, "128")));
    second.Save(U(path));
    defaults(first);
    first.Save(U(path));
    EXPECT_EQ(ReadFile(path), "OptionBitrate = on 128\r\n");
}

// A text with a line break would be read back as two entries: the option is
// not remembered, and what the settings held for it goes.
TEST(OptionTable, ATextWithALineBreakIsNotStored)
{
    TempDir dir;
    const std::string path = dir / "zendrel.ini";
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        WriteFile(path, "OptionArtist = on Old\r\nOptionTitle = on T\r\n");
        IniHandler settings;
        settings.Load(U(path));
        const OptionState broken = State(true, (std::string("x") + lineBreak + "OpusEnc = /evil").c_str());
        EXPECT_FALSE(SaveOptionState(settings, RuleOf("OptionArtist"), broken));
        EXPECT_FALSE(SaveOptionState(settings, RuleOf("OptionExtra"), broken));
        EXPECT_EQ(Describe(LoadOptionState(settings, RuleOf("OptionArtist"))),
                  Describe(DefaultOptionState(RuleOf("OptionArtist"))));
        settings.Save(U(path));
        EXPECT_EQ(ReadFile(path), "OptionTitle = on T\r\n");
    }
}

// A field of numbers takes the numbers its tool takes, written as the tool
// reads them: "abc" would reach opusenc as a bitrate of 0.
TEST(OptionTable, AFieldOfNumbersTakesOnlyWhatItsToolTakes)
{
    const struct
    {
        const char* key;
        const char* text;
        bool takes;
    } cases[] = {
        {"OptionBitrate", "96", true},        {"OptionBitrate", "6", true},
        {"OptionBitrate", "6.5", true},       {"OptionBitrate", "2048", true},
        {"OptionBitrate", "5", false},        {"OptionBitrate", "2049", false},
        {"OptionBitrate", "abc", false},      {"OptionBitrate", "", false},
        {"OptionBitrate", "96k", false},      {"OptionBitrate", " 96", false},
        {"OptionBitrate", "1e2", false},      {"OptionBitrate", ".5", false},
        {"OptionBitrate", "64.", false},      {"OptionBitrate", "6,5", false},
        {"OptionBitrate", "+64", true},       {"OptionRate", "48000", true},
        {"OptionRate", "8000", true},         {"OptionRate", "7999", false},
        {"OptionRate", "192000", true},       {"OptionRate", "192001", false},
        {"OptionRate", "44100.5", false},     {"OptionGain", "0", true},
        {"OptionGain", "-6.5", true},         {"OptionGain", "-100", true},
        {"OptionGain", "100.5", false},       {"OptionGain", "--3", false},
        {"OptionGain", "-", false},           {"OptionArtist", "anything at all", true},
        {"OptionExtra", "--comment x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakesValue(RuleOf(c.key), U(c.text)), c.takes) << c.key << " \"" << c.text << "\"";
    EXPECT_EQ(RangeText(RuleOf("OptionBitrate")), "6 to 2048");
    EXPECT_EQ(RangeText(RuleOf("OptionGain")), "-100 to 100");
    EXPECT_EQ(RangeText(RuleOf("OptionArtist")), "");
}
