/*
 * Checks how a stored set of tool paths and a set of chosen options turn into a command, without
 * running any tool. Each test fills the fixture's settings and options, calls Build with a file
 * type, mode, input and output, then compares the result in two forms: Text(), the quoted line for
 * display, and program, Args() and output, the parts kept separate. Inputs routed through ffmpeg
 * add a decoder command in front, which the last test checks as a pipeline.
 */
#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "command/QuoteArg.h"
#include "settings/IniHandler.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
// The builder is bound to the fixture's own settings and options, so a test changes those two
// objects and calls Build again instead of making a new builder.
class BuildCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each tool gets a distinct path, so an expected line also proves which tool was picked:
        // Opus info goes to opusinfo, info on other types to soxi.
        settings.SetValue("OpusEnc", "/tools/opusenc");
        settings.SetValue("OpusDec", "/tools/opusdec");
        settings.SetValue("OpusInfo", "/tools/opusinfo");
        settings.SetValue("SoxiInfo", "/sox/soxi");
    }

    IniHandler settings;
    CommandArgs options;
    // Declared last because members are initialised in declaration order and this one takes the
    // two above as arguments.
    BuildCommand build{settings, options};
};
} // namespace

// Options set for another mode must not leak in: the decode case also sets --bitrate for Encode
// and the line shows only --rate. Info takes no options at all, and mode values outside the three
// real ones give an empty text.
TEST_F(BuildCommandTest, CommandLinesOfEachMode)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, CommandMode>> options; // name, mode; values follow the name
        FileType type;
        CommandMode mode;
        const char* input;
        // Spacing is part of the expectation, including the double space after the program. Raw
        // strings show the text as displayed, so the input a\b"c.wav appears with its backslash
        // doubled and its quote escaped.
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
        // Assigned in place, since the builder must keep seeing this same object; without the
        // reset, options of one case would show up in the next.
        options = CommandArgs();
        for (const auto& [name, mode] : c.options)
            options.SetArg(name, mode, "96");
        // The output name is derived from the input by replacing the last extension only:
        // take.1.wav gives take.1.opus, and song gives song.opus.
        const wxString output = BuildCommand::OutputPath(c.mode, c.input);
        EXPECT_EQ(build.Build(c.type, c.mode, c.input, output).Text(), c.expected) << c.name;
    }
}

TEST_F(BuildCommandTest, ReadsSettingsAndOptionsAtEveryCall)
{
    // This first call comes before the changes on purpose: if Build kept anything from it, the
    // second expectation would fail.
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
    // A missing path still appears as a quoted empty string, and --force-wav is added for decoding
    // even with no options set.
    EXPECT_EQ(withoutTools.Build(FileType::Opus, CommandMode::Decode, "/m/x.opus", "/m/x.wav").Text(),
              R"(""  --force-wav -- "/m/x.opus" - > "/m/x.wav")");
}

// The tool gets the stored program, each option's arguments, "--", then the
// input, each as one argument, and "-" for the output it is handed open:
// nothing is joined into a line and split again, and the output is the
// planned one as it is.
TEST_F(BuildCommandTest, ArgumentListsOfEachMode)
{
    // Without a kind given, the value stays one argument despite its space and quote.
    options.SetArg("--bitrate", CommandMode::Encode, "96 \"x");
    options.SetArg("--artist", CommandMode::Encode, "a\\", ArgValue::Quoted);
    // The split value becomes two arguments, --comment and a b, with the single quotes removed,
    // and the empty name adds none of its own. It was set last yet is expected first, so the order
    // of the list is not the order of the SetArg calls.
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
        // The planned path shares nothing with the input's name, so a match shows that Build
        // passes the output through and does not derive it again. Info writes no file, hence the
        // empty string.
        const wxString output = c.mode == CommandMode::Info ? wxString() : wxString("/planned/x.opus");
        const ToolCommand command = build.Build(c.type, c.mode, input, output);
        EXPECT_EQ(command.program, c.program);
        wxArrayString expected;
        for (const char* arg : c.args)
            expected.Add(arg);
        // Compares whole lists, so order, count and argument boundaries all matter.
        EXPECT_EQ(command.Args(), expected);
        EXPECT_EQ(command.output, output);
    }
}

