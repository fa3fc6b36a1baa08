#pragma once

#include "command/CommandArgs.h"
#include "files/FileList.h"

#include <wx/string.h>

// Assembles the command line for one input file: the stored tool path, the
// option text of the mode, the input and, for encoding and decoding, the
// output beside the input.
class BuildCommand
{
public:
    BuildCommand() = default;
    virtual ~BuildCommand() = default;

    wxString Build(FileType inputType, CommandMode mode, const wxString& inputPath) const;

    // The file an encode or decode of inputPath writes.
    static wxString OutputPath(CommandMode mode, const wxString& inputPath);
};
