#include "run/RunCommand.h"

#include "command/QuoteArg.h"
#include "run/ToolFile.h"
#include "run/ToolOutput.h"
#include "run/ToolProcess.h"

#include <wx/intl.h>

wxArrayString RunCommand::Run(bool fromStandardOutput, const wxString& command) const
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(command);

    const wxArrayString args = SplitCommandLine(command);
    const wxString tool = args.empty() ? wxString() : args[0];
    std::string output;
    if (!IsRunnableFile(tool) || !RunToolProcess(args, command, fromStandardOutput, output)) {
        rows.Add(wxGetTranslation("     Warning : Can't start ") + tool);
        return rows;
    }
    AppendToolLines(rows, output);
    return rows;
}
