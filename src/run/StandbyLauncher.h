#pragma once

#include "run/ToolProcess.h"

#include <memory>

// Launches a run's next tool the moment one of the run's tools exits, from a
// thread of its own: the next file does not wait for the event loop's
// thread, which may be busy drawing the window. Everything else stays with
// the event loop's thread: when it sees to the exit, it takes the start
// back, launched or not, and hands it to a ToolProcess.
class StandbyLauncher
{
public:
    // Null when its thread, or the pipe that wakes it, cannot be made.
    static std::unique_ptr<StandbyLauncher> Create();
    // Ends the thread; a start still armed is not launched.
    ~StandbyLauncher();
    StandbyLauncher(const StandbyLauncher&) = delete;
    StandbyLauncher& operator=(const StandbyLauncher&) = delete;

    // Watches for the exit of the process whose exit descriptor this is
    // (ToolProcess::ExitDescriptor). A copy is kept; -1 is ignored. The
    // notice (ToolProcess::HandOverExitNotice, or -1) is taken and closed
    // once the exit was acted on, or when the watch ends otherwise. Gives
    // back the watch's number for Forget, or -1.
    int WatchExit(int exitDescriptor, int notice = -1);
    // The exit was seen to elsewhere: it launches nothing any more.
    void Forget(int watch);
    // The start is launched at the next exit of a watched process. It must
    // stay until Take.
    void Arm(ToolStart& start);
    // Takes the armed start back, waiting while it is being launched; from
    // then on the launcher leaves it alone. start.Tried() tells whether it
    // was launched.
    void Take();

private:
    StandbyLauncher();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
