#include "command/BuildCommand.h"

#include "base/SettingsKeys.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>

BuildCommand* buildCommand = nullptr;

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
        command.files.Add(inputPath);
        command.files.Add(outputPath);
        break;
    case CommandMode::Info:
        command.program = m_settings.GetValue(inputType == FileType::Opus ? kOpusInfoKey : kSoxiInfoKey);
        command.files.Add(inputPath);
        break;
    }
    return command;
}
