/*
 * Checks what is found out about an audio file before a tool is run on it: whether the encoder can
 * take it, whether soxi reads its type, and how long an Opus file plays. Some inputs are headers
 * put together byte by byte, which allows broken and rare ones; others are made by SoX and
 * opusenc, so those tests need both programs installed. The files go into a temporary directory
 * and are passed by path.
 */
#include "files/InputFormat.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// Lowest byte first, as RIFF stores numbers: 44100 is AC44 in hex and becomes 44 AC 00 00. With a
// 32-bit unsigned, bytes must not exceed 4, or the shift is undefined.
std::string Little(unsigned value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// Highest byte first, as AIFF stores numbers: 1000 becomes 00 00 03 E8.
std::string Big(unsigned value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A WAV header: the chunks before "fmt ", then its format (or, for 0xFFFE,
// the sub-format) and bits.
std::string Wav(unsigned format, unsigned bits, const std::string& before = "")
{
    // Two channels at 44100 Hz: 16 bits give 176400 bytes a second and 4 bytes a frame. The fields
    // add up to the 16 bytes that the chunk's length states below.
    std::string fmt = Little(format == 0xFFFE ? 0xFFFE : format, 2) + Little(2, 2) + Little(44100, 4) +
                      Little(44100 * 2 * bits / 8, 4) + Little(2 * bits / 8, 2) + Little(bits, 2);
    // The text in before must be whole chunks, with the padding byte after an odd length. A walk
    // that forgot the byte after the 5 bytes of "abcde" would look for "fmt " in the wrong place
    // and miss the 32 bits behind it.
    return "RIFF" + Little(1000, 4) + "WAVE" + before + "fmt " + Little(16, 4) + fmt + "data" + Little(0, 4);
}

std::string Extensible(unsigned subFormat, unsigned bits)
{
    // The 22 counts the bytes that follow it: 2, 4 and 2, then 14 of filler. With the 18 up to and
    // including that field, the chunk has the 40 bytes stated below.
    std::string fmt = Little(0xFFFE, 2) + Little(2, 2) + Little(44100, 4) + Little(44100 * 2 * bits / 8, 4) +
                      Little(2 * bits / 8, 2) + Little(bits, 2) + Little(22, 2) + Little(bits, 2) + Little(3, 4) +
                      Little(subFormat, 2) + std::string(14, 'g');
    return "RIFF" + Little(1000, 4) + "WAVE" + "fmt " + Little(40, 4) + fmt + "data" + Little(0, 4);
}

std::string Aiff(const char* kind, unsigned bits, const char* compression = nullptr)
{
    // These fields make 18 bytes, the last ten being a sample rate of zero. A compression type
    // brings them to 24 with its four letters and an empty, padded name.
    std::string comm = Big(2, 2) + Big(100, 4) + Big(bits, 2) + std::string(10, '\0');
    if (compression)
        comm += std::string(compression, 4) + std::string(2, '\0');
    return "FORM" + Big(1000, 4) + kind + "COMM" + Big(static_cast<unsigned>(comm.size()), 4) + comm;
}
} // namespace

// What the encoder takes is read from the header; a header that cannot be
// read leaves the file to the encoder, which says why.
TEST(InputFormat, TheHeaderDecidesWhoReadsTheFile)
{
    // The lengths in the two endless files are chosen to wrap. FFFFFFF7 plus one byte of padding
    // and the 8 of the chunk header is exactly 2 to the power 32, as is FFFFFFF8 plus 8, so a walk
    // counting in 32 bits would stay on the same chunk for ever.
    const struct
    {
        // The extension counts as well as the bytes: the same 16-bit WAV is accepted as pcm16.wav
        // but not with ".mp3" or without an extension.
        const char* name;
        // cut.wav ends at byte 30, while the bits field starts at byte 34, so its 32 bits cannot
        // be seen and the answer is true.
        std::string bytes;
        bool encoderReads;
    } cases[] = {
        {"pcm16.wav", Wav(1, 16), true},
        {"pcm24.WAV", Wav(1, 24), true},
        {"pcm8.wav", Wav(1, 8), true},
        {"pcm32.wav", Wav(1, 32), false},
        {"float32.wav", Wav(3, 32), true},
        {"float64.wav", Wav(3, 64), false},
        {"alaw.wav", Wav(6, 8), false},
        {"adpcm.wav", Wav(2, 4), false},
        {"after-list.wav", Wav(1, 32, "LIST" + Little(5, 4) + "abcde" + std::string(1, '\0')), false},
        // Broadcast WAV files hold kilobytes of chunks before the format.
        {"late-pcm32.wav", Wav(1, 32, "JUNK" + Little(5000, 4) + std::string(5000, '\0')), false},
        {"late-pcm16.wav", Wav(1, 16, "bext" + Little(9001, 4) + std::string(9002, 'b')), true},
        // A chunk as long as a length can say ends the walk.
        {"endless.wav", "RIFF" + Little(1000, 4) + "WAVE" + "JUNK" + Little(0xFFFFFFF7u, 4) + "abcd", true},
        {"rf64.wav", "RF64" + Wav(1, 16).substr(4), false},
        {"bw64.wav", "BW64" + Wav(1, 16).substr(4), false},
        {"rifx.wav", "RIFX" + Wav(1, 16).substr(4), false},
        {"ext-pcm24.wav", Extensible(1, 24), true},
        {"ext-pcm32.wav", Extensible(1, 32), false},
        {"ext-float.wav", Extensible(3, 32), true},
        {"cut.wav", Wav(1, 32).substr(0, 30), true},
        {"empty.wav", "", true},
        {"text.wav", "hello, this is no header at all", true},
        {"aiff16.aiff", Aiff("AIFF", 16), true},
        {"aiff24.aif", Aiff("AIFF", 24), false},
        {"aifc-none.aiff", Aiff("AIFC", 16, "NONE"), true},
        {"aifc-sowt.aiff", Aiff("AIFC", 16, "sowt"), true},
        {"aifc-ulaw.aiff", Aiff("AIFC", 16, "ulaw"), false},
        {"endless.aiff", "FORM" + Big(1000, 4) + "AIFF" + "JUNK" + Big(0xFFFFFFF8u, 4), true},
        {"any.flac", "not even flac", true},
        {"song.mp3", "ID3", false},
        {"song.ogg", "OggS", false},
        {"pcm16-named.mp3", Wav(1, 16), false},
        {"noextension", Wav(1, 16), false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        EXPECT_EQ(EncoderReads(wxString::FromUTF8(dir / c.name)), c.encoderReads) << c.name;
    }
    // A file that is not there counts like one with an unreadable header.
    EXPECT_TRUE(EncoderReads(wxString::FromUTF8(dir / "missing.wav")));
}

// The header reading agrees with the installed encoder on files SoX makes.
TEST(InputFormat, TheInstalledEncoderAgrees)
{
    TempDir dir;
    const struct
    {
        const char* name;
        // Placed after the fixed rate and channel options and before the output path, so they
        // describe the file that is written.
        const char* format; // sox's output options
    } files[] = {
        {"s16.wav", "-b 16 -e signed"}, {"s24.wav", "-b 24 -e signed"}, {"s32.wav", "-b 32 -e signed"},
        {"u8.wav", "-b 8 -e unsigned"}, {"f32.wav", "-b 32 -e float"},  {"f64.wav", "-b 64 -e float"},
        {"ulaw.wav", "-e u-law"},       {"alaw.wav", "-e a-law"},       {"six.wav", "-b 16 -c 6"},
        {"s16.aiff", "-b 16"},          {"s24.aiff", "-b 24"},          {"s8.aif", "-b 8"},
        {"s16.flac", "-b 16"},          {"s24.flac", "-b 24"},
    };
    for (const auto& f : files) {
        const std::string path = dir / f.name;
        const std::string make =
            std::string("sox -q -n -r 44100 -c 2 ") + f.format + " " + ShellQuote(path) + " synth 0.2 sine 440";
        ASSERT_EQ(Shell(make), 0) << make;
        // The exit status is the encoder's answer. Its messages are dropped because refusals are
        // expected for some of these files.
        const bool encoderTakes =
            Shell("opusenc --quiet " + ShellQuote(path) + " " + ShellQuote(dir / "out.opus") + " 2>/dev/null") == 0;
        EXPECT_EQ(EncoderReads(wxString::FromUTF8(path)), encoderTakes) << f.name;
    }
}

TEST(InputFormat, SoxiReadsTheTypesTheEncoderReads)
{
    // No file is made for these paths, so the name alone decides. What counts is the last
    // extension of the last path part, in either case: "a.wav.mp3" and "/m.wav/a" are both
    // refused.
    const struct
    {
        const char* name;
        bool soxi;
    } cases[] = {
        {"/m/a.wav", true},  {"/m/a.AIFF", true},  {"/m/a.aif", true},      {"/m/a.flac", true},
        {"/m/a.mp3", false}, {"/m/a.ogg", false},  {"/m/wav", false},       {"/m.wav/a", false},
        {"/m/a.m4a", false}, {"/m/a.opus", false}, {"/m/a.wav.mp3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoxiReads(c.name), c.soxi) << c.name;
}

// The length of an Opus file is read from its last page, as opusinfo gives
// it, for files the encoder makes; a file that is no Ogg Opus has none.
TEST(InputFormat, AnOpusFilesLengthComesFromItsLastPage)
{
    TempDir dir;
    for (const double seconds : {0.25, 2.5, 75.0}) {
        SCOPED_TRACE(seconds);
        const std::string wav = dir / "in.wav";
        const std::string opus = dir / "out.opus";
        ASSERT_EQ(Shell("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuote(wav) + " synth " + std::to_string(seconds) +
                        " sine 440"),
                  0);
        ASSERT_EQ(Shell("opusenc --quiet " + ShellQuote(wav) + " " + ShellQuote(opus)), 0);
        // Opus counts 48000 samples a second, so the tolerance is 48 samples. The count in the
        // last page includes the samples skipped at the start, and a length that left them in
        // would be too long.
        EXPECT_NEAR(OpusSeconds(wxString::FromUTF8(opus)), seconds, 0.001);
    }
    // Each round overwrote out.opus, so this is the 75-second file. Its first 40 bytes end inside
    // the header packet of the first page.
    const std::string opus = ReadFile(dir / "out.opus");
    const struct
    {
        const char* name;
        std::string bytes;
    } others[] = {
        {"empty.opus", ""},
        {"text.opus", "not an Ogg file at all"},
        {"head-only.opus", opus.substr(0, 40)},
        {"vorbis.opus",
         "OggS" + std::string(22, '\0') + std::string(1, '\1') + "\x1e\x01vorbis" + std::string(40, '\0')},
    };
    for (const auto& other : others) {
        WriteFile(dir / other.name, other.bytes);
        EXPECT_EQ(OpusSeconds(wxString::FromUTF8(dir / other.name)), 0) << other.name;
    }
    EXPECT_EQ(OpusSeconds(wxString::FromUTF8(dir / "missing.opus")), 0);
    // This device has no end, so the call must give up on content that is not Ogg and not read on
    // until the file is over.
    EXPECT_EQ(OpusSeconds(wxS("/dev/zero")), 0);
}
