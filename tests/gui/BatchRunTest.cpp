#include "run/BatchRun.h"
#include "settings/IniHandler.h"
#include "support/AudioFixtures.h"
#include "support/FrameFixture.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"
#include "ui/Notification.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
const auto kKeyRetry = std::chrono::milliseconds(500);

// Long enough after a click that a second click makes no double click with
// it, whatever the system's double-click time.
std::chrono::milliseconds PastDoubleClickTime()
{
    return std::chrono::milliseconds(std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 500) + 100);
}

// Drops what depends on the clock: the encoder's progress and run time.
wxArrayString WithoutClockReadings(const wxArrayString& rows)
{
    wxArrayString kept;
    for (const wxString& row : rows)
        if (!row.Contains("realtime") && !row.Contains("Runtime:") && !row.StartsWith("["))
            kept.Add(row);
    return kept;
}

class BatchRunTest : public FrameFixture
{
protected:
    // A stand-in encoder: the script runs with the input as $1 and the
    // output as $2 (WriteStandInTool), and logs its pid.
    void UseEncoder(const std::string& body, int jobs)
    {
        WriteStandInTool(dir / "enc", "echo $$ >> " + (dir / "pids") + "\n" + body);
        WriteFile(dir / "zendrel.ini", "Jobs = " + std::to_string(jobs) + "\nOpusEnc = " + (dir / "enc") + "\n");
    }

    void SelectFiles(std::initializer_list<const char*> names)
    {
        wxArrayString paths;
        for (const char* name : names)
            paths.Add(U(dir / name));
        // Add File(s) lists them by name.
        AddFiles(paths);
        Click(Control::SelectAll);
    }

    wxString Status() { return Find<wxStatusBar>(Control::StatusBar)->GetStatusText(); }

    // Encodes in.wav, which the test makes, with the stand-in encoder
    // running the script, in a window opened for it, and gives the rows. The
    // window stays open for what the test looks at next; before, when given,
    // runs as Encode is about to be pressed.
    wxArrayString EncodeInWav(const std::string& script, const std::function<void()>& before = nullptr)
    {
        unlink((dir / "in.opus").c_str());
        UseEncoder(script, 1);
        OpenFrame();
        SelectFiles({"in.wav"});
        if (before)
            before();
        Click(Control::Encode);
        return Rows();
    }

    // Runs f inside the operation's loop once pred holds.
    void WhenDuringRun(std::function<bool()> pred, std::function<void()> f)
    {
        m_poll.Bind(wxEVT_TIMER, [this, pred, f](wxTimerEvent&) {
            if (!pred())
                return;
            m_poll.Stop();
            f();
        });
        m_poll.Start(10);
    }

    void ExpectNoProcessLeft()
    {
        const std::vector<long> pids = LoggedPids(dir / "pids");
        EXPECT_FALSE(pids.empty());
        for (long pid : pids)
            EXPECT_TRUE(WaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";
    }

    wxTimer m_poll;
};

// Runs are timed by this clock while it lives: it reads what the test sets.
struct TestClock
{
    TestClock()
    {
        BatchRun::SetClock([this] { return now; });
    }
    ~TestClock() { BatchRun::SetClock({}); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    std::chrono::steady_clock::time_point now;
};
} // namespace

// The rows of an operation do not depend on how many tools run at once:
// same order, same refusals, outputs reserved within the run.
TEST_F(BatchRunTest, RowsAreTheSameForAnyNumberOfJobs)
{
    for (const char* name : {"a.wav", "b.opus", "c.aiff", "d.wav", "e.wav", "e.aiff", "f.wav"})
        MakeAudio(dir / name);
    WriteFile(dir / "bad.wav", "not audio");
    WriteFile(dir / "d.opus", "precious");

    wxArrayString rowsFor[2];
    const int jobs[] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        WriteFile(dir / "zendrel.ini", std::string(kRealToolsSettings) + "Jobs = " + std::to_string(jobs[i]) + "\n");
        for (const char* made : {"a.opus", "c.opus", "e.opus", "f.opus"})
            unlink((dir / made).c_str());
        OpenFrame();
        SelectFiles({"a.wav", "b.opus", "bad.wav", "c.aiff", "d.wav", "e.aiff", "e.wav", "f.wav"});
        Click(Control::Encode);
        rowsFor[i] = WithoutClockReadings(Rows());
        EXPECT_TRUE(Status().Matches("Encode: 4 done, 3 refused, 1 failed in *.* s")) << Status();
        CloseFrame();
    }
    EXPECT_EQ(rowsFor[0], rowsFor[1]);

    // The command line without a window prints the same rows.
    for (const char* made : {"a.opus", "c.opus", "e.opus", "f.opus"})
        unlink((dir / made).c_str());
    std::string names;
    for (const char* name : {"a.wav", "b.opus", "bad.wav", "c.aiff", "d.wav", "e.aiff", "e.wav", "f.wav"})
        names += " " + ShellQuote(dir / name);
    EXPECT_EQ(Shell("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY " + ShellQuote(ZENDREL_PROGRAM) + " --encode" +
                    names + " >" + (dir / "printed") + " 2>/dev/null"),
              1);
    wxArrayString printed;
    std::istringstream lines(ReadFile(dir / "printed"));
    for (std::string line; std::getline(lines, line);)
        printed.Add(U(line));
    EXPECT_EQ(WithoutClockReadings(printed), rowsFor[0]);

