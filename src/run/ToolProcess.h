#pragma once

#include "command/ToolChannel.h"
#include "run/ToolOutput.h"

#include <functional>
#include <memory>
#include <string>
#include <wx/arrstr.h>

// How a tool ended.
struct ToolOutcome
{
    bool started = false;
    int exitStatus = 0;     // when it exited
    int signal = 0;         // when a signal ended it, else 0
    size_t outputBytes = 0; // the bytes kept of the kept channel, at most kMaxOutputBytes
    bool outputCut = false; // the tool wrote more on it than that
    bool rowsCut = false;   // lines were left out, or cut, when made rows

    bool Failed() const { return !started || signal != 0 || exitStatus != 0; }
};

// One outside tool run to its end while the toolkit's event loop goes on.
// The tool runs in a process group of its own, with an empty standard input;
// its exit is watched directly, so a tool that closes its channels early, or
// leaves a background child holding them, cannot keep the run going: output
// arriving after the tool has exited is read for a short grace, then dropped.
// Whatever the tool leaves running in its group is ended once its run is
// over: SIGTERM at once, SIGKILL a moment later.
class ToolProcess
{
public:
    using FinishedFn = std::function<void()>;

    // How much of the kept channel is kept; the rest is read and dropped.
    static constexpr size_t kMaxOutputBytes = 16 * 1024 * 1024;

    ToolProcess();
    // A tool still running is ended with its whole group and reaped.
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Starts args[0] (a path, run as it is) with the arguments. onFinished is
    // called from the event loop once the tool has ended and its channels are
    // done with, or at once (from here) when it could not be started.
    void Start(const wxArrayString& args, ToolChannel keep, FinishedFn onFinished);

    // Asks the tool's whole group to end (SIGTERM), then kills it (SIGKILL)
    // after a short grace. onFinished follows as usual.
    void Stop();

    bool IsFinished() const;
    const ToolOutcome& Outcome() const;

    // The kept channel is made rows while the tool runs, by the rules of
    // ToolLines. They follow these rows, which are taken; call before Start.
    void RowsFollow(wxArrayString& rows);
    // All the rows, handed over by swapping, once the tool has finished.
    void TakeRows(wxArrayString& rows);

    // Kills what finished tools left in their groups and has not ended yet.
    // For the end of the program.
    static void EndLeftovers();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
