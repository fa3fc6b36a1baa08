#include "run/RunCommand.h"

#include "base/FileNameBytes.h"
#include "command/QuoteArg.h"
#include "command/ToolFile.h"
#include "run/ToolOutput.h"

#include <memory>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/intl.h>

RunCommand* runCommand = nullptr;

namespace
{
wxString ToolOf(const wxString& command)
{
    const wxArrayString args = SplitCommandLine(command);
    return args.empty() ? wxString() : args[0];
}
} // namespace

bool RunCommand::Start(ToolProcess& process, const wxString& command, ToolChannel channel,
                       ToolProcess::FinishedFn onFinished)
{
    const wxArrayString args = SplitCommandLine(command);
    if (args.empty() || !IsRunnableFile(args[0]))
        return false;
    process.Start(args, channel, std::move(onFinished));
    return true;
}

wxArrayString RunCommand::Rows(const wxString& command, const ToolOutcome& outcome)
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(DisplayFileName(command));
    if (!outcome.started) {
        rows.Add(wxGetTranslation("     Warning : Can't start ") + DisplayFileName(ToolOf(command)));
        return rows;
    }
    if (AppendToolLines(rows, outcome.output) || outcome.outputCut)
        rows.Add(wxString::Format(wxGetTranslation("     Warning : %s printed more than is shown"),
                                  DisplayFileName(wxFileName(ToolOf(command)).GetFullName())));
    return rows;
}

wxArrayString RunCommand::Run(ToolChannel channel, const wxString& command) const
{
    ToolProcess process;
    if (!Start(process, command, channel, {}))
        return Rows(command, ToolOutcome());
    // Window events keep being handled while the tool runs. The loop
    // dispatches until the tool is done rather than being told to exit, so a
    // modal dialog opened meanwhile is never ended by it.
    std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
    wxEventLoopActivator activate(loop.get());
    while (!process.IsFinished())
        loop->Dispatch();
    return Rows(command, process.Outcome());
}
