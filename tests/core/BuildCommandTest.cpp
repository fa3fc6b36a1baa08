#include "app/Services.h"
#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "settings/IniHandler.h"

#include <gtest/gtest.h>

namespace
{
class BuildCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DestroyServices();
        CreateServices();
        iniHandler->SetValue("OpusEnc", "/tools/opusenc");
        iniHandler->SetValue("OpusDec", "/tools/opusdec");
        iniHandler->SetValue("OpusInfo", "/tools/opusinfo");
        iniHandler->SetValue("SoxiInfo", "/sox/soxi");
    }
    void TearDown() override { DestroyServices(); }
};
} // namespace

TEST_F(BuildCommandTest, CommandLinesOfEachMode)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, CommandMode>> options; // name, mode; values follow the name
        int type;
        int mode;
        const char* input;
        const char* expected;
    } cases[] = {
        {"encode with bitrate", {{"--bitrate", ModeEncode}}, Wav, ModeEncode, "/music/a.wav",
         R"("/tools/opusenc"  --bitrate 96  "/music/a.wav" "/music/a.opus")"},
        {"encode without options", {}, Wav, ModeEncode, "/music/a.wav",
         R"("/tools/opusenc"  "/music/a.wav" "/music/a.opus")"},
        {"upper-case extension", {}, Wav, ModeEncode, "/music/Live.AIFF",
         R"("/tools/opusenc"  "/music/Live.AIFF" "/music/Live.opus")"},
        {"only the last extension", {}, Wav, ModeEncode, "/music/take.1.wav",
         R"("/tools/opusenc"  "/music/take.1.wav" "/music/take.1.opus")"},
        {"no extension", {}, Wav, ModeEncode, "/music/song", R"("/tools/opusenc"  "/music/song" "/music/song.opus")"},
        {"decode with decoder options", {{"--rate", ModeDecode}, {"--bitrate", ModeEncode}}, Opus, ModeDecode,
         "/music/x.opus", R"("/tools/opusdec"  --rate 96  "/music/x.opus" "/music/x.wav")"},
        {"info on Opus", {{"--bitrate", ModeEncode}, {"--rate", ModeDecode}}, Opus, ModeInfo, "/music/x.opus",
         R"("/tools/opusinfo" "/music/x.opus")"},
        {"info on anything else", {{"--bitrate", ModeEncode}}, Wav, ModeInfo, "/music/x.wav",
         R"("/sox/soxi" "/music/x.wav")"},
        {"info on unknown", {}, Unknown, ModeInfo, "/music/x.mp3", R"("/sox/soxi" "/music/x.mp3")"},
        {"backslash and quote reach the tool", {}, Wav, ModeEncode, "/music/a\\b\"c.wav",
         R"("/tools/opusenc"  "/music/a\\b\"c.wav" "/music/a\\b\"c.opus")"},
        {"mode 0", {}, Wav, 0, "/music/a.wav", ""},
        {"mode 4", {}, Wav, 4, "/music/a.wav", ""},
    };
    for (const auto& c : cases) {
        delete commandArgs;
        commandArgs = new CommandArgs;
        for (const auto& [name, mode] : c.options)
            commandArgs->SetArg(name, mode, "96");
        EXPECT_EQ(buildCommand->Build(c.type, c.mode, c.input), c.expected) << c.name;
    }
}

TEST_F(BuildCommandTest, ReadsSettingsAndOptionsAtEveryCall)
{
    EXPECT_EQ(buildCommand->Build(Wav, ModeEncode, "/m/a.wav"), R"("/tools/opusenc"  "/m/a.wav" "/m/a.opus")");
    commandArgs->SetArg("--bitrate", ModeEncode, "64");
    iniHandler->SetValue("OpusEnc", "/other/opusenc");
    EXPECT_EQ(buildCommand->Build(Wav, ModeEncode, "/m/a.wav"),
              R"("/other/opusenc"  --bitrate 64  "/m/a.wav" "/m/a.opus")");
}

TEST_F(BuildCommandTest, AbsentToolGivesAnEmptyToolPath)
{
    DestroyServices();
    CreateServices();
    EXPECT_EQ(buildCommand->Build(Opus, ModeDecode, "/m/x.opus"), R"(""  "/m/x.opus" "/m/x.wav")");
}
