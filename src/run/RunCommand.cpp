#include "run/RunCommand.h"

#include "base/FileNameBytes.h"
#include "base/SystemError.h"
#include "command/ToolFile.h"
#include "command/WarningRow.h"
#include "run/ToolOutput.h"

#include <memory>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/intl.h>

wxArrayString RunCommand::HeadRows(const ToolCommand& command)
{
    wxArrayString rows;
    rows.Add(wxString());
    rows.Add(DisplayFileName(command.Text()));
    return rows;
}

bool RunCommand::Start(ToolProcess& process, const ToolCommand& command, ToolChannel channel,
                       ToolProcess::FinishedFn onFinished)
{
    const std::unique_ptr<ToolStart> start = Prepare(command);
    if (!start)
        return false;
    Start(process, command, *start, channel, std::move(onFinished));
    return true;
}

std::unique_ptr<ToolStart> RunCommand::Prepare(const ToolCommand& command, int output)
{
    if (!IsRunnableFile(command.program) || (command.decoder && !IsRunnableFile(command.decoder->program)))
        return nullptr;
    wxArrayString argv;
    argv.Add(command.program);
    for (const wxString& arg : command.Args())
        argv.Add(arg);
    wxArrayString feeder;
    if (command.decoder) {
        feeder.Add(command.decoder->program);
        for (const wxString& arg : command.decoder->Args())
            feeder.Add(arg);
    }
    return std::make_unique<ToolStart>(argv, output, feeder);
}

void RunCommand::Start(ToolProcess& process, const ToolCommand& command, ToolStart& start, ToolChannel channel,
                       ToolProcess::FinishedFn onFinished)
{
    wxArrayString head = HeadRows(command);
    process.RowsFollow(head);
    process.Start(start, channel, std::move(onFinished));
}

wxArrayString RunCommand::Rows(const ToolCommand& command, ToolProcess& process)
{
    const ToolOutcome& outcome = process.Outcome();
    if (!outcome.started) {
        wxArrayString rows = HeadRows(command);
        // A program that is no runnable file was never launched: the reason
        // is looked for in the file as it is now. Of a pipeline, the program
        // that did not start is named.
        const bool decoderFirst = command.decoder && (outcome.startError ? outcome.feederNotStarted
                                                                         : !IsRunnableFile(command.decoder->program));
        const wxString& failed = decoderFirst ? command.decoder->program : command.program;
        const int cause = outcome.startError ? outcome.startError : WhyNotRunnable(failed);
        const wxString program = DisplayFileName(failed);
        wxString warning;
        if (cause)
            // TRANSLATORS: the tool's path, then the system's reason.
            warning = wxString::Format(_("Can't start %s (%s)"), program, SystemErrorText(cause));
        else
            warning = wxString::Format(_("Can't start %s"), program);
        rows.Add(WarningRow(warning));
        return rows;
    }
    // The head rows given at the start come first.
    wxArrayString rows;
    process.TakeRows(rows);
    if (outcome.rowsCut || outcome.outputCut) {
        // Of a pipeline, both print on the one channel.
        wxString printed = wxFileName(command.program).GetFullName();
        if (command.decoder)
            printed = wxFileName(command.decoder->program).GetFullName() + wxS(" | ") + printed;
        rows.Add(WarningRow(wxString::Format(_("%s printed more than is shown"), DisplayFileName(printed))));
    }
    return rows;
}

wxArrayString RunCommand::Run(ToolChannel channel, const ToolCommand& command) const
{
    ToolProcess process;
    if (!Start(process, command, channel, {}))
        return Rows(command, process);
    // Window events keep being handled while the tool runs. The loop
    // dispatches until the tool is done rather than being told to exit, so a
    // modal dialog opened meanwhile is never ended by it.
    std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    wxEventLoopActivator activate(loop.get());
    while (!process.IsFinished())
        loop->Dispatch();
    return Rows(command, process);
}
