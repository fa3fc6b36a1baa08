#pragma once

#include "command/CommandArgs.h"
#include "files/FileList.h"

#include <wx/string.h>

class IniHandler;

// Assembles the command line for one input file: the stored tool path, the
// option text of the mode, the input and, for encoding and decoding, the
// output beside the input.
class BuildCommand
{
public:
    // The tools' paths are read from settings and the options from options,
    // at every Build.
    BuildCommand(const IniHandler& settings, const CommandArgs& options) : m_settings(settings), m_options(options) {}
    virtual ~BuildCommand() = default;

    wxString Build(FileType inputType, CommandMode mode, const wxString& inputPath) const;

    // The file an encode or decode of inputPath writes.
    static wxString OutputPath(CommandMode mode, const wxString& inputPath);

private:
    const IniHandler& m_settings;
    const CommandArgs& m_options;
};

// The program's command builder, made and deleted by the program
// (app/Services.h).
extern BuildCommand* buildCommand;
