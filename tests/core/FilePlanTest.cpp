/*
 * Checks how an operation, a file's listed type and its path become a FilePlan: either a refusal
 * text, or the tool, mode, output name and channel to run with. PlanFile is called with the type
 * handed in and the tests create no files, so a row can pair any type with any name.
 * RefuseOverwrite then turns a finished plan into a refused one, and the last test ties each
 * operation to its mode and its words.
 */
#include "command/FilePlan.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

// The type decides first, and the extension matters only within Unknown: "a.flac" goes straight to
// the encoder while "a.MP3" needs ffmpeg in front. Decoding goes by the type alone, so "/m/x.opus"
// listed as Unknown is refused despite its name.
TEST(FilePlan, EachOperationRefusesOrRunsByTheFilesType)
{
    const char* const cantEncode = "     Warning : Can't Opus encode an Opus file";
    const char* const cantDecode = "     Warning : Can't Opus decode a non-Opus file";
    const struct
    {
        Operation operation;
        FileType type;
        const char* path;
        // Empty when the plan may run. A refused plan has no tool key and no output, but still
        // carries its mode and channel.
        const char* refusal;
        const char* toolKey;
        CommandMode mode;
        // The type the command is built for, not the listed one: Opus stays Opus, and all the
        // other types here become Wav.
        FileType inputType;
        // The last extension is replaced whatever its case, "/m/Live.AIFF" giving "/m/Live.opus",
        // and a name without one gets it appended. Info writes no file, so its output is empty.
        const char* output;
        ToolChannel channel;
        // The default lets rows that feed the tool directly leave this out.
        const char* decoderKey = ""; // ffmpeg's, when the input goes through it
    } cases[] = {
        {Operation::Info, FileType::Opus, "/m/x.opus", "", "OpusInfo", CommandMode::Info, FileType::Opus, "",
         ToolChannel::StandardOutput},
        {Operation::Info, FileType::Wav, "/m/a.wav", "", "SoxiInfo", CommandMode::Info, FileType::Wav, "",
         ToolChannel::StandardOutput},
        {Operation::Info, FileType::Aiff, "/m/a.aiff", "", "SoxiInfo", CommandMode::Info, FileType::Wav, "",
         ToolChannel::StandardOutput},
        // What soxi does not read, ffprobe tells about on its standard error.
        {Operation::Info, FileType::Unknown, "/m/a.mp3", "", "FFmpeg", CommandMode::Info, FileType::Wav, "",
         ToolChannel::StandardError, "FFmpeg"},
        {Operation::Info, FileType::Unknown, "/m/a.flac", "", "SoxiInfo", CommandMode::Info, FileType::Wav, "",
         ToolChannel::StandardOutput},
        {Operation::Encode, FileType::Wav, "/m/a.wav", "", "OpusEnc", CommandMode::Encode, FileType::Wav, "/m/a.opus",
         ToolChannel::StandardError},
        {Operation::Encode, FileType::Aiff, "/m/Live.AIFF", "", "OpusEnc", CommandMode::Encode, FileType::Wav,
         "/m/Live.opus", ToolChannel::StandardError},
        {Operation::Encode, FileType::NoExtension, "/m/song", "", "OpusEnc", CommandMode::Encode, FileType::Wav,
         "/m/song.opus", ToolChannel::StandardError, "FFmpeg"},
        {Operation::Encode, FileType::Unknown, "/m/a.MP3", "", "OpusEnc", CommandMode::Encode, FileType::Wav,
         "/m/a.opus", ToolChannel::StandardError, "FFmpeg"},
        {Operation::Encode, FileType::Unknown, "/m/a.flac", "", "OpusEnc", CommandMode::Encode, FileType::Wav,
         "/m/a.opus", ToolChannel::StandardError},
        // Unreadable when it was listed: planned onto itself, refused by
        // the run because the output exists.
        {Operation::Encode, FileType::Unknown, "/m/ghost.opus", "", "OpusEnc", CommandMode::Encode, FileType::Wav,
         "/m/ghost.opus", ToolChannel::StandardError, "FFmpeg"},
        {Operation::Encode, FileType::Opus, "/m/x.opus", cantEncode, "", CommandMode::Encode, FileType::Opus, "",
         ToolChannel::StandardError},
        {Operation::Decode, FileType::Opus, "/m/x.opus", "", "OpusDec", CommandMode::Decode, FileType::Opus, "/m/x.wav",
         ToolChannel::StandardError},
        {Operation::Decode, FileType::Wav, "/m/a.wav", cantDecode, "", CommandMode::Decode, FileType::Wav, "",
         ToolChannel::StandardError},
        {Operation::Decode, FileType::Unknown, "/m/x.opus", cantDecode, "", CommandMode::Decode, FileType::Wav, "",
         ToolChannel::StandardError},
    };
    for (const auto& c : cases) {
        // Names the row in each failure message, since the checks below don't say which case they
        // belong to.
        SCOPED_TRACE(Utf8(OperationName(c.operation)) + " " + c.path);
        const FilePlan plan = PlanFile(c.operation, c.type, c.path);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_EQ(plan.Refused(), *c.refusal != '\0');
        EXPECT_EQ(plan.toolKey, c.toolKey);
        EXPECT_EQ(plan.mode, c.mode);
        EXPECT_EQ(plan.inputType, c.inputType);
        EXPECT_EQ(plan.output, c.output);
        EXPECT_EQ(plan.channel, c.channel);
        EXPECT_EQ(plan.decoderKey, c.decoderKey);
        // The route and the decoder key have to agree: a key without the ffmpeg route, or the
        // route without a key, fails here.
        EXPECT_EQ(plan.route == InputRoute::ThroughFFmpeg, *c.decoderKey != '\0');
    }
}

TEST(FilePlan, AnOutputThatMustNotBeOverwrittenRefusesTheFile)
{
    // Starts as a plan that would run, with "/m/a.opus" as its output; the refusal text below is
    // made from that name.
    FilePlan plan = PlanFile(Operation::Encode, FileType::Wav, "/m/a.wav");
    RefuseOverwrite(plan);
    EXPECT_TRUE(plan.Refused());
    EXPECT_EQ(plan.refusal, "     Warning : Won't overwrite /m/a.opus");
    // The tool key is cleared too, so the plan looks like one PlanFile refused itself.
    EXPECT_EQ(plan.toolKey, "");
}

TEST(FilePlan, EachOperationsModeAndWords)
{
    const struct
    {
        Operation operation;
        CommandMode mode;
        const char* name;
        const char* verb;
    } cases[] = {
        {Operation::Info, CommandMode::Info, "Info", "Inspecting"},
        {Operation::Encode, CommandMode::Encode, "Encode", "Encoding"},
        {Operation::Decode, CommandMode::Decode, "Decode", "Decoding"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModeOf(c.operation), c.mode) << c.name;
        EXPECT_EQ(OperationName(c.operation), c.name);
        EXPECT_EQ(OperationVerb(c.operation), c.verb) << c.name;
    }
}
