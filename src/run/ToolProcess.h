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
    int startError = 0;     // why it did not start, as errno, when known
    int exitStatus = 0;     // when it exited
    int signal = 0;         // when a signal ended it, else 0
    size_t outputBytes = 0; // the bytes kept of the kept channel, at most kMaxOutputBytes
    bool outputCut = false; // the tool wrote more on it than that
    bool rowsCut = false;   // lines were left out, or cut, when made rows
    // The program that fed the tool its input, when there was one: how it
    // ended, or that startError was its own.
    bool fed = false;
    int feederExitStatus = 0;
    int feederSignal = 0;
    bool feederNotStarted = false;
    // The feeder still ran when the tool had ended: whatever it did then,
    // the tool ended first.
    bool feederOutlivedTool = false;

    bool ToolFailed() const { return !started || signal != 0 || exitStatus != 0; }
    bool FeederFailed() const { return fed && (feederSignal != 0 || feederExitStatus != 0); }
    bool Failed() const { return ToolFailed() || FeederFailed(); }
};

// A tool's start made ready ahead of time: its arguments as the system takes
// them and its channels. Launching it makes only system calls, so that it may
// happen on another thread than the event loop's; a ToolProcess then takes
// the tool over. A tool launched but never taken over is killed with its
// group, and reaped, when its start goes.
class ToolStart
{
public:
    // args[0] is a path, run as it is. A standardOutput of 0 or more is an
    // open file the tool gets as its standard output, in place of a channel:
    // it must stay open until the tool is launched, or its start goes.
    // A feeder (its args[0] a path too) is started with the tool, in its
    // process group: its standard output is the tool's standard input, and
    // its standard error goes where the tool's does. The two are one run:
    // it ends when both have ended, and Stop ends both.
    explicit ToolStart(const wxArrayString& args, int standardOutput = -1, const wxArrayString& feeder = {});
    ~ToolStart();
    ToolStart(const ToolStart&) = delete;
    ToolStart& operator=(const ToolStart&) = delete;

    // Starts the tool; true when it runs. Only the first call starts
    // anything. Safe on any thread, one thread at a time.
    bool Launch();
    // True once Launch was called, whatever came of it.
    bool Tried() const;
    // Its channels could not be made: the process, or the system, had no
    // descriptor left. Launching it fails.
    bool OutOfDescriptors() const;

private:
    friend class ToolProcess;
    struct Data;
    std::unique_ptr<Data> m_data;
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
    // The same with a start made ready before, launched here unless it was
    // already.
    void Start(ToolStart& start, ToolChannel keep, FinishedFn onFinished);

    // Asks the tool's whole group to end (SIGTERM), then kills it (SIGKILL)
    // after a short grace. onFinished follows as usual.
    void Stop();

    bool IsFinished() const;
    // A descriptor that becomes readable once the tool has exited, while the
    // tool runs; -1 where the system has none. It stays this object's.
    int ExitDescriptor() const;
    // Hands the noticing of the tool's exit to another thread that watches
    // ExitDescriptor: from now on the exit is seen here only once the
    // descriptor given back is closed (by whoever holds it, for any reason),
    // and then at once. So this thread is not woken by the exit itself while
    // the other one acts on it. -1, and nothing changes, where the exit is
    // not watched through a descriptor or the event loop cannot change its
    // watches at once.
    int HandOverExitNotice();
    const ToolOutcome& Outcome() const;
    // The start of what the tool wrote on the channel that is not kept, up
    // to kMaxOtherBytes: the reason a tool that prints its findings on
    // standard output gives on standard error when it fails.
    static constexpr size_t kMaxOtherBytes = 64 * 1024;
    const std::string& OtherChannel() const;

    // The kept channel is made rows while the tool runs, by the rules of
    // ToolLines. They follow these rows, which are taken; call before Start.
    void RowsFollow(wxArrayString& rows);
    // All the rows, handed over by swapping, once the tool has finished.
    void TakeRows(wxArrayString& rows);
    // How long a tool that counts as short runs at most: the while after
    // which its channels are first watched with WatchChannelsLater.
    static constexpr int kShortToolMs = 10;
    // The channels are first watched kShortToolMs after the start, not at
    // once: a tool that has ended by then is read once, at its end. For a
    // run of short tools, in the window's loop; call before Start.
    void WatchChannelsLater();

    // Each row of the kept channel is shown to watch as it is made, while
    // the tool runs; call before Start.
    void WatchRows(std::function<void(const wxString& row)> watch);

    // Kills what finished tools left in their groups and has not ended yet.
    // For the end of the program.
    static void EndLeftovers();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
