#include "app/CloseOnSignals.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/OtherWindows.h"
#include "support/Processes.h"
#include "support/ProgramProcess.h"
#include "support/WriteCounter.h"

#include <algorithm>
#include <csignal>
#include <sstream>
#include <unistd.h>
#include <wx/timer.h>

namespace
{
class SignalsTest : public FrameFixture
{
protected:
    // A dialog the program shows, and how a user gets it shown.
    struct DialogCase
    {
        const char* name;
        std::vector<std::string> files; // made in the working folder
        std::vector<std::string> args;
        std::string settings; // "{folder}" stands for the working folder
        const char* actions;  // xdotool's, on the main window; nullptr: none
        const char* dialog;   // its title
        int tools;            // tools running as the signal comes
    };

    void CloseWithDialogOpen(const DialogCase& c);
};
} // namespace

// A signal during a run ends the running tools and what they started, then
// closes the window through its normal path, which saves the settings; a
// second one changes nothing of that.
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
        // The program ends by the first of two signals.
        raise(SIGTERM);
        raise(SIGHUP);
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

void SignalsTest::CloseWithDialogOpen(const DialogCase& c)
{
    TempDir folder;
    for (const std::string& name : c.files)
        WriteFile(folder / name, "");
    // A stand-in for a tool that runs until it is ended.
    WriteScript(folder / "opusinfo", "echo $$ >> " + (folder / "tools") + "; exec /bin/sleep 60");
    std::string settings = "Something = kept\n" + c.settings;
    for (size_t at; (at = settings.find("{folder}")) != std::string::npos;)
        settings.replace(at, 8, folder.Path());
    WriteFile(folder / "zendrel.ini", settings);
    WriteCounter writes(folder.Path());

    ProgramProcess::Start start;
    start.argv = {ZENDREL_PROGRAM};
    start.argv.insert(start.argv.end(), c.args.begin(), c.args.end());
    start.folder = folder.Path();
    // No tool on PATH: the location dialog opens for a tool not set.
    start.env = {"HOME=" + folder.Path(), "PATH=" + (folder / "no-tools"), "NO_AT_BRIDGE=1",
                 "GSETTINGS_BACKEND=memory"};
    ProgramProcess program(start);
    ASSERT_TRUE(program.WaitUntilCatching(SIGTERM)) << program.Output();
    if (c.actions) {
        ASSERT_TRUE(ActOnWindow(program.Pid(), " Zendrel", c.actions)) << "xdotool could not act on the window";
    }
    ASSERT_TRUE(WaitForWindow(program.Pid(), c.dialog)) << "the dialog did not open\n" << program.Output();
    if (c.tools) {
        ASSERT_TRUE(WaitUntil([&] { return !ReadFile(folder / "tools").empty(); }, 5000)) << "no tool runs";
    }

    const std::optional<int> status = program.EndBy(SIGTERM);
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << DescribeEnd(status) << "\n" << program.Output();
    EXPECT_EQ(writes.Count("zendrel.ini"), 1) << "the settings must be saved once";
    EXPECT_NE(ReadFile(folder / "zendrel.ini").find("Something = kept\r\n"), std::string::npos);
    EXPECT_EQ(program.Output().find("CRITICAL"), std::string::npos) << program.Output();
    std::istringstream tools(ReadFile(folder / "tools"));
    int count = 0;
    for (long pid; tools >> pid; ++count)
        EXPECT_TRUE(WaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "tool " << pid << " is left";
    EXPECT_EQ(count, c.tools);
}

// A signal while a modal dialog is open ends the dialog as cancelled; the
// program then closes as it does otherwise: running tools ended, settings
// saved once, ended by the signal.
TEST_F(SignalsTest, ASignalEndsAnOpenDialogAndThenTheProgram)
{
    // During a run, the first file's tool runs while the second one's tool
    // is asked for: the list gets the keyboard by a click and Info is the
    // third control after it.
    const std::vector<std::string> runFiles = {"a.opus", "b.wav"};
    const std::string runSettings = "Jobs = 2\nOpusInfo = {folder}/opusinfo\nSoxiInfo = {folder}/gone/soxi\n";
    const char* const selectAllAndInfo = "mousemove --window %1 100 200 click 1 key ctrl+a Tab Tab Tab space";
    const DialogCase cases[] = {
        {"About box", {}, {}, "", "key F1", "Zendrel", 0},
        {"Add File(s)", {}, {}, "", "key ctrl+o", "Choose some Music files", 0},
        {"missing files at start", {}, {"missing.wav"}, "", nullptr, "Zendrel", 0},
        {"tool location during a run", runFiles, runFiles, runSettings, selectAllAndInfo, "Location of soxi", 1},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseWithDialogOpen(c);
    }
}
