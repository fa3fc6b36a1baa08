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
        {{{"--bitrate", ModeEncode, "96"}}, " --bitrate 96 ", ""},
        {{{"--vbr", ModeEncode, ""}, {"--bitrate", ModeEncode, "96"}}, " --bitrate 96  --vbr  ", ""},
        {{{"--bitrate", ModeEncode, "96"}, {"", ModeEncode, "--comment tag=value"}},
         "  --comment tag=value  --bitrate 96 ", ""},
        {{{"--rate", ModeDecode, "48000"}, {"--force-wav", ModeDecode, ""}}, "", " --force-wav   --rate 48000 "},
        {{{"--gain", ModeDecode, "0"}, {"--bitrate", ModeEncode, "96"}}, " --bitrate 96 ", " --gain 0 "},
        {{{"", ModeEncode, ""}}, "   ", ""},
        {{{"--title", ModeEncode, "\"t\""}, {"--artist", ModeEncode, "\"a\""}, {"--bitrate", ModeEncode, "8"}},
         " --artist \"a\"  --bitrate 8  --title \"t\" ", ""},
    };
    for (const auto& c : cases) {
        CommandArgs args;
        for (const Arg& a : c.args)
            args.SetArg(a.name, a.mode, a.value);
        EXPECT_EQ(args.GetArgs(ModeEncode), c.encoder);
        EXPECT_EQ(args.GetArgs(ModeDecode), c.decoder);
        EXPECT_EQ(args.GetArgs(ModeInfo), "");
    }
}

TEST(CommandArgs, SetReplacesAndRemoveForgets)
{
    CommandArgs args;
    args.SetArg("--bitrate", ModeEncode, "96");
    args.SetArg("--bitrate", ModeEncode, "128");
    EXPECT_EQ(args.GetArgs(ModeEncode), " --bitrate 128 ");
    args.RemoveArg("--bitrate");
    args.RemoveArg("--never-set");
    EXPECT_EQ(args.GetArgs(ModeEncode), "");
}
