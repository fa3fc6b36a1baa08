#pragma once

#include "command/CommandArgs.h"
#include "command/ToolCommand.h"
#include "files/FileList.h"

#include <wx/string.h>

class IniHandler;

// How the input reaches the tool.
enum class InputRoute
{
    Direct,       // the tool reads the file
    ThroughFFmpeg // ffmpeg decodes it for the encoder; ffprobe tells about it
};

// Assembles the command for one input file: the stored tool path, the
// option arguments of the mode, the input and, for encoding and decoding,
// the output.
class BuildCommand
{
public:
    // The tools' paths are read from settings and the options from options,
    // at every Build.
    BuildCommand(const IniHandler& settings, const CommandArgs& options) : m_settings(settings), m_options(options) {}
    virtual ~BuildCommand() = default;

    // The tool is the one stored for the mode or, for Info, for the input's
    // type. outputPath is the output planned for an Encode or Decode of the
    // input (OutputPath), which the tool gets as its standard output
    // (ToolCommand::output); Info takes none and leaves it unused. The
    // options of an Encode or Decode end in "--", so that the input is
    // always taken as a file. Through ffmpeg, an Encode pipes ffmpeg's
    // decoding, as FLAC with the input's tags and cover picture, into the
    // encoder, and Info runs the ffprobe beside the stored ffmpeg.
    ToolCommand Build(FileType inputType, CommandMode mode, const wxString& inputPath, const wxString& outputPath,
                      InputRoute route = InputRoute::Direct) const;

    // The options it builds with now, to be kept (a copy) by what must not
    // follow later changes.
    const CommandArgs& Options() const { return m_options; }
    // A builder with the same settings and other options, which must outlive
    // it.
    BuildCommand With(const CommandArgs& options) const { return BuildCommand(m_settings, options); }
    BuildCommand With(CommandArgs&&) const = delete;

    // The file an encode or decode of inputPath writes.
    static wxString OutputPath(CommandMode mode, const wxString& inputPath);

private:
    const IniHandler& m_settings;
    const CommandArgs& m_options;
};

// The program's command builder (app/Services.h).
extern BuildCommand* buildCommand;
