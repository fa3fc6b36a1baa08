#include "run/RunCommand.h"

#include "base/FileNameBytes.h"
#include "command/ToolFile.h"
#include "command/WarningRow.h"
#include "run/ToolOutput.h"

#include <memory>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/intl.h>

RunCommand* runCommand = nullptr;

bool RunCommand::Start(ToolProcess& process, const ToolCommand& command, ToolChannel channel,
                       ToolProcess::FinishedFn onFinished)
{
    if (!IsRunnableFile(command.program))
        return false;
    wxArrayString argv;
    argv.Add(command.program);
    for (const wxString& arg : command.Args())
        argv.Add(arg);
    process.Start(argv, channel, std::move(onFinished));
    return true;
}

wxArrayString RunCommand::Rows(const ToolCommand& command, const ToolOutcome& outcome)
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(DisplayFileName(command.Text()));
    if (!outcome.started) {
        rows.Add(WarningRow(wxString::Format(_("Can't start %s"), DisplayFileName(command.program))));
        return rows;
    }
    if (AppendToolLines(rows, outcome.output) || outcome.outputCut)
        rows.Add(WarningRow(wxString::Format(_("%s printed more than is shown"),
                                             DisplayFileName(wxFileName(command.program).GetFullName()))));
    return rows;
}

wxArrayString RunCommand::Run(ToolChannel channel, const ToolCommand& command) const
{
    ToolProcess process;
    if (!Start(process, command, channel, {}))
        return Rows(command, ToolOutcome());
    // Window events keep being handled while the tool runs. The loop
    // dispatches until the tool is done rather than being told to exit, so a
    // modal dialog opened meanwhile is never ended by it.
    std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    wxEventLoopActivator activate(loop.get());
    while (!process.IsFinished())
        loop->Dispatch();
    return Rows(command, process.Outcome());
}
