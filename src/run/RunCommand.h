#pragma once

#include "command/ToolCommand.h"
#include "run/ToolProcess.h"

#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

// Runs one tool command to its end and gives back what the tool wrote on one
// of its channels.
class RunCommand
{
public:
    RunCommand() = default;
    virtual ~RunCommand() = default;

    // An empty row, the command, then the lines of the tool's channel. A
    // command whose program is not a runnable file starts nothing and gives a
    // warning row instead of the lines. Window events are handled while the
    // tool runs.
    wxArrayString Run(ToolChannel channel, const ToolCommand& command) const;

    // Starts the command's program with its arguments, each as it is; false
    // (and no start) when the program is not a runnable file.
    static bool Start(ToolProcess& process, const ToolCommand& command, ToolChannel channel,
                      ToolProcess::FinishedFn onFinished);
    // The same in two steps: the start made ready ahead (null when the
    // program is not a runnable file), then started, or taken over when it
    // was launched meanwhile.
    // A command with an output gets it as its standard output: the file open
    // as output, which must stay open until the tool is launched.
    static std::unique_ptr<ToolStart> Prepare(const ToolCommand& command, int output = -1);
    static void Start(ToolProcess& process, const ToolCommand& command, ToolStart& start, ToolChannel channel,
                      ToolProcess::FinishedFn onFinished);

    // The rows of a finished run: an empty row, the command's text, then the
    // kept channel's lines (and a warning when not all of them are shown), or
    // the warning that the tool could not start. The process's rows are
    // taken.
    static wxArrayString Rows(const ToolCommand& command, ToolProcess& process);
    // The rows a run's rows begin with: an empty row and the command's text.
    static wxArrayString HeadRows(const ToolCommand& command);
};

// The program's tool runner (app/Services.h).
extern RunCommand* runCommand;
