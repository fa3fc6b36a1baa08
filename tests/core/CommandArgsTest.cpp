#include "command/CommandArgs.h"

#include <gtest/gtest.h>

TEST(CommandArgs, ArgumentTextOfEachMode)
{
    struct Arg
    {
        const char* name;
        CommandMode mode;
        const char* value;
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
        {{{"--bitrate", CommandMode::Encode, "96"}, {"", CommandMode::Encode, "--comment tag=value"}},
         "  --comment tag=value  --bitrate 96 ",
         ""},
        {{{"--rate", CommandMode::Decode, "48000"}, {"--force-wav", CommandMode::Decode, ""}},
         "",
         " --force-wav   --rate 48000 "},
        {{{"--gain", CommandMode::Decode, "0"}, {"--bitrate", CommandMode::Encode, "96"}},
         " --bitrate 96 ",
         " --gain 0 "},
        {{{"", CommandMode::Encode, ""}}, "   ", ""},
        {{{"--title", CommandMode::Encode, "\"t\""},
          {"--artist", CommandMode::Encode, "\"a\""},
          {"--bitrate", CommandMode::Encode, "8"}},
         " --artist \"a\"  --bitrate 8  --title \"t\" ",
         ""},
    };
    for (const auto& c : cases) {
        CommandArgs args;
        for (const Arg& a : c.args)
            args.SetArg(a.name, a.mode, a.value);
        EXPECT_EQ(args.GetArgs(CommandMode::Encode), c.encoder);
        EXPECT_EQ(args.GetArgs(CommandMode::Decode), c.decoder);
        EXPECT_EQ(args.GetArgs(CommandMode::Info), "");
    }
}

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
