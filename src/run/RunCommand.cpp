#include "run/RunCommand.h"

#include "command/QuoteArg.h"
#include "run/ToolFile.h"
#include "run/ToolOutput.h"

#include <wx/intl.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

namespace
{
std::string ReadAll(wxInputStream* in)
{
    std::string bytes;
    if (!in)
        return bytes;
    char buffer[64 * 1024];
    while (!in->Eof()) {
        in->Read(buffer, sizeof buffer);
        const size_t n = in->LastRead();
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}
} // namespace

wxArrayString RunCommand::Run(bool fromStandardOutput, const wxString& command) const
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(command);

    const wxArrayString args = SplitCommandLine(command);
    const wxString tool = args.empty() ? wxString() : args[0];
    if (!IsRunnableFile(tool)) {
        rows.Add(wxGetTranslation("     Warning : Can't start ") + tool);
        return rows;
    }

    wxProcess process(wxPROCESS_REDIRECT);
    wxExecute(command, wxEXEC_SYNC | wxEXEC_NODISABLE, &process);
    AppendToolLines(rows, ReadAll(fromStandardOutput ? process.GetInputStream() : process.GetErrorStream()));
    return rows;
}