    const wxArrayString& rows = rowsFor[1];
    auto indexOf = [&rows](const wxString& text) { return rows.Index(text); };
    const wxString refusedOpus = "     Warning : Can't Opus encode an Opus file";
    const wxString keepD = "     Warning : Won't overwrite " + U(dir / "d.opus");
    const wxString reservedE = "     Warning : Same output as " + U(dir / "e.aiff") + ", earlier in this run";
    const wxString badFailed = "     Warning : opusenc failed (exit status 1)";
    ASSERT_NE(indexOf(refusedOpus), wxNOT_FOUND) << testing::PrintToString(rows);
    ASSERT_NE(indexOf(badFailed), wxNOT_FOUND) << testing::PrintToString(rows);
    ASSERT_NE(indexOf(keepD), wxNOT_FOUND) << testing::PrintToString(rows);
    ASSERT_NE(indexOf(reservedE), wxNOT_FOUND) << testing::PrintToString(rows);
    EXPECT_LT(indexOf(refusedOpus), indexOf(badFailed));
    EXPECT_LT(indexOf(badFailed), indexOf(keepD));
    EXPECT_LT(indexOf(keepD), indexOf(reservedE));
    EXPECT_EQ(rows[indexOf(reservedE) - 1], U(dir / "e.wav")); // the later file is refused
    EXPECT_EQ(ReadFile(dir / "d.opus"), "precious");
    EXPECT_FALSE(PathExists(dir / "bad.opus")) << "the failed encode left its partial output";
    for (const char* made : {"a.opus", "c.opus", "e.opus", "f.opus"})
        EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / made) + " >/dev/null 2>&1"), 0) << made;
}

// A tool that fails, or claims success without writing its output, is
// shown as failed; a partial output it made is removed.
TEST_F(BatchRunTest, FailuresAreShown)
{
    const struct
    {
        const char* name;
        const char* script;
        std::vector<std::string> lastRows; // after the command row
        bool outputKept;
    } cases[] = {
        {"exit status 3", "echo oops >&2; exit 3", {"oops", "     Warning : enc failed (exit status 3)"}, false},
        {"killed by a signal", "kill -KILL $$", {"     Warning : enc failed (signal 9)"}, false},
        {"partial output, then failure",
         "echo partial > \"$2\"; exit 1",
         {"     Warning : enc failed (exit status 1), removed the partial " + (dir / "in.opus")},
         false},
        {"success without an output",
         "echo complete >&2",
         {"complete", "     Warning : " + (dir / "in.opus") + " was not written"},
         false},
        {"success with an empty output",
         ": > \"$2\"; echo complete >&2",
         {"complete", "     Warning : " + (dir / "in.opus") + " was not written"},
         false},
        {"success", "echo data > \"$2\"; echo complete >&2", {"complete"}, true},
    };
    MakeAudio(dir / "in.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxArrayString rows = EncodeInWav(c.script);
        ASSERT_EQ(rows.size(), 2 + c.lastRows.size()) << testing::PrintToString(rows);
        for (size_t i = 0; i < c.lastRows.size(); ++i)
            EXPECT_EQ(rows[2 + i], U(c.lastRows[i]));
        EXPECT_EQ(PathExists(dir / "in.opus"), c.outputKept);
        EXPECT_TRUE(Status().StartsWith(c.outputKept ? "Encode: 1 done in " : "Encode: 0 done, 1 failed in "))
            << Status();
        CloseFrame();
    }
}

// A file's run ends when its tool exits, whatever it leaves holding its
// output channels.
TEST_F(BatchRunTest, AToolThatExitsEndsItsRun)
{
    const struct
    {
        const char* name;
        const char* script;
        std::vector<wxString> rows;
    } cases[] = {
        {"closes its channel, then keeps running a while", "exec 2>&-; sleep 1; echo x > \"$2\"", {}},
        {"leaves a background child holding its channels",
         "(sleep 30; echo late >&2) & echo $! >> pids; echo done >&2; echo x > \"$2\"",
         {"done"}},
        // The second line is read alone and its channel rests; the tool
        // exits during the rest, and the child prints before it ends.
        {"prints twice, then leaves a background child that prints soon after",
         "echo a >&2; sleep 0.05; echo b >&2; sleep 0.05; (sleep 0.02; echo soon >&2; sleep 30) & echo $! >> pids; "
         "echo x > \"$2\"",
         {"a", "b", "soon"}},
    };
    MakeAudio(dir / "in.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxArrayString rows = EncodeInWav(std::string("cd ") + ShellQuote(dir.Path()) + "\n" + c.script);
        ASSERT_EQ(rows.size(), 2 + c.rows.size()) << testing::PrintToString(rows);
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows[2 + i], c.rows[i]);
        EXPECT_FALSE(frame->IsRunning());
        CloseFrame();
        // What the tool left in its group is ended with the run.
        ExpectNoProcessLeft();
        unlink((dir / "pids").c_str());
    }
}

