#include "command/BuildCommand.h"

#include "base/SettingsKeys.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>

BuildCommand* buildCommand = nullptr;

namespace
{
const wxString kForceWav = wxS("--force-wav");
// After it the tools take every argument as a file, whatever it looks like.
const wxString kEndOfOptions = wxS("--");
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
                                const wxString& outputPath) const
{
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
        command.files.Add(inputPath);
        command.output = outputPath;
        break;
    case CommandMode::Info:
        command.program = m_settings.GetValue(inputType == FileType::Opus ? kOpusInfoKey : kSoxiInfoKey);
        command.files.Add(inputPath);
        break;
    }
    return command;
}
