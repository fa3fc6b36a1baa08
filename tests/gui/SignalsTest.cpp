#include "app/CloseOnSignals.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/Processes.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/timer.h>

extern char** environ;

namespace
{
// True once the process has a handler of its own for the signal.
bool Catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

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
        std::string program = ZENDREL_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
        // The window is built before the handlers are set up.
        EXPECT_TRUE(WaitUntil([&] { return Catches(pid, signal); }, 10000));
        kill(pid, signal);
        int status = 0;
        const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(PathExists(dir / "zendrel.ini")) << "the settings were not saved";
    }
}