// A tool that prints a little at a time is read in batches. What it prints
// then reaches the list whole and in order, however it is written, and a
// flood of more than a channel can hold, on either channel, does not keep
// the run from ending.
TEST_F(BatchRunTest, OutputPrintedInPiecesReachesTheListWhole)
{
    MakeAudio(dir / "in.wav");
    const std::string filler(90, 'x');
    const std::string pieces =
        "printf 'sta' >&2; sleep 0.05; printf 'rted\\n' >&2\n"
        "i=0; while [ $i -lt 200 ]; do printf 'tick %d\\n' $i >&2; i=$((i+1)); sleep 0.001; done\n";
    // About 1.2 MB, more than the system lets a channel hold.
    const int floodLines = 12000;
    const std::string flood = "seq -f 'line %g " + filler + "' 1 " + std::to_string(floodLines);
    const struct
    {
        const char* name;
        std::string script;
        bool floodShown;
    } cases[] = {
        {"the flood on the channel shown", pieces + flood + " >&2\n", true},
        {"the flood on the other channel, after a little on it", "printf o; sleep 0.05\n" + pieces + flood + "\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxArrayString rows = EncodeInWav(c.script + "echo x > \"$2\"");
        wxArrayString expected;
        expected.Add("started");
        for (int i = 0; i < 200; ++i)
            expected.Add(wxString::Format("tick %d", i));
        for (int i = 1; c.floodShown && i <= floodLines; ++i)
            expected.Add(wxString::Format("line %d ", i) + filler);
        ASSERT_EQ(rows.size(), 2 + expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(rows[2 + i], expected[i]) << "row " << 2 + i;
        EXPECT_TRUE(Status().StartsWith("Encode: 1 done")) << Status();
        CloseFrame();
    }
}

// Escape stops the run: running tools and what they started are ended,
// their partial outputs removed, the files not started skipped, and the
// window is usable at once.
TEST_F(BatchRunTest, EscapeStopsTheRun)
{
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        {"a tool that ends on SIGTERM", "echo partial > \"$2\"; (sleep 60) & echo $! >> pids; sleep 60"},
        {"a tool that ignores SIGTERM", "trap '' TERM; echo partial > \"$2\"; sleep 60 & echo $! >> pids; wait"},
    };
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        MakeAudio(dir / name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseEncoder(std::string("cd ") + ShellQuote(dir.Path()) + "\n" + c.script, 2);
        OpenFrame();
        SelectFiles({"a.wav", "b.wav", "c.wav"});
        // Escape on the list once both tools run; again after a while when
        // the key went astray, to another window on the display.
        wxTimer escape;
        auto lastPress = std::chrono::steady_clock::time_point();
        escape.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const auto now = std::chrono::steady_clock::now();
            if (!frame->IsRunning() || LoggedPids(dir / "pids").size() < 4 || now - lastPress < kKeyRetry)
                return;
            if (!frame->IsActive() || wxWindow::FindFocus() != List()) {
                frame->Raise();
                List()->SetFocus();
                return;
            }
            lastPress = now;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        escape.Start(10);
        Click(Control::Encode);
        escape.Stop();
        EXPECT_FALSE(frame->IsRunning());
        EXPECT_TRUE(Find<wxButton>(Control::Encode)->IsEnabled());
        const wxArrayString rows = Rows();
        ASSERT_EQ(rows.size(), 9u) << testing::PrintToString(rows);
        EXPECT_EQ(rows[8], "     Warning : enc was not started (the run was stopped)");
        EXPECT_TRUE(rows[2].StartsWith("     Warning : enc was stopped, removed the partial ")) << rows[2];
        EXPECT_TRUE(rows[2].EndsWith(", removed the partial " + U(dir / "a.opus"))) << rows[2];
        EXPECT_TRUE(rows[5].EndsWith(", removed the partial " + U(dir / "b.opus"))) << rows[5];
        EXPECT_FALSE(PathExists(dir / "a.opus"));
        EXPECT_FALSE(PathExists(dir / "c.opus"));
        EXPECT_TRUE(Status().StartsWith("Encode: 0 done, 2 stopped, 1 skipped in ")) << Status();
        ExpectNoProcessLeft();
        CloseFrame();
        unlink((dir / "pids").c_str());
    }
}

// A named pipe in the list blocks the real encoder in its open; Escape
// still ends it.
TEST_F(BatchRunTest, EscapeEndsAToolBlockedOnANamedPipe)
{
    ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0644), 0);
    WriteScript(dir / "opusenc", "echo $$ >> " + (dir / "pids") + "\nexec /usr/bin/opusenc \"$@\"");
    WriteFile(dir / "zendrel.ini", "OpusEnc = " + (dir / "opusenc") + "\n");
    OpenFrame();
    SelectFiles({"pipe.wav"});
    WhenDuringRun([this] { return !LoggedPids(dir / "pids").empty(); },
                  [this] {
                      wxKeyEvent escape(wxEVT_CHAR_HOOK);
                      escape.m_keyCode = WXK_ESCAPE;
                      frame->HandleWindowEvent(escape);
                  });
    Click(Control::Encode);
    EXPECT_FALSE(frame->IsRunning());
    const wxArrayString rows = Rows();
    ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[2], "     Warning : opusenc was stopped");
    ExpectNoProcessLeft();
}

// A first close lets the running tools finish; a second one stops them.
TEST_F(BatchRunTest, SecondCloseStopsTheRun)
{
    UseEncoder("sleep 60 & echo $! >> " + (dir / "pids") + "; wait", 2);
    OpenFrame();
    SelectFiles({"a.wav", "b.wav", "c.wav"});
    WhenDuringRun([this] { return LoggedPids(dir / "pids").size() >= 4; },
                  [this] {
                      frame->Close();
                      frame->CallAfter([this] {
                          EXPECT_TRUE(frameRef && frame->IsRunning()) << "a first close must wait";
                          frame->Close();
                      });
                  });
    Click(Control::Encode);
    ASSERT_TRUE(WaitUntil([this] { return !frameRef; }));
    ExpectNoProcessLeft();
    EXPECT_EQ(LoggedPids(dir / "pids").size(), 4u) << "the third file must not start";
    EXPECT_NE(ReadSettings().find("OpusEnc = "), std::string::npos);
}

