#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "settings/IniHandler.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
class BuildCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        settings.SetValue("OpusEnc", "/tools/opusenc");
        settings.SetValue("OpusDec", "/tools/opusdec");
        settings.SetValue("OpusInfo", "/tools/opusinfo");
        settings.SetValue("SoxiInfo", "/sox/soxi");
    }

    IniHandler settings;
    CommandArgs options;
    BuildCommand build{settings, options};
};
} // namespace

TEST_F(BuildCommandTest, CommandLinesOfEachMode)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, CommandMode>> options; // name, mode; values follow the name
        FileType type;
        CommandMode mode;
        const char* input;
        const char* expected;
    } cases[] = {
        {"encode with bitrate",
         {{"--bitrate", CommandMode::Encode}},
         FileType::Wav,
         CommandMode::Encode,
         "/music/a.wav",
         R"("/tools/opusenc"  --bitrate 96  -- "/music/a.wav" - > "/music/a.opus")"},
        {"encode without options",
         {},
         FileType::Wav,
         CommandMode::Encode,
         "/music/a.wav",
         R"("/tools/opusenc"  -- "/music/a.wav" - > "/music/a.opus")"},
        {"upper-case extension",
         {},
         FileType::Wav,
         CommandMode::Encode,
         "/music/Live.AIFF",
         R"("/tools/opusenc"  -- "/music/Live.AIFF" - > "/music/Live.opus")"},
        {"only the last extension",
         {},
         FileType::Wav,
         CommandMode::Encode,
         "/music/take.1.wav",
         R"("/tools/opusenc"  -- "/music/take.1.wav" - > "/music/take.1.opus")"},
        {"no extension",
         {},
         FileType::Wav,
         CommandMode::Encode,
         "/music/song",
         R"("/tools/opusenc"  -- "/music/song" - > "/music/song.opus")"},
        {"decode with decoder options",
         {{"--rate", CommandMode::Decode}, {"--bitrate", CommandMode::Encode}},
         FileType::Opus,
         CommandMode::Decode,
         "/music/x.opus",
         R"("/tools/opusdec"  --rate 96  --force-wav -- "/music/x.opus" - > "/music/x.wav")"},
        {"decode with --force-wav ticked",
         {{"--force-wav", CommandMode::Decode}},
         FileType::Opus,
         CommandMode::Decode,
         "/music/x.opus",
         R"("/tools/opusdec"  --force-wav 96  -- "/music/x.opus" - > "/music/x.wav")"},
        {"info on Opus",
         {{"--bitrate", CommandMode::Encode}, {"--rate", CommandMode::Decode}},
         FileType::Opus,
         CommandMode::Info,
         "/music/x.opus",
         R"("/tools/opusinfo" "/music/x.opus")"},
        {"info on anything else",
         {{"--bitrate", CommandMode::Encode}},
         FileType::Wav,
         CommandMode::Info,
         "/music/x.wav",
         R"("/sox/soxi" "/music/x.wav")"},
        {"info on unknown", {}, FileType::Unknown, CommandMode::Info, "/music/x.mp3", R"("/sox/soxi" "/music/x.mp3")"},
        {"backslash and quote reach the tool",
         {},
         FileType::Wav,
         CommandMode::Encode,
         "/music/a\\b\"c.wav",
         R"("/tools/opusenc"  -- "/music/a\\b\"c.wav" - > "/music/a\\b\"c.opus")"},
        {"mode 0", {}, FileType::Wav, static_cast<CommandMode>(0), "/music/a.wav", ""},
        {"mode 4", {}, FileType::Wav, static_cast<CommandMode>(4), "/music/a.wav", ""},
    };
    for (const auto& c : cases) {
        options = CommandArgs();
        for (const auto& [name, mode] : c.options)
            options.SetArg(name, mode, "96");
        const wxString output = BuildCommand::OutputPath(c.mode, c.input);
        EXPECT_EQ(build.Build(c.type, c.mode, c.input, output).Text(), c.expected) << c.name;
    }
}

TEST_F(BuildCommandTest, ReadsSettingsAndOptionsAtEveryCall)
{
    EXPECT_EQ(build.Build(FileType::Wav, CommandMode::Encode, "/m/a.wav", "/m/a.opus").Text(),
              R"("/tools/opusenc"  -- "/m/a.wav" - > "/m/a.opus")");
    options.SetArg("--bitrate", CommandMode::Encode, "64");
    settings.SetValue("OpusEnc", "/other/opusenc");
    EXPECT_EQ(build.Build(FileType::Wav, CommandMode::Encode, "/m/a.wav", "/m/a.opus").Text(),
              R"("/other/opusenc"  --bitrate 64  -- "/m/a.wav" - > "/m/a.opus")");
}

TEST_F(BuildCommandTest, AbsentToolGivesAnEmptyToolPath)
{
    const IniHandler empty;
    const BuildCommand withoutTools(empty, options);
    EXPECT_EQ(withoutTools.Build(FileType::Opus, CommandMode::Decode, "/m/x.opus", "/m/x.wav").Text(),
              R"(""  --force-wav -- "/m/x.opus" - > "/m/x.wav")");
}

// The tool gets the stored program, each option's arguments, "--", then the
// input, each as one argument, and "-" for the output it is handed open:
// nothing is joined into a line and split again, and the output is the
// planned one as it is.
TEST_F(BuildCommandTest, ArgumentListsOfEachMode)
{
    options.SetArg("--bitrate", CommandMode::Encode, "96 \"x");
    options.SetArg("--artist", CommandMode::Encode, "a\\", ArgValue::Quoted);
    options.SetArg("", CommandMode::Encode, "--comment 'a b'", ArgValue::Split);
    options.SetArg("--rate", CommandMode::Decode, "48000");
    const char* const input = "/m/a \"b\".wav";
    const struct
    {
        const char* name;
        FileType type;
        CommandMode mode;
        const char* program;
        std::vector<const char*> args;
    } cases[] = {
        {"encode",
         FileType::Wav,
         CommandMode::Encode,
         "/tools/opusenc",
         {"--comment", "a b", "--artist", "a\\", "--bitrate", "96 \"x", "--", input, "-"}},
        {"decode",
         FileType::Opus,
         CommandMode::Decode,
         "/tools/opusdec",
         {"--rate", "48000", "--force-wav", "--", input, "-"}},
        {"info on Opus", FileType::Opus, CommandMode::Info, "/tools/opusinfo", {input}},
        {"info on anything else", FileType::Wav, CommandMode::Info, "/sox/soxi", {input}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString output = c.mode == CommandMode::Info ? wxString() : wxString("/planned/x.opus");
        const ToolCommand command = build.Build(c.type, c.mode, input, output);
        EXPECT_EQ(command.program, c.program);
        wxArrayString expected;
        for (const char* arg : c.args)
            expected.Add(arg);
        EXPECT_EQ(command.Args(), expected);
        EXPECT_EQ(command.output, output);
    }
}
