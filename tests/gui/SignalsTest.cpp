#include "app/CloseOnSignals.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/Processes.h"
#include "support/ProgramProcess.h"

#include <algorithm>
#include <csignal>
#include <sstream>
#include <unistd.h>
#include <wx/timer.h>

namespace
{
class SignalsTest : public FrameFixture
{
};
} // namespace

// A signal during a run ends the running tools and what they started, then
// closes the window through its normal path, which saves the settings.
TEST_F(SignalsTest, ASignalDuringARunEndsTheToolsAndSavesOnce)
{
    WriteScript(dir / "enc", "echo $$ >> " + (dir / "pids") + "; sleep 60 & echo $! >> " + (dir / "pids") + "; wait");
    WriteFile(dir / "zendrel.ini", "Jobs = 2\nOpusEnc = " + (dir / "enc") + "\nSomething = kept\n");
    CloseOnSignals();
    OpenFrame();
    AddFiles(Strings({U(dir / "c.wav"), U(dir / "b.wav"), U(dir / "a.wav")}));
    Click(Control::SelectAll);
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const std::string pids = ReadFile(dir / "pids");
        if (std::count(pids.begin(), pids.end(), '\n') < 4) // both tools and their children
            return;
        poll.Stop();
        raise(SIGTERM);
    });
    poll.Start(10);
    Click(Control::Encode);
    ASSERT_TRUE(WaitUntil([this] { return !frameRef; }, 5000)) << "the window did not close";
    EXPECT_EQ(ReceivedSignal(), SIGTERM);
    std::istringstream pids(ReadFile(dir / "pids"));
    int count = 0;
    for (long pid; pids >> pid; ++count)
        EXPECT_TRUE(WaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";
    EXPECT_EQ(count, 4) << "the third file must not start";
    EXPECT_EQ(ReadSettings(),
              "Jobs = 2\r\nMusicDir = " + dir.Path() + "\r\nOpusEnc = " + (dir / "enc") + "\r\nSomething = kept\r\n");
}

// The real program, sent each signal: it saves its settings and ends as the
// signal would end it.
TEST_F(SignalsTest, TheProgramEndsOnEachSignalAfterSaving)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        unlink((dir / "zendrel.ini").c_str());
        ProgramProcess::Start start;
        start.argv = {ZENDREL_PROGRAM};
        start.folder = dir.Path();
        ProgramProcess program(start);
        // The window is built before the handlers are set up.
        EXPECT_TRUE(program.WaitUntilCatching(signal));
        const std::optional<int> status = program.EndBy(signal, 10000);
        EXPECT_TRUE(EndedBy(status, signal)) << DescribeEnd(status);
        EXPECT_TRUE(PathExists(dir / "zendrel.ini")) << "the settings were not saved";
    }
}

// Started with SIGCHLD ignored, as `trap '' CHLD` leaves it (the kernel would
// reap the tools itself and a run would never learn that they ended), and
// with the closing signals blocked: the program takes the actions it needs,
// and a signal still ends it.
TEST_F(SignalsTest, TheProgramDoesNotKeepTheSignalsItWasStartedWith)
{
    const std::vector<int> blocked = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD};
    ProgramProcess::Start start;
    start.argv = {"/bin/bash", "-c", "trap '' CHLD; exec \"$0\"", ZENDREL_PROGRAM};
    start.folder = dir.Path();
    start.blocked = blocked;
    ProgramProcess program(start);
    ASSERT_TRUE(program.WaitUntilCatching(SIGTERM)) << program.Output();
    EXPECT_FALSE(HasSignal(SignalMask(program.Pid(), "SigIgn"), SIGCHLD)) << "SIGCHLD is still ignored";
    const uint64_t stillBlocked = SignalMask(program.Pid(), "SigBlk");
    for (int signal : blocked)
        EXPECT_FALSE(HasSignal(stillBlocked, signal)) << strsignal(signal) << " is still blocked";
    const std::optional<int> status = program.EndBy(SIGTERM);
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status);
}
