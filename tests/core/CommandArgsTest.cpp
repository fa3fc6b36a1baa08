/*
 * Checks how named options become the argument text and the argument list of a command, separately
 * for encoding and decoding. Table rows are fed through SetArg into a CommandArgs made for that
 * row, then GetArgs and GetArgList are compared with hand-written results. The last test also
 * passes the text through SplitCommandLine, so quoting in one direction and splitting in the other
 * must change together.
 */
#include "command/CommandArgs.h"
#include "command/QuoteArg.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

// The spaces are part of the contract: each entry is a space, its name, a space, its value and a
// space. So a flag ends in two spaces, two entries meet with two between them, and an empty Extra,
// with neither name nor value, gives three.
TEST(CommandArgs, ArgumentTextOfEachMode)
{
    struct Arg
    {
        const char* name;
        CommandMode mode;
        const char* value;
        // Rows that leave this out are Plain, where an empty value makes the option a flag.
        ArgValue kind = ArgValue::Plain;
    };
    const struct
    {
        std::vector<Arg> args;
        const char* encoder;
        const char* decoder;
    } cases[] = {
        {{}, "", ""},
        {{{"--bitrate", CommandMode::Encode, "96"}}, " --bitrate 96 ", ""},
        {{{"--vbr", CommandMode::Encode, ""}, {"--bitrate", CommandMode::Encode, "96"}}, " --bitrate 96  --vbr  ", ""},
        {{{"--bitrate", CommandMode::Encode, "96"}, {"", CommandMode::Encode, "--comment tag=value", ArgValue::Split}},
         "  --comment tag=value  --bitrate 96 ",
         ""},
        {{{"--rate", CommandMode::Decode, "48000"}, {"--force-wav", CommandMode::Decode, ""}},
         "",
         " --force-wav   --rate 48000 "},
        {{{"--gain", CommandMode::Decode, "0"}, {"--bitrate", CommandMode::Encode, "96"}},
         " --bitrate 96 ",
         " --gain 0 "},
        {{{"", CommandMode::Encode, "", ArgValue::Split}}, "   ", ""},
        {{{"--title", CommandMode::Encode, "t", ArgValue::Quoted},
          {"--artist", CommandMode::Encode, "a", ArgValue::Quoted},
          {"--bitrate", CommandMode::Encode, "8"}},
         " --artist \"a\"  --bitrate 8  --title \"t\" ",
         ""},
    };
    for (const auto& c : cases) {
        CommandArgs args;
        // Entries are set in row order but expected sorted by name: title, artist, bitrate come
        // out as artist, bitrate, title. The empty name of Extra sorts before them all, even when
        // set last.
        for (const Arg& a : c.args)
            args.SetArg(a.name, a.mode, a.value, a.kind);
        EXPECT_EQ(args.GetArgs(CommandMode::Encode), c.encoder);
        EXPECT_EQ(args.GetArgs(CommandMode::Decode), c.decoder);
        // No row sets an Info argument, so text here would mean that a mode leaked into another.
        EXPECT_EQ(args.GetArgs(CommandMode::Info), "");
    }
}

// The name is the key: a second SetArg leaves one entry with the newer value, and removing a name
// that was never set does nothing.
TEST(CommandArgs, SetReplacesAndRemoveForgets)
{
    CommandArgs args;
    args.SetArg("--bitrate", CommandMode::Encode, "96");
    args.SetArg("--bitrate", CommandMode::Encode, "128");
    EXPECT_EQ(args.GetArgs(CommandMode::Encode), " --bitrate 128 ");
    args.RemoveArg("--bitrate");
    args.RemoveArg("--never-set");
    EXPECT_EQ(args.GetArgs(CommandMode::Encode), "");
}

// Protects against a typed value adding or joining arguments: every value
// is one argument whatever it holds (a tag's even when empty), a flag has
// none, and only Extra is split, within itself. The argument text shows
// each argument as the tool gets it, as one word: quoted where a space, a
// quote, a backslash or a control character would make it read otherwise.
TEST(CommandArgs, EachValueIsOneArgumentAndOnlyExtraIsSplit)
{
    struct Arg
    {
        const char* name;
        const char* value;
        ArgValue kind;
    };
    const struct
    {
        const char* name;
        std::vector<Arg> args;
        // The arguments as separate words, without quoting. An open quote in Extra closes at the
        // end of Extra, so the following --bitrate stays an argument of its own.
        std::vector<const char*> list;
        const char* text;
    } cases[] = {
        {"spaces and a quote",
         {{"--bitrate", "9 \"6", ArgValue::Plain}},
         {"--bitrate", "9 \"6"},
         " --bitrate \"9 \\\"6\" "},
        {"a backslash at the end",
         {{"--bitrate", "96\\", ArgValue::Plain}},
         {"--bitrate", "96\\"},
         " --bitrate \"96\\\\\" "},
        {"a line break", {{"--bitrate", "1\n--x", ArgValue::Plain}}, {"--bitrate", "1\n--x"}, " --bitrate \"1\n--x\" "},
        {"a tab", {{"--bitrate", "9\t6", ArgValue::Plain}}, {"--bitrate", "9\t6"}, " --bitrate \"9\t6\" "},
        {"a flag", {{"--vbr", "", ArgValue::Plain}}, {"--vbr"}, " --vbr  "},
        {"a tag",
         {{"--artist", "Say \"Hi\" \\o/", ArgValue::Quoted}},
         {"--artist", "Say \"Hi\" \\o/"},
         " --artist \"Say \\\"Hi\\\" \\\\o/\" "},
        {"an empty tag", {{"--title", "", ArgValue::Quoted}}, {"--title", ""}, " --title \"\" "},
        {"Extra", {{"", "--comment 'a b' -x", ArgValue::Split}}, {"--comment", "a b", "-x"}, "  --comment \"a b\" -x "},
        {"an open quote in Extra",
         {{"", "--comment \"a b", ArgValue::Split}, {"--bitrate", "8", ArgValue::Plain}},
         {"--comment", "a b", "--bitrate", "8"},
         "  --comment \"a b\"  --bitrate 8 "},
        {"an empty Extra", {{"", "", ArgValue::Split}}, {}, "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandArgs args;
        for (const Arg& a : c.args)
            args.SetArg(a.name, CommandMode::Encode, a.value, a.kind);
        wxArrayString expected;
        for (const char* arg : c.list)
            expected.Add(arg);
        EXPECT_EQ(args.GetArgList(CommandMode::Encode), expected);
        // Every row is set for Encode only, so the Decode list must stay empty.
        EXPECT_EQ(args.GetArgList(CommandMode::Decode), wxArrayString());
        EXPECT_EQ(args.GetArgs(CommandMode::Encode), c.text);
        // The text reads back into the very arguments.
        EXPECT_EQ(SplitCommandLine(args.GetArgs(CommandMode::Encode)), expected);
    }
}
