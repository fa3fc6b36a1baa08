#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Runs one command line to its end and gives back what the tool wrote on one
// of its channels.
class RunCommand
{
public:
    RunCommand() = default;
    virtual ~RunCommand() = default;

    // An empty row, the command, then the lines of the tool's standard output
    // (fromStandardOutput) or standard error. A command whose program is not
    // a runnable file starts nothing and gives a warning row instead of the
    // lines.
    wxArrayString Run(bool fromStandardOutput, const wxString& command) const;
};