// The status bar shows the progress while a run lasts and a summary after.
TEST_F(BatchRunTest, StatusBarShowsProgressThenASummary)
{
    UseEncoder("sleep 0.3; echo x > \"$2\"", 1);
    MakeAudio(dir / "b.opus");
    OpenFrame();
    EXPECT_EQ(Status(), "");
    SelectFiles({"a.wav", "b.opus", "c.wav"});
    std::vector<wxString> seen;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (frame->IsRunning() && (seen.empty() || seen.back() != Status()))
            seen.push_back(Status());
    });
    watch.Start(5);
    Click(Control::Encode);
    watch.Stop();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Encoding a.wav (0 of 3 done)");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Encoding c.wav (2 of 3 done)"), seen.end())
        << testing::PrintToString(seen);
    for (const wxString& text : seen)
        EXPECT_TRUE(text.Matches("Encoding ?*.wav (? of 3 done)")) << "no file named: " << text;
    wxRegEx summary("^Encode: 2 done, 1 refused in [0-9]+\\.[0-9] s$");
    EXPECT_TRUE(summary.Matches(Status())) << Status();
}

// The tool-location dialog comes in selection order, before that file's
// tool starts, while the files whose tool is known keep running.
TEST_F(BatchRunTest, LocationDialogWhileOtherToolsRun)
{
    MakeAudio(dir / "b.opus");
    // No tool on PATH, so that opusinfo is asked for.
    mkdir((dir / "bin").c_str(), 0755);
    ASSERT_EQ(symlink("/usr/bin/sleep", (dir / "bin/sleep").c_str()), 0);
    ScopedEnv path("PATH", dir / "bin");
    WriteScript(dir / "soxi", "echo $$ >> " + (dir / "pids") + "; sleep 0.5; echo soxi: \"$1\"");
    WriteFile(dir / "zendrel.ini", "Jobs = 2\nSoxiInfo = " + (dir / "soxi") + "\n");
    OpenFrame();
    SelectFiles({"a.wav", "b.opus", "c.wav"});
    bool soxiRanDuringDialog = false;
    SetFileDialogHandler([&](const FileDialogRequest& request) {
        EXPECT_EQ(request.message, "Location of opusinfo");
        // a.wav's tool runs to its end and shows its rows meanwhile.
        soxiRanDuringDialog = WaitUntil([this] { return List()->RowCount() == 3; }, 5000);
        return ChosenFile("/usr/bin/opusinfo");
    });
    Click(Control::Info);
    EXPECT_TRUE(soxiRanDuringDialog);
    const wxArrayString rows = Rows();
    ASSERT_GE(rows.size(), 9u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[2], "soxi: " + U(dir / "a.wav"));
    EXPECT_TRUE(rows[4].StartsWith("\"/usr/bin/opusinfo\"")) << rows[4];
    EXPECT_EQ(rows.Last(), "soxi: " + U(dir / "c.wav"));
    EXPECT_EQ(iniHandler->GetValue("OpusInfo"), "/usr/bin/opusinfo");
}

// Whatever a tool leaves in its process group is asked to end (SIGTERM
// first, so it can clean up) and is gone after the run: after a tool that
// exited, and after a stop, where the whole group is signalled, not only
// the tool.
TEST_F(BatchRunTest, WhatAToolLeavesInItsGroupIsEnded)
{
    // A child that notes SIGTERM before it ends; the tool goes on once the
    // child's trap is set.
    const std::string child = "(trap 'echo term >> " + (dir / "terms") + "; exit' TERM; echo set > " + (dir / "trap") +
                              "; sleep 60 & wait) & echo $! >> " + (dir / "pids") + "; until [ -s " + (dir / "trap") +
                              " ]; do sleep 0.01; done; ";
    const struct
    {
        const char* name;
        std::string script;
        bool stop;
    } cases[] = {
        {"the tool exits and leaves a child", child + "echo x > \"$2\"", false},
        // The tool outlives SIGTERM, so that the child's note is not cut
        // short by the SIGKILL that follows the tool's end.
        {"the run is stopped", child + "trap '' TERM; echo set > " + (dir / "tool") + "; sleep 60 & wait", true},
    };
    MakeAudio(dir / "in.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* left : {"terms", "trap", "tool", "pids"})
            unlink((dir / left).c_str());
        EncodeInWav(c.script, [&] {
            if (c.stop)
                WhenDuringRun([this] { return !ReadFile(dir / "tool").empty(); }, [this] { frame->StopRun(); });
        });
        ExpectNoProcessLeft();
        EXPECT_TRUE(WaitUntil([this] { return ReadFile(dir / "terms") == "term\n"; }, 3000))
            << "the child got no SIGTERM: " << ReadFile(dir / "terms");
        CloseFrame();
    }
}

// What outlives SIGTERM in a finished tool's group gets SIGKILL half a second
// later: it is gone within a second or so of the run's end, not when it
// would have ended by itself.
TEST_F(BatchRunTest, WhatAToolLeavesThatIgnoresSIGTERMIsKilled)
{
    // The child notes what it ignores and then its pid; the tool exits once
    // the child is set.
    const std::string child = "sh -c 'trap \"\" TERM; grep SigIgn /proc/$$/status > " + (dir / "ignored") +
                              "; echo $$ >> " + (dir / "pids") + "; exec sleep 30' &\n";
    const std::string untilSet =
        "i=0; until [ $(wc -l < " + (dir / "pids") + ") -ge 2 ] || [ $i -ge 500 ]; do sleep 0.01; i=$((i + 1)); done\n";
    MakeAudio(dir / "in.wav");
    EncodeInWav(child + untilSet + "echo x > \"$2\"");
    const std::vector<long> pids = LoggedPids(dir / "pids");
    ASSERT_EQ(pids.size(), 2u) << "the tool and its child";
    const std::string ignored = ReadFile(dir / "ignored");
    ASSERT_TRUE(HasSignal(std::stoull(ignored.substr(ignored.find(':') + 1), nullptr, 16), SIGTERM))
        << "the child must ignore SIGTERM: " << ignored;
    for (long pid : pids) {
        const bool gone = WaitUntil([pid] { return ProcessGone(pid); }, 1500);
        EXPECT_TRUE(gone) << "process " << pid << " is left 1.5 s after the run";
        if (!gone)
            kill(pid, SIGKILL);
    }
}

