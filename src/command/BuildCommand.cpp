#include "command/BuildCommand.h"

#include "app/Constants.h"
#include "app/Services.h"
#include "command/QuoteArg.h"
#include "settings/IniHandler.h"

#include <wx/filename.h>

wxString BuildCommand::OutputPath(int mode, const wxString& inputPath)
{
    if (mode != ModeEncode && mode != ModeDecode)
        return wxString();
    wxFileName output(inputPath);
    output.ClearExt();
    output.SetExt(mode == ModeEncode ? wxS("opus") : wxS("wav"));
    return output.GetFullPath();
}

wxString BuildCommand::Build(int inputType, int mode, const wxString& inputPath) const
{
    switch (mode) {
    case ModeEncode:
    case ModeDecode: {
        const bool encode = mode == ModeEncode;
        const wxString tool = iniHandler->GetValue(encode ? kOpusEncKey : kOpusDecKey);
        const wxString options = commandArgs->GetArgs(encode ? ModeEncode : ModeDecode);
        return QuoteArg(tool) + ' ' + options + ' ' + QuoteArg(inputPath) + ' ' +
               QuoteArg(OutputPath(mode, inputPath));
    }
    case ModeInfo: {
        const wxString tool = iniHandler->GetValue(inputType == Opus ? kOpusInfoKey : kSoxiInfoKey);
        return QuoteArg(tool) + ' ' + QuoteArg(inputPath);
    }
    default:
        return wxString();
    }
}
