#include "run/StandbyLauncher.h"
#include "run/ToolProcess.h"
#include "support/FrameFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>

// In the window's loop a tool's exit can be left to the launcher's thread,
// which starts the next tool before this thread hears of it. The exit is
// seen here whatever becomes of the launcher: with nothing armed, with the
// launcher gone before the exit, and for a tool that was stopped.
TEST(ExitNotice, TheExitIsSeenAfterTheLauncherActedOnIt)
{
    enum class Ending
    {
        Exits,
        LauncherGoesFirst,
        Stopped
    };
    const struct
    {
        const char* name;
        bool armed;
        Ending ending;
    } cases[] = {
        {"armed", true, Ending::Exits},
        {"nothing armed", false, Ending::Exits},
        {"the launcher gone first", true, Ending::LauncherGoesFirst},
        {"stopped", false, Ending::Stopped},
    };
    for (const auto& c : cases) {
        // The launcher's thread and this one race to the exit:
        // each case is run a few times.
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            TempDir dir;
            std::unique_ptr<StandbyLauncher> launcher = StandbyLauncher::Create();
            ASSERT_TRUE(launcher);
            ToolStart next(ShellArgs("exit 0"));
            bool finished = false;
            bool launchedFirst = false;
            ToolProcess tool;
            tool.Start(ShellArgs("while [ ! -e " + (dir / "go") + " ]; do sleep 0.01; done"),
                       ToolChannel::StandardError, [&] {
                           finished = true;
                           if (launcher) {
                               launcher->Take();
                               launchedFirst = next.Tried();
                           }
                       });
            ASSERT_GE(tool.ExitDescriptor(), 0);
            const int notice = tool.HandOverExitNotice();
            ASSERT_GE(notice, 0);
            ASSERT_GE(launcher->WatchExit(tool.ExitDescriptor(), notice), 0);
            if (c.armed)
                launcher->Arm(next);
            // Not before the exit.
            EXPECT_FALSE(WaitUntil([&] { return finished; }, 50));
            if (c.ending == Ending::LauncherGoesFirst)
                launcher.reset();
            if (c.ending == Ending::Stopped)
                tool.Stop();
            else
                WriteFile(dir / "go", "");
            ASSERT_TRUE(WaitUntil([&] { return finished; }, 5000));
            EXPECT_EQ(launchedFirst, c.armed && c.ending == Ending::Exits);
            if (launcher)
                launcher->Take();
        }
    }
}

// In a run of short tools the channels are first watched a while after the
// start. Every line is read all the same: of a tool that has ended by then,
// of one that fills its channel before, and of one that prints on after.
TEST(ChannelsWatchedLater, EveryLineIsReadWhenTheToolEndsFirstOrFillsItsChannel)
{
    const struct
    {
        const char* name;
        const char* script;
        size_t lines;
    } cases[] = {
        {"ended by then", "seq 3 >&2", 3},
        {"more than its channel holds", "seq 50000 >&2", 50000},
        {"printing on after", "echo 1 >&2; sleep 0.1; echo 2 >&2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool finished = false;
        ToolProcess tool;
        tool.WatchChannelsLater();
        tool.Start(ShellArgs(c.script), ToolChannel::StandardError, [&] { finished = true; });
        ASSERT_TRUE(WaitUntil([&] { return finished; }, 5000)) << "the tool never ended";
        wxArrayString rows;
        tool.TakeRows(rows);
        ASSERT_EQ(rows.size(), c.lines);
        EXPECT_EQ(rows.back(), wxString::Format("%zu", c.lines));
        EXPECT_EQ(tool.Outcome().exitStatus, 0);
    }
}