// The output is made by the program itself before the tool runs, and never
// through a link: what takes its name while the tool-location dialog is
// open is left alone, and the tool does not run for that file.
TEST_F(BatchRunTest, WhatTakesTheOutputNameBeforeTheToolRunsIsNotOverwritten)
{
    WriteFile(dir / "outside", "precious");
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"another program's file", [](const std::string& out) { WriteFile(out, "theirs"); }},
        {"a link to a file elsewhere",
         [this](const std::string& out) { ASSERT_EQ(symlink((dir / "outside").c_str(), out.c_str()), 0); }},
        {"a link to nowhere",
         [this](const std::string& out) { ASSERT_EQ(symlink((dir / "nowhere").c_str(), out.c_str()), 0); }},
    };
    MakeAudio(dir / "in.wav");
    // No encoder on PATH, so that its location is asked for.
    mkdir((dir / "bin").c_str(), 0755);
    ScopedEnv path("PATH", dir / "bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / "in.opus").c_str());
        unlink((dir / "pids").c_str());
        WriteStandInTool(dir / "enc", "echo $$ >> " + (dir / "pids") + "; echo encoded > \"$2\"");
        WriteFile(dir / "zendrel.ini", "");
        OpenFrame();
        SelectFiles({"in.wav"});
        AnswerDialogs({});
        SetFileDialogHandler([&](const FileDialogRequest&) {
            c.plant(dir / "in.opus");
            return ChosenFile(dir / "enc");
        });
        Click(Control::Encode);
        EXPECT_EQ(Rows(), Strings({"", U(dir / "in.wav"), "     Warning : Won't overwrite " + U(dir / "in.opus")}));
        EXPECT_EQ(ReadFile(dir / "pids"), "") << "the encoder ran";
        EXPECT_EQ(ReadFile(dir / "outside"), "precious");
        EXPECT_TRUE(Status().StartsWith("Encode: 0 done, 1 refused in ")) << Status();
        CloseFrame();
    }
    struct stat st;
    EXPECT_EQ(lstat((dir / "nowhere").c_str(), &st), -1) << "a file was made through the link";
}

// One output, however its folder is spelled: the later file waits for the
// earlier one. Once that is done, the later one never runs, and nothing
// removes what another file made; once it failed, its output is gone and the
// later one runs.
TEST_F(BatchRunTest, FilesWithOneOutputOnDiskRunOnce)
{
    mkdir((dir / "music").c_str(), 0755);
    ASSERT_EQ(symlink("music", (dir / "link").c_str()), 0);
    for (const char* name : {"music/a.wav", "music/e.wav", "music/e.aiff"})
        MakeAudio(dir / name);
    const struct
    {
        const char* name;
        std::vector<const char*> files; // the second has the first's output
        int jobs;
        const char* script;
        const char* output;
        const char* kept; // the file whose name the output holds after the run
        bool laterRuns;
    } cases[] = {
        {"a folder and a link to it, started together",
         {"link/a.wav", "music/a.wav"},
         2,
         "sleep 0.3; echo \"$1\" > \"$2\"",
         "music/a.opus",
         "link/a.wav",
         false},
        {"a folder and a link to it, the first fails",
         {"link/a.wav", "music/a.wav"},
         2,
         "sleep 0.3; echo \"$1\" > \"$2\"; case \"$1\" in */link/*) exit 1;; esac",
         "music/a.opus",
         "music/a.wav",
         true},
        {"two names, started together",
         {"music/e.aiff", "music/e.wav"},
         2,
         "sleep 0.3; echo \"$1\" > \"$2\"",
         "music/e.opus",
         "music/e.aiff",
         false},
        {"two names, the first fails",
         {"music/e.aiff", "music/e.wav"},
         1,
         "echo \"$1\" > \"$2\"; case \"$1\" in *.aiff) exit 1;; esac",
         "music/e.opus",
         "music/e.wav",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / c.output).c_str());
        unlink((dir / "pids").c_str());
        UseEncoder(c.script, c.jobs);
        OpenFrame();
        SelectFiles({c.files[0], c.files[1]});
        Click(Control::Encode);
        EXPECT_EQ(LoggedPids(dir / "pids").size(), c.laterRuns ? 2u : 1u);
        const wxArrayString rows = Rows();
        ASSERT_GE(rows.size(), 3u);
        if (c.laterRuns) {
            EXPECT_TRUE(rows.Last().Contains(U(" \"" + (dir / c.files[1]) + "\" - > ")))
                << testing::PrintToString(rows);
        } else {
            EXPECT_EQ(rows[rows.size() - 2], U(dir / c.files[1])) << testing::PrintToString(rows);
            EXPECT_EQ(rows.Last(), U("     Warning : Same output as " + (dir / c.files[0]) + ", earlier in this run"));
        }
        EXPECT_EQ(ReadFile(dir / c.output), dir / c.kept + "\n");
        CloseFrame();
    }
}

