#include "command/BuildCommand.h"

#include "base/SettingsKeys.h"
#include "command/QuoteArg.h"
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

wxString BuildCommand::Build(FileType inputType, CommandMode mode, const wxString& inputPath) const
{
    switch (mode) {
    case CommandMode::Encode:
    case CommandMode::Decode: {
        const bool encode = mode == CommandMode::Encode;
        const wxString tool = m_settings.GetValue(encode ? kOpusEncKey : kOpusDecKey);
        const wxString options = m_options.GetArgs(mode);
        return QuoteArg(tool) + ' ' + options + ' ' + QuoteArg(inputPath) + ' ' + QuoteArg(OutputPath(mode, inputPath));
    }
    case CommandMode::Info: {
        const wxString tool = m_settings.GetValue(inputType == FileType::Opus ? kOpusInfoKey : kSoxiInfoKey);
        return QuoteArg(tool) + ' ' + QuoteArg(inputPath);
    }
    default:
        return wxString();
    }
}