// Through ffmpeg, the encoder reads ffmpeg's FLAC from its standard input,
// and the row shows both programs as the pipeline that runs. The input
// reaches ffmpeg as a file, whatever its name looks like to it.
TEST_F(BuildCommandTest, AnInputThroughFFmpegIsOnePipeline)
{
    settings.SetValue("FFmpeg", "/ff/bin/ffmpeg");
    options.SetArg("--bitrate", CommandMode::Encode, "96");
    // The name holds a protocol-like prefix, a pipe sign, a space and quotes, which tests both the
    // file: prefix and the quoting.
    const char* const input = "/m/concat:a|b \"c\".mp3";
    const ToolCommand encode =
        build.Build(FileType::Unknown, CommandMode::Encode, input, "/m/out.opus", InputRoute::ThroughFFmpeg);
    // An assertion that stops the test, because the lines below dereference the decoder.
    ASSERT_TRUE(encode.decoder);
    EXPECT_EQ(encode.decoder->program, "/ff/bin/ffmpeg");
    const wxArrayString feeder = encode.decoder->Args();
    const int at = feeder.Index("-i");
    // Must also stop the test: with -i absent, at + 1 would not point at the input.
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_EQ(feeder[at + 1], wxString("file:") + input);
    for (const char* own : {"-nostdin", "-protocol_whitelist", "-map_metadata", "flac"})
        EXPECT_NE(feeder.Index(own), wxNOT_FOUND) << own;
    EXPECT_EQ(feeder.Last(), "-");
    // The row's first program reads back into the very arguments it gets.
    const wxString text = encode.Text();
    wxArrayString decoderWords = feeder;
    decoderWords.Insert(encode.decoder->program, 0);
    // The cut is made at the pipe followed by the encoder's quoted path, as the input name has a
    // pipe sign of its own. Args() leaves out the program, so it is inserted in front before
    // comparing.
    EXPECT_EQ(SplitCommandLine(text.substr(0, text.find(" | \"/tools/opusenc\""))), decoderWords) << text;
    wxArrayString tool;
    // After "--", the first dash is the input, read from the pipe, and the second is the output.
    for (const char* arg : {"--bitrate", "96", "--", "-", "-"})
        tool.Add(arg);
    EXPECT_EQ(encode.Args(), tool);
    EXPECT_EQ(encode.output, "/m/out.opus");
    // Adjacent literals join with nothing between them, so a space at the end of a piece counts,
    // and the format list runs on unbroken across two pieces.
    EXPECT_EQ(encode.Text(),
              R"("/ff/bin/ffmpeg" -nostdin -hide_banner -loglevel error -protocol_whitelist file -format_whitelist )"
              R"(mp3,ogg,mov,aac,asf,wv,ape,matroska,mpc,mpc8,tta,ac3,eac3,dts,wav,w64,aiff,flac,caf,au,amr,tak,shn,)"
              R"(dsf,xwma,oma,avi,flv,mpeg,mpegts -i "file:/m/concat:a|b \"c\".mp3" -map 0:a:0 -map 0:v? )"
              R"(-map_metadata 0 -map_metadata 0:s:a:0 )"
              R"(-metadata major_brand= -metadata minor_version= -metadata compatible_brands= -metadata )"
              R"(handler_name= -metadata vendor_id= -metadata language= -metadata encoder= -fflags +bitexact )"
              R"(-c:a flac -compression_level 0 -c:v copy -f flac - | "/tools/opusenc"  --bitrate 96  -- - - > )"
              R"("/m/out.opus")");

    // Info asks the ffprobe beside the ffmpeg.
    const ToolCommand info = build.Build(FileType::Unknown, CommandMode::Info, input, "", InputRoute::ThroughFFmpeg);
    // No decoder is needed, since ffprobe opens the input itself.
    EXPECT_FALSE(info.decoder);
    // No setting names ffprobe; its path comes from the FFmpeg one, so /ff/bin/ffmpeg leads to
    // /ff/bin/ffprobe.
    EXPECT_EQ(info.program, "/ff/bin/ffprobe");
    EXPECT_EQ(info.Text(),
              R"("/ff/bin/ffprobe" -hide_banner -protocol_whitelist file -format_whitelist )"
              R"(mp3,ogg,mov,aac,asf,wv,ape,matroska,mpc,mpc8,tta,ac3,eac3,dts,wav,w64,aiff,flac,caf,au,amr,)"
              R"(tak,shn,dsf,xwma,oma,avi,flv,mpeg,mpegts "file:/m/concat:a|b \"c\".mp3")");

    // A direct input stays as it was.
    EXPECT_FALSE(build.Build(FileType::Wav, CommandMode::Encode, "/m/a.wav", "/m/a.opus").decoder);
}