// Clean-up after a failure removes only the file this run made: not one
// that took its place meanwhile.
TEST_F(BatchRunTest, CleanUpRemovesOnlyTheFileTheRunMade)
{
    WriteFile(dir / "outside", "precious");
    const struct
    {
        const char* name;
        std::string script;
        const char* row;
        std::function<void()> check;
    } cases[] = {
        // Another program puts its own file at the output's name.
        {"a new file in its place", "rm -f in.opus; echo theirs > in.opus; exit 1",
         "     Warning : enc failed (exit status 1)", [this] { EXPECT_EQ(ReadFile(dir / "in.opus"), "theirs\n"); }},
        {"a link in its place", "rm -f in.opus; ln -s " + (dir / "outside") + " in.opus; exit 1",
         "     Warning : enc failed (exit status 1)",
         [this] {
             char target[256] = {};
             EXPECT_GT(readlink((dir / "in.opus").c_str(), target, sizeof target - 1), 0);
             EXPECT_EQ(ReadFile(dir / "outside"), "precious");
         }},
        {"its own partial output", "echo partial > \"$2\"; exit 1",
         "     Warning : enc failed (exit status 1), removed the partial ",
         [this] { EXPECT_FALSE(PathExists(dir / "in.opus")); }},
        {"nothing written", "exit 1", "     Warning : enc failed (exit status 1)",
         [this] { EXPECT_FALSE(PathExists(dir / "in.opus")) << "the empty output made for the tool is left"; }},
    };
    MakeAudio(dir / "in.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxArrayString rows = EncodeInWav("cd " + ShellQuote(dir.Path()) + "\n" + c.script);
        ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
        EXPECT_TRUE(rows[2].StartsWith(c.row)) << rows[2];
        c.check();
        CloseFrame();
    }
}

// An output that cannot be made (here its folder went away after the file
// was listed) is a warning naming the error, and the tool does not run.
TEST_F(BatchRunTest, AnOutputThatCannotBeMadeIsShown)
{
    mkdir((dir / "gone").c_str(), 0755);
    MakeAudio(dir / "gone/in.wav");
    UseEncoder("echo x > \"$2\"", 1);
    OpenFrame();
    SelectFiles({"gone/in.wav"});
    ASSERT_EQ(unlink((dir / "gone/in.wav").c_str()), 0);
    ASSERT_EQ(rmdir((dir / "gone").c_str()), 0);
    Click(Control::Encode);
    EXPECT_EQ(Rows(),
              Strings({"", U(dir / "gone/in.wav"),
                       "     Warning : Can't create " + U(dir / "gone/in.opus") + " (No such file or directory)"}));
    EXPECT_EQ(ReadFile(dir / "pids"), "") << "the encoder ran";
    EXPECT_TRUE(Status().StartsWith("Encode: 0 done, 1 failed in ")) << Status();
}

// A run is stopped with the real mouse and keys whatever has the keyboard
// focus: the run's button reads Stop and stays enabled, and Escape works
// even when no control has the focus. Afterwards the button reads Encode
// again and the file list has the focus.
TEST_F(BatchRunTest, StopWorksWhateverHasTheFocus)
{
    const auto center = [](wxWindow* window) {
        const wxRect rect = window->GetScreenRect();
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    const struct
    {
        const char* name;
        std::function<void(wxUIActionSimulator&)> stop;
    } ways[] = {
        {"Escape on the button clicked to start", [](wxUIActionSimulator& sim) { sim.Char(WXK_ESCAPE); }},
        {"Escape with no control focused",
         [this](wxUIActionSimulator& sim) {
             gtk_window_set_focus(GTK_WINDOW(frame->GetHandle()), nullptr);
             EXPECT_EQ(wxWindow::FindFocus(), nullptr);
             sim.Char(WXK_ESCAPE);
         }},
        {"a click on Stop", [](wxUIActionSimulator& sim) { sim.MouseClick(); }},
        {"Space on Stop", [](wxUIActionSimulator& sim) { sim.Char(' '); }},
        {"Enter on Stop", [](wxUIActionSimulator& sim) { sim.Char(WXK_RETURN); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        unlink((dir / "pids").c_str());
        UseEncoder("sleep 60", 1);
        OpenFrame();
        SelectFiles({"a.wav", "b.wav", "c.wav"});
        auto* encode = Find<wxButton>(Control::Encode);
        frame->Raise();
        ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); }, 3000));
        wxUIActionSimulator sim;
        sim.MouseMove(center(encode));
        bool stopped = false;
        wxString label;
        const auto clicked = std::chrono::steady_clock::now();
        WhenDuringRun(
            [&] {
                return !LoggedPids(dir / "pids").empty() &&
                       std::chrono::steady_clock::now() - clicked > PastDoubleClickTime();
            },
            [&] {
                label = encode->GetLabelText();
                stopped = true;
                way.stop(sim);
            });
        sim.MouseClick();
        ASSERT_TRUE(WaitUntil([&] { return stopped && !frame->IsRunning(); }, 10000)) << "the run did not stop";
        EXPECT_EQ(label, "Stop");
        EXPECT_EQ(encode->GetLabelText(), "Encode");
        EXPECT_TRUE(encode->IsEnabled());
        EXPECT_TRUE(Status().StartsWith("Encode: 0 done, 1 stopped, 2 skipped in ")) << Status();
        EXPECT_NE(Rows().Index("     Warning : enc was stopped"), wxNOT_FOUND) << testing::PrintToString(Rows());
        EXPECT_EQ(Rows().Last(), "     Warning : enc was not started (the run was stopped)");
        EXPECT_TRUE(WaitUntil([this] { return wxWindow::FindFocus() == List(); }, 3000));
        ExpectNoProcessLeft();
        CloseFrame();
    }
}

