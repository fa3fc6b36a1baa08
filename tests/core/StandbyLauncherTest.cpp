#include "run/StandbyLauncher.h"
#include "run/ToolProcess.h"
#include "support/Processes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>

// A start armed on the launcher is launched at the exit of a watched tool,
// by the launcher's own thread, while this thread does not run the event
// loop; never once it was taken back, nor for an exit seen to elsewhere.
TEST(StandbyLauncher, LaunchesTheArmedStartAtAWatchedExitOnly)
{
    enum class Before
    {
        Nothing,
        Take,
        Forget
    };
    const struct
    {
        const char* name;
        Before before; // done after arming, before the watched tool exits
        bool launched;
    } cases[] = {
        {"armed", Before::Nothing, true},
        {"taken back before the exit", Before::Take, false},
        {"the exit seen to elsewhere", Before::Forget, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::unique_ptr<StandbyLauncher> launcher = StandbyLauncher::Create();
        ASSERT_TRUE(launcher);
        // Runs until told to end.
        ToolProcess watched;
        watched.Start(ShellArgs("while [ ! -e " + (dir / "go") + " ]; do sleep 0.01; done"), ToolChannel::StandardError,
                      {});
        ASSERT_GE(watched.ExitDescriptor(), 0);
        const int watch = launcher->WatchExit(watched.ExitDescriptor());
        ASSERT_GE(watch, 0);
        ToolStart next(ShellArgs("echo launched > " + (dir / "launched")));
        launcher->Arm(next);
        if (c.before == Before::Take)
            launcher->Take();
        if (c.before == Before::Forget)
            launcher->Forget(watch);
        // Not before the exit.
        EXPECT_FALSE(WaitFor([&] { return PathExists(dir / "launched"); }, 100));
        WriteFile(dir / "go", "");
        EXPECT_EQ(WaitFor([&] { return PathExists(dir / "launched"); }, c.launched ? 5000 : 300), c.launched);
        launcher->Take();
        EXPECT_EQ(next.Tried(), c.launched);
    }
}

// A tool launched but never taken over ends with its group when its start
// goes; a program that cannot start is reported so.
TEST(StandbyLauncher, AStartEndsWhatItLaunchedUnlessTakenOver)
{
    TempDir dir;
    const std::string pids = dir / "pids";
    {
        ToolStart start(ShellArgs("echo $$ > " + pids + "; sleep 60 & echo $! >> " + pids + "; wait"));
        ASSERT_TRUE(start.Launch());
        EXPECT_TRUE(start.Tried());
        ASSERT_TRUE(WaitFor([&] { return LoggedPids(pids).size() == 2; }, 5000));
    }
    for (long pid : LoggedPids(pids))
        EXPECT_TRUE(WaitFor([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";

    wxArrayString missing;
    missing.Add(U(dir / "missing"));
    ToolStart start(missing);
    EXPECT_FALSE(start.Launch());
    EXPECT_TRUE(start.Tried());
    ToolProcess process;
    process.Start(start, ToolChannel::StandardError, {});
    EXPECT_TRUE(process.IsFinished());
    EXPECT_FALSE(process.Outcome().started);
}
