#include "command/BuildCommand.h"

#include "base/SettingsKeys.h"
#include "command/ToolOptions.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>

namespace
{
const wxString kForceWav = wxS("--force-wav");
// After it the tools take every argument as a file, whatever it looks like.
const wxString kEndOfOptions = wxS("--");
// A tool's standard input, or output, in place of a file.
const wxString kStandardStream = wxS("-");

wxArrayString Words(std::initializer_list<const char*> words)
{
    wxArrayString list;
    for (const char* word : words)
        list.Add(word);
    return list;
}

// Names the input as a file, whatever it looks like ("concat:a|b").
wxString FFmpegFile(const wxString& path)
{
    return wxS("file:") + path;
}

// The containers of audio that ffmpeg may take the input for. A playlist
// (HLS, DASH, ffconcat) is none of them: a file that is one would have
// ffmpeg read the other files it names.
const char kAudioFormats[] = "mp3,ogg,mov,aac,asf,wv,ape,matroska,mpc,mpc8,tta,ac3,eac3,dts,wav,w64,aiff,flac,caf,au,"
                             "amr,tak,shn,dsf,xwma,oma,avi,flv,mpeg,mpegts";

// What ffmpeg and ffprobe are told of the input: it is a file, never another
// place, in a container of audio.
wxArrayString InputLimits()
{
    return Words({"-protocol_whitelist", "file", "-format_whitelist", kAudioFormats});
}

// ffmpeg reads nothing but the input and says only what went wrong.
wxArrayString DecoderBefore()
{
    wxArrayString before = Words({"-nostdin", "-hide_banner", "-loglevel", "error"});
    WX_APPEND_ARRAY(before, InputLimits());
    before.Add(wxS("-i"));
    return before;
}

// The first audio stream as FLAC on standard output, with the input's tags
// (of the file, and of the stream, where Ogg keeps them) and its cover
// pictures, which the encoder copies from FLAC. Of a video, the pictures are
// left out. What the container says of itself is no tag, and a tag the
// encoder's options set is not copied: the file gets the one set.
wxArrayString DecoderAfter(const CommandArgs& encoderOptions)
{
    // clang-format off
    wxArrayString after = Words({
        "-map", "0:a:0", "-map", "0:v?",
        "-map_metadata", "0", "-map_metadata", "0:s:a:0",
        "-metadata", "major_brand=", "-metadata", "minor_version=", "-metadata", "compatible_brands=",
        "-metadata", "handler_name=", "-metadata", "vendor_id=", "-metadata", "language=",
        "-metadata", "encoder=", "-fflags", "+bitexact",
        "-c:a", "flac", "-compression_level", "0", "-c:v", "copy", "-f", "flac"});
    // clang-format on
    // The encoder's option, and the tag ffmpeg knows it by.
    const struct
    {
        const char* option;
        const char* tag;
    } tags[] = {{"artist", "artist"}, {"title", "title"}, {"album", "album"},
                {"date", "date"},     {"genre", "genre"}, {"tracknumber", "track"}};
    for (const auto& tag : tags)
        if (GivesOption(CommandMode::Encode, encoderOptions, tag.option)) {
            after.Add(wxS("-metadata"));
            after.Add(wxString(tag.tag) + "=");
        }
    after.Add(kStandardStream);
    return after;
}

// The ffprobe of the ffmpeg stored, beside it.
wxString ProbeBeside(const wxString& ffmpeg)
{
    if (ffmpeg.empty())
        return wxString();
    wxFileName probe(ffmpeg);
    probe.SetFullName(wxS("ffprobe"));
    return probe.GetFullPath();
}
} // namespace

wxString BuildCommand::OutputPath(CommandMode mode, const wxString& inputPath)
{
    if (mode != CommandMode::Encode && mode != CommandMode::Decode)
        return wxString();
    wxFileName output(inputPath);
    output.ClearExt();
    output.SetExt(mode == CommandMode::Encode ? wxS("opus") : wxS("wav"));
    return output.GetFullPath();
}

ToolCommand BuildCommand::Build(FileType inputType, CommandMode mode, const wxString& inputPath,
                                const wxString& outputPath, InputRoute route) const
{
    const bool throughFFmpeg = route == InputRoute::ThroughFFmpeg;
    ToolCommand command;
    switch (mode) {
    case CommandMode::Encode:
    case CommandMode::Decode:
        command.program = m_settings.GetValue(mode == CommandMode::Encode ? kOpusEncKey : kOpusDecKey);
        command.options = m_options.GetArgList(mode);
        command.optionsText = m_options.GetArgs(mode);
        // The decoder writes a WAV header only into a name ending in .wav,
        // unless told: its output here is its standard output.
        if (mode == CommandMode::Decode && command.options.Index(kForceWav) == wxNOT_FOUND)
            command.ownOptions.Add(kForceWav);
        command.ownOptions.Add(kEndOfOptions);
        command.output = outputPath;
        if (throughFFmpeg && mode == CommandMode::Encode) {
            command.decoder = Decoder{m_settings.GetValue(kFFmpegKey), DecoderBefore(), FFmpegFile(inputPath),
                                      DecoderAfter(m_options)};
            command.files.Add(kStandardStream);
        } else {
            command.files.Add(inputPath);
        }
        break;
    case CommandMode::Info:
        if (throughFFmpeg) {
            command.program = ProbeBeside(m_settings.GetValue(kFFmpegKey));
            command.ownOptions = Words({"-hide_banner"});
            WX_APPEND_ARRAY(command.ownOptions, InputLimits());
            command.files.Add(FFmpegFile(inputPath));
            break;
        }
        command.program = m_settings.GetValue(inputType == FileType::Opus ? kOpusInfoKey : kSoxiInfoKey);
        command.files.Add(inputPath);
        break;
    }
    return command;
}