// A double click with the real mouse on a run's button starts the run once:
// its second click neither stops the run nor starts another one.
TEST_F(BatchRunTest, ADoubleClickOnARunButtonStartsOneRun)
{
    UseEncoder("sleep 0.5; for output; do :; done; echo made > \"$output\"", 2);
    OpenFrame();
    SelectFiles({"a.wav", "b.wav"});
    auto* encode = Find<wxButton>(Control::Encode);
    frame->Raise();
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); }, 3000));
    // The releases of the mouse button the button gets, its own handling
    // left as it is.
    const auto releases = std::make_shared<int>(0);
    encode->Bind(wxEVT_LEFT_UP, [releases](wxMouseEvent& event) {
        ++*releases;
        event.Skip();
    });
    const wxRect rect = encode->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    sim.MouseDblClick();
    ASSERT_TRUE(WaitUntil([this] { return frame->IsRunning(); }, 3000)) << "no run started";
    ASSERT_TRUE(WaitUntil([this] { return !frame->IsRunning(); }, 10000)) << "the run did not end";
    // Both clicks have reached the button, and what the second one set
    // going has had an event loop to run in.
    ASSERT_TRUE(WaitUntil([releases] { return *releases == 2; }, 3000)) << *releases << " releases";
    wxTheApp->Yield(true);
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_TRUE(Status().StartsWith("Encode: 2 done in ")) << Status();
    EXPECT_EQ(LoggedPids(dir / "pids").size(), 2u);
    // A single click afterwards is a click of its own; so is the second
    // click of a double click whose first click found the button disabled
    // (as Encode is while a Decode runs).
    for (const bool firstDisabled : {false, true}) {
        SCOPED_TRACE(firstDisabled ? "first click on the disabled button" : "a later click");
        const size_t runs = LoggedPids(dir / "pids").size();
        unlink((dir / "a.opus").c_str());
        unlink((dir / "b.opus").c_str());
        Click(Control::SelectAll);
        if (firstDisabled) {
            encode->Disable();
            sim.MouseClick();
            WaitUntil([] { return false; }, 50);
            encode->Enable();
        } else {
            WaitUntil([] { return false; }, static_cast<int>(PastDoubleClickTime().count()));
        }
        sim.MouseClick();
        ASSERT_TRUE(
            WaitUntil([&] { return LoggedPids(dir / "pids").size() == runs + 2 && !frame->IsRunning(); }, 10000));
        EXPECT_TRUE(Status().StartsWith("Encode: 2 done in ")) << Status();
    }
}

// File > Stop is there while a run lasts, and only then. Reset Options is
// enabled while a run lasts as the options themselves are.
TEST_F(BatchRunTest, TheStopMenuItemIsEnabledOnlyDuringARun)
{
    UseEncoder("sleep 60", 1);
    OpenFrame();
    SelectFiles({"a.wav"});
    wxMenuBar* menus = frame->GetMenuBar();
    EXPECT_FALSE(menus->IsEnabled(MenuId(MenuItem::Stop)));
    bool enabledDuringRun = false;
    bool resetAsOptions = false;
    WhenDuringRun([this] { return !LoggedPids(dir / "pids").empty(); },
                  [&] {
                      enabledDuringRun = menus->IsEnabled(MenuId(MenuItem::Stop));
                      resetAsOptions = menus->IsEnabled(MenuId(MenuItem::ResetOptions)) ==
                                       Find<wxCheckBox>(Control::BitrateBox)->IsEnabled();
                      Menu(MenuId(MenuItem::Stop));
                  });
    Click(Control::Encode);
    EXPECT_TRUE(enabledDuringRun);
    EXPECT_TRUE(resetAsOptions);
    EXPECT_FALSE(frame->IsRunning());
    EXPECT_FALSE(menus->IsEnabled(MenuId(MenuItem::Stop)));
    EXPECT_TRUE(Status().StartsWith("Encode: 0 done, 1 stopped in ")) << Status();
}

// While a run adds rows the newest stay in view, unless the person has
// scrolled away from the end.
TEST_F(BatchRunTest, TheListFollowsTheNewestRowsUntilScrolledAway)
{
    const auto adjustment = [this] { return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(List()->GtkGetTreeView())); };
    const auto atEnd = [&] {
        GtkAdjustment* a = adjustment();
        return gtk_adjustment_get_value(a) >= gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a) - 1;
    };
    for (const bool scrollAway : {false, true}) {
        SCOPED_TRACE(scrollAway ? "scrolled to the top during the run" : "left alone");
        unlink((dir / "pids").c_str());
        UseEncoder("seq 200 >&2; sleep 0.2; echo x > \"$2\"", 1);
        for (const char* made : {"a.opus", "b.opus", "c.opus"})
            unlink((dir / made).c_str());
        OpenFrame();
        SelectFiles({"a.wav", "b.wav", "c.wav"});
        if (scrollAway)
            WhenDuringRun(
                [&] {
                    GtkAdjustment* a = adjustment();
                    return List()->RowCount() > 100 && atEnd() &&
                           gtk_adjustment_get_upper(a) > 2 * gtk_adjustment_get_page_size(a);
                },
                [&] { gtk_adjustment_set_value(adjustment(), 0); });
        Click(Control::Encode);
        ASSERT_EQ(List()->RowCount(), 3u * 202);
        if (scrollAway) {
            for (int i = 0; i < 20; ++i)
                wxYield();
            EXPECT_EQ(gtk_adjustment_get_value(adjustment()), 0);
        } else {
            EXPECT_TRUE(WaitUntil(atEnd, 3000)) << "the last rows are not in view";
        }
        CloseFrame();
    }
}

// Rows reach the list without the toolkit reading its whole selection each
// time; the list still selects several rows once they are in.
TEST_F(BatchRunTest, RowsAddedDuringARunLeaveTheListMultipleSelection)
{
    UseEncoder("seq 3 >&2; echo x > \"$2\"", 2);
    OpenFrame();
    SelectFiles({"a.wav", "b.wav", "c.wav"});
    Click(Control::Encode);
    ASSERT_EQ(List()->RowCount(), 3u * 5);
    EXPECT_EQ(List()->Row(2), "1");
    EXPECT_TRUE(List()->HasFlag(wxDV_MULTIPLE));
    List()->SelectRow(2);
    List()->SelectRow(7);
    EXPECT_EQ(List()->SelectedRows(), (std::vector<size_t>{2, 7}));
}

// A run of ten seconds or more that ends while the window is not the active
// one ends with a desktop notification of its summary. The run is timed by
// a clock the test moves on while the tool waits, so that it lasts exactly
// as long as each case says, however busy the machine.
TEST_F(BatchRunTest, ALongRunEndsWithANotificationWhenTheWindowIsNotActive)
{
    std::vector<wxString> notified;
    SetNotificationHandler([&](const wxString& title, const wxString& text) {
        EXPECT_EQ(title, "Zendrel");
        notified.push_back(text);
    });
    TestClock clock;
    const struct
    {
        const char* name;
        std::chrono::milliseconds lasts;
        bool otherWindowActive;
        const char* notification; // none: nullptr
    } cases[] = {
        {"ten seconds, another window active", std::chrono::milliseconds(10000), true, "Encode: 1 done in 10.0 s"},
        {"ten seconds, this window active", std::chrono::milliseconds(10000), false, nullptr},
        {"a moment less, another window active", std::chrono::milliseconds(9990), true, nullptr},
    };
    // The tool ends once the test has moved the clock on (or after 20 s,
    // should the test fail first).
    const std::string untilLetGo =
        "i=0; until [ -e " + (dir / "go") + " ] || [ $i -ge 1000 ]; do sleep 0.02; i=$((i + 1)); done\n";
    MakeAudio(dir / "a.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notified.clear();
        unlink((dir / "a.opus").c_str());
        unlink((dir / "pids").c_str());
        unlink((dir / "go").c_str());
        UseEncoder(untilLetGo + "echo x > \"$2\"", 1);
        OpenFrame();
        SelectFiles({"a.wav"});
        auto* other = new wxFrame(nullptr, wxID_ANY, "other");
        if (c.otherWindowActive) {
            other->Show();
            other->Raise();
            ASSERT_TRUE(WaitUntil([&] { return other->IsActive() && !frame->IsActive(); }, 3000));
        } else {
            frame->Raise();
            ASSERT_TRUE(WaitUntil([&] { return frame->IsActive(); }, 3000));
        }
        wxTimer letGo;
        letGo.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ReadFile(dir / "pids").empty())
                return;
            letGo.Stop();
            clock.now += c.lasts;
            WriteFile(dir / "go", "");
        });
        letGo.Start(10);
        Click(Control::Encode);
        EXPECT_TRUE(PathExists(dir / "go")) << "the run ended before its tool was let go";
        if (c.notification) {
            EXPECT_EQ(notified, std::vector<wxString>{c.notification});
        } else {
            EXPECT_TRUE(notified.empty()) << testing::PrintToString(notified);
        }
        other->Destroy();
        CloseFrame();
    }
    SetNotificationHandler({});
}

// After a Stop, the files never started say so, and selecting every row and
// pressing Encode again finishes the job: the stopped file and those never
// started run, nothing twice.
TEST_F(BatchRunTest, AStoppedRunIsFinishedByRunningItsRowsAgain)
{
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        MakeAudio(dir / name);
    UseEncoder("echo partial > \"$2\"; exec sleep 60", 1);
    OpenFrame();
    SelectFiles({"a.wav", "b.wav", "c.wav"});
    WhenDuringRun([this] { return !LoggedPids(dir / "pids").empty(); }, [this] { frame->StopRun(); });
    Click(Control::Encode);
    ASSERT_FALSE(frame->IsRunning());
    const wxArrayString rows = Rows();
    for (const char* name : {"b.wav", "c.wav"}) {
        const int at = rows.Index(U(dir / name));
        ASSERT_NE(at, wxNOT_FOUND) << testing::PrintToString(rows);
        EXPECT_EQ(rows[static_cast<size_t>(at) + 1], "     Warning : enc was not started (the run was stopped)");
    }
    EXPECT_FALSE(PathExists(dir / "a.opus"));

    UseEncoder("echo made > \"$2\"", 1);
    unlink((dir / "pids").c_str());
    Click(Control::SelectAll);
    Click(Control::Encode);
    EXPECT_TRUE(Status().StartsWith("Encode: 3 done in ")) << Status();
    EXPECT_EQ(LoggedPids(dir / "pids").size(), 3u);
    for (const char* output : {"a.opus", "b.opus", "c.opus"})
        EXPECT_EQ(ReadFile(dir / output), "made\n") << output;
}
