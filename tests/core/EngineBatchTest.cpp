#include "base/SettingsKeys.h"
#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "command/FindOnPath.h"
#include "command/OutputRules.h"
#include "run/BatchRun.h"
#include "run/Jobs.h"
#include "run/ToolProcess.h"
#include "settings/IniHandler.h"
#include "support/ConsoleLoop.h"
#include "support/Processes.h"
#include "support/Shell.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/utils.h>

// The engine on its own: a batch of stand-in tools run on the console
// event loop, with no window and no display.
namespace
{
class EngineBatch : public testing::Test
{
protected:
    // As on a machine with a processor to spare, where the next file is
    // made ready and launched from a thread of its own.
    EngineBatch() : m_build(m_settings, m_options) { SetProcessorCountOverride(kMaxJobs + 1); }
    ~EngineBatch() override
    {
        SetProcessorCountOverride(0);
        ToolProcess::EndLeftovers();
    }

    // The stand-in encoder runs the body with the input as $1 and the
    // output as $2 (WriteStandInTool), and logs its pid.
    void UseEncoder(const std::string& body)
    {
        WriteStandInTool(dir / "enc", "echo $$ >> " + (dir / "pids") + "\n" + body);
        m_settings.SetValue(kOpusEncKey, U(dir / "enc"));
    }

    // Runs an Encode of the named files on a console loop until the run
    // reports its end; during runs every 10 ms while it lasts.
    wxArrayString Encode(const std::vector<std::string>& names, int jobs,
                         std::function<void(BatchRun&)> during = nullptr, const OutputRules& rules = OutputRules())
    {
        return Run(Operation::Encode, names, jobs, std::move(during), rules);
    }

    // The same for any operation. A tool not in the settings is asked for
    // by `locate` when given.
    wxArrayString Run(Operation operation, const std::vector<std::string>& names, int jobs,
                      std::function<void(BatchRun&)> during = nullptr, const OutputRules& rules = OutputRules())
    {
        std::vector<BatchRun::File> files;
        for (const std::string& name : names)
            files.push_back({U(dir / name), FileList::TypeOf(U(dir / name))});
        std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
        wxEventLoopActivator activate(loop.get());

        wxArrayString rows;
        bool finished = false;
        bool inRun = false;
        BatchRun::Hooks hooks;
        hooks.toolKnown = [this](const wxString& key) { return m_settings.HasKey(key); };
        hooks.locateTool = [this](const wxString& key) { return m_settings.HasKey(key) || (locate && locate(key)); };
        shown.clear();
        hooks.appendRows = [&rows, this](size_t, const wxArrayString& fileRows) {
            WX_APPEND_ARRAY(rows, fileRows);
            WX_APPEND_ARRAY(shown, fileRows);
        };
        hooks.changed = [this] { ++changes; };
        hooks.finished = [&] {
            finished = true;
            if (inRun)
                loop->Exit();
        };
        m_batch = std::make_unique<BatchRun>(operation, m_build, std::move(files), jobs, std::move(hooks));
        m_batch->SetOutputRules(rules);
        wxTimer poll;
        if (during) {
            poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { during(*m_batch); });
            poll.Start(10);
        }
        wxTimer limit;
        limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop->Exit(); });
        limit.StartOnce(20000);
        m_batch->Start();
        if (!finished) {
            inRun = true;
            loop->Run();
        }
        EXPECT_TRUE(finished) << "the run did not end";
        return rows;
    }

    std::vector<long> LoggedPids() { return ::LoggedPids(dir / "pids"); }

    TempDir dir;
    std::function<bool(const wxString& key)> locate;
    wxArrayString shown; // the rows handed over so far in the run
    int changes = 0;     // progress reports of the run
    IniHandler m_settings;
    CommandArgs m_options;
    BuildCommand m_build;
    std::unique_ptr<BatchRun> m_batch;
};

const char* const kRow = "     Warning : ";
} // namespace

// The rows come in the order of the selection for any number of jobs,
// however the tools' ends interleave; refusals and failures keep their
// place, and a failure names the tool by its program's name.
TEST_F(EngineBatch, RowsFollowTheSelectionForAnyNumberOfJobs)
{
    // Earlier files take longer, so that with several jobs later ones end
    // first.
    UseEncoder("case \"$1\" in\n"
               "  *a.wav) sleep 0.3;;\n"
               "  *b.wav) sleep 0.2;;\n"
               "  *bad.wav) echo broken >&2; exit 3;;\n"
               "esac\n"
               "echo made > \"$2\"; echo \"encoded $1\" >&2");
    for (const char* name : {"a.wav", "b.wav", "bad.wav", "c.wav", "d.wav"})
        WriteFile(dir / name, "RIFF");
    WriteFile(dir / "c.opus", "precious");

    wxArrayString rowsFor[3];
    const int jobs[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        for (const char* made : {"a.opus", "b.opus", "d.opus"})
            unlink((dir / made).c_str());
        rowsFor[i] = Encode({"a.wav", "b.wav", "bad.wav", "c.wav", "d.wav"}, jobs[i]);
        EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 3 done, 1 refused, 1 failed in "))
            << m_batch->SummaryText();
        EXPECT_FALSE(m_batch->AllDoneOrRefused());
    }
    EXPECT_EQ(rowsFor[0], rowsFor[1]);
    EXPECT_EQ(rowsFor[0], rowsFor[2]);

    const wxArrayString& rows = rowsFor[2];
    ASSERT_EQ(rows.size(), 16u) << testing::PrintToString(rows);
    for (size_t file = 0; file < 2; ++file) {
        const std::string name = file == 0 ? "a" : "b";
        const wxArrayString fileRows(rows.begin() + 3 * file, rows.begin() + 3 * file + 3);
        EXPECT_EQ(fileRows[0], wxString()) << name;
        EXPECT_TRUE(fileRows[1].StartsWith(U("\"" + (dir / "enc") + "\" "))) << fileRows[1];
        EXPECT_TRUE(fileRows[1].EndsWith(U(" -- \"" + (dir / name) + ".wav\" - > \"" + (dir / name) + ".opus\"")))
            << fileRows[1];
        EXPECT_EQ(fileRows[2], U("encoded " + (dir / name) + ".wav"));
    }
    EXPECT_EQ(rows[8], "broken");
    EXPECT_EQ(rows[9], wxString(kRow) + "enc failed (exit status 3)");
    EXPECT_EQ(rows[11], U(dir / "c.wav"));
    EXPECT_EQ(rows[12], wxString(kRow) + "Won't overwrite " + U(dir / "c.opus"));
    EXPECT_EQ(rows[15], U("encoded " + (dir / "d.wav")));
    EXPECT_EQ(ReadFile(dir / "c.opus"), "precious");
    EXPECT_FALSE(PathExists(dir / "bad.opus"));
}

// Stop ends the running tools and what they started, removes their
// partial outputs and skips the files not started.
TEST_F(EngineBatch, StopEndsTheToolsAndRemovesTheirPartialOutputs)
{
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        {"a tool that ends on SIGTERM", "echo partial > \"$2\"; sleep 60 & echo $! >> pids; wait"},
        {"a tool that ignores SIGTERM", "trap '' TERM; echo partial > \"$2\"; sleep 60 & echo $! >> pids; wait"},
    };
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        WriteFile(dir / name, "RIFF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / "pids").c_str());
        UseEncoder("cd " + dir.Path() + "\n" + c.script);
        const wxArrayString rows = Encode({"a.wav", "b.wav", "c.wav"}, 2, [this](BatchRun& batch) {
            // Both tools and their children are running.
            if (LoggedPids().size() == 4 && !batch.IsStopping())
                batch.Stop();
        });
        // The file never started says so, so that it can be run again.
        ASSERT_EQ(rows.size(), 9u) << testing::PrintToString(rows);
        EXPECT_EQ(rows[2], wxString(kRow) + "enc was stopped, removed the partial " + U(dir / "a.opus"));
        EXPECT_EQ(rows[5], wxString(kRow) + "enc was stopped, removed the partial " + U(dir / "b.opus"));
        EXPECT_EQ(rows[7], U(dir / "c.wav"));
        EXPECT_EQ(rows[8], wxString(kRow) + "enc was not started (the run was stopped)");
        for (const char* output : {"a.opus", "b.opus", "c.opus"})
            EXPECT_FALSE(PathExists(dir / output)) << output;
        EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 0 done, 2 stopped, 1 skipped in "))
            << m_batch->SummaryText();
        for (long pid : LoggedPids())
            EXPECT_TRUE(ConsoleWaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";
    }
}

// The decoder exits 0 when a write fails on a full disk, and the WAV file it
// leaves has lengths in its header that the file does not have, or no
// header at all: that file failed and is removed. What it writes in full is
// done.
// The file is looked at as well when no descriptor is left as the tool ends.
TEST_F(EngineBatch, ADecodedFileCutShortFails)
{
    // The decoder writes its output; it ends once told to when told to wait
    // (or after 20 s, should this test end first).
    WriteStandInTool(dir / "dec", "cat " + (dir / "made") + " > \"$2\"\n" + "i=0; while [ -e " + (dir / "wait") +
                                      " ] && [ ! -e " + (dir / "go") +
                                      " ] && [ $i -lt 1000 ]; do sleep 0.02; i=$((i + 1)); done");
    m_settings.SetValue(kOpusDecKey, U(dir / "dec"));
    WriteFile(dir / "in.opus", "OggS");
    const std::string whole("RIFF\x04\0\0\0WAVE", 12);
    const std::string unset = std::string("RIFF\xff\xff\xff\x7fWAVE", 12) + std::string(100, 'x');
    const std::string shorter("RIFF\x08\0\0\0WAVE", 12);
    enum class Ends
    {
        InPlace,
        WithNoDescriptorLeft
    };
    const struct
    {
        const char* name;
        std::string made;
        Ends ends;
        bool fails;
    } cases[] = {
        {"whole", whole, Ends::InPlace, false},
        {"its lengths never written", unset, Ends::InPlace, true},
        {"longer than its header says", whole + "data", Ends::InPlace, true},
        {"shorter than its header says", shorter, Ends::InPlace, true},
        {"no WAV header, its first writes lost", std::string(4096, '\x11'), Ends::InPlace, true},
        {"shorter than a header", "RIFF", Ends::InPlace, true},
        {"whole, no descriptor left", whole, Ends::WithNoDescriptorLeft, false},
        {"cut short, no descriptor left", unset, Ends::WithNoDescriptorLeft, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef __SANITIZE_ADDRESS__
        // The sanitizers look at memory through a pipe of their own: with
        // no descriptor left they take sound objects for broken ones.
        if (c.ends == Ends::WithNoDescriptorLeft)
            continue;
#endif
        for (const char* name : {"in.wav", "wait", "go", "go.ready"})
            unlink((dir / name).c_str());
        WriteFile(dir / "made", c.made);
        if (c.ends == Ends::WithNoDescriptorLeft) {
            WriteFile(dir / "wait", "");
            WriteFile(dir / "go.ready", "");
        }
        // Once the output is written, no descriptor is left; the tool is
        // told to end by a move, which needs none.
        std::optional<OpenFileLimit> limit;
        const wxArrayString rows = Run(Operation::Decode, {"in.opus"}, 1, [&](BatchRun&) {
            struct stat made;
            if (c.ends != Ends::WithNoDescriptorLeft || limit || stat((dir / "in.wav").c_str(), &made) != 0 ||
                made.st_size != static_cast<off_t>(c.made.size()))
                return;
            limit.emplace(LimitLeavingUnused(0));
            rename((dir / "go.ready").c_str(), (dir / "go").c_str());
        });
        const bool limited = limit && limit->Set();
        limit.reset();
        EXPECT_EQ(limited, c.ends == Ends::WithNoDescriptorLeft);
        EXPECT_EQ(m_batch->SummaryText().BeforeLast(' ').BeforeLast(' '),
                  c.fails ? "Decode: 0 done, 1 failed in" : "Decode: 1 done in");
        const std::string cutRow = std::string(kRow) + (dir / "in.wav") + " was not written in full and was removed";
        EXPECT_EQ(!rows.empty() && rows.Last() == U(cutRow), c.fails);
        EXPECT_EQ(access((dir / "in.wav").c_str(), F_OK) == 0, !c.fails);
        if (!c.fails) {
            EXPECT_EQ(ReadFile(dir / "in.wav"), c.made);
        }
    }
}

// Where the outputs go: beside the inputs or in a folder, with or without
// the inputs' subfolders; an output that exists is skipped or numbered, and
// nothing on disk is ever written over or written through.
TEST_F(EngineBatch, OutputsGoWhereTheRulesSay)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> inputs;
        std::string folder; // below dir; empty: beside each input
        bool keepSubfolders;
        IfExists ifExists;
        std::vector<std::string> before;  // files, below dir, on disk before the run
        std::vector<std::string> links;   // "link>target" links, below dir
        std::vector<std::string> outputs; // below dir, made by the run, in the order of the inputs
        std::vector<std::string> warnings;
    };
    const IfExists skip = IfExists::Skip, number = IfExists::Number;
    const Case cases[] = {
        {"beside", {"src/a.wav", "src/x/b.wav"}, "", false, skip, {}, {}, {"src/a.opus", "src/x/b.opus"}, {}},
        {"keep subfolders without a folder is beside", {"src/x/a.wav"}, "", true, skip, {}, {}, {"src/x/a.opus"}, {}},
        {"a folder", {"src/a.wav", "src/x/b.wav"}, "out", false, skip, {}, {}, {"out/a.opus", "out/b.opus"}, {}},
        {"a folder that is not there yet is made",
         {"src/a.wav"},
         "new/deeper",
         false,
         skip,
         {},
         {},
         {"new/deeper/a.opus"},
         {}},
        {"keep subfolders, inputs from two folders",
         {"src/x/a.wav", "src/y/z/b.wav"},
         "out",
         true,
         skip,
         {},
         {},
         {"out/x/a.opus", "out/y/z/b.opus"},
         {}},
        {"keep subfolders, one input", {"src/x/a.wav"}, "out", true, skip, {}, {}, {"out/a.opus"}, {}},
        {"two subfolders with one output: the later is refused",
         {"src/x/a.wav", "src/y/a.wav"},
         "out",
         false,
         skip,
         {},
         {},
         {"out/a.opus"},
         {"Same output as src/x/a.wav, earlier in this run"}},
        {"the same with numbering: the later is refused too",
         {"src/x/a.wav", "src/y/a.wav"},
         "out",
         false,
         number,
         {},
         {},
         {"out/a.opus"},
         {"Same output as src/x/a.wav, earlier in this run"}},
        {"the same with numbering past an output there: the later is refused too",
         {"src/x/a.wav", "src/y/a.wav"},
         "out",
         false,
         number,
         {"out/a.opus"},
         {},
         {"out/a (1).opus"},
         {"Same output as src/x/a.wav, earlier in this run"}},
        {"skip an existing output",
         {"src/a.wav"},
         "out",
         false,
         skip,
         {"out/a.opus"},
         {},
         {},
         {"Won't overwrite out/a.opus"}},
        {"number, none existing", {"src/a.wav"}, "out", false, number, {}, {}, {"out/a.opus"}, {}},
        {"number, one existing", {"src/a.wav"}, "out", false, number, {"out/a.opus"}, {}, {"out/a (1).opus"}, {}},
        {"number, two existing",
         {"src/a.wav"},
         "out",
         false,
         number,
         {"out/a.opus", "out/a (1).opus"},
         {},
         {"out/a (2).opus"},
         {}},
        {"number beside the input", {"src/a.wav"}, "", false, number, {"src/a.opus"}, {}, {"src/a (1).opus"}, {}},
        {"number past a link of the name",
         {"src/a.wav"},
         "out",
         false,
         number,
         {},
         {"out/a.opus>elsewhere/a.opus"},
         {"out/a (1).opus"},
         {}},
        {"a file where a subfolder goes",
         {"src/x/a.wav", "src/y/b.wav"},
         "out",
         true,
         skip,
         {"out/x"},
         {},
         {"out/y/b.opus"},
         {"out/x is not a folder"}},
        {"a link where a subfolder goes",
         {"src/x/a.wav", "src/y/b.wav"},
         "out",
         true,
         skip,
         {},
         {"out/x>elsewhere"},
         {"out/y/b.opus"},
         {"out/x is not a folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run(dir.Path());
        const auto at = [&run](const std::string& name) { return run / name; };
        const auto makeFolders = [&](const std::string& path) {
            for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
                mkdir(at(path.substr(0, slash)).c_str(), 0755);
        };
        mkdir(at("elsewhere").c_str(), 0755);
        for (const std::string& input : c.inputs) {
            makeFolders(input);
            WriteFile(at(input), "RIFF");
        }
        for (const std::string& file : c.before) {
            makeFolders(file);
            WriteFile(at(file), "kept");
        }
        for (const std::string& link : c.links) {
            const std::string name = link.substr(0, link.find('>'));
            makeFolders(name);
            ASSERT_EQ(symlink(at(link.substr(link.find('>') + 1)).c_str(), at(name).c_str()), 0);
        }
        // Logs the file it was handed to write into.
        UseEncoder("handed=$(readlink /proc/$$/fd/1); echo made > \"$2\"; echo \"$handed\" >> " + at("made"));
        OutputRules rules;
        rules.folder = c.folder.empty() ? wxString() : U(at(c.folder));
        rules.keepSubfolders = c.keepSubfolders;
        rules.ifExists = c.ifExists;
        std::vector<std::string> inputs;
        for (const std::string& input : c.inputs)
            inputs.push_back(at(input).substr(dir.Path().size() + 1));
        const wxArrayString rows = Encode(inputs, 2, nullptr, rules);

        // In any order: two tools run at once.
        std::vector<std::string> made;
        for (const std::string& output : c.outputs)
            made.push_back(at(output));
        std::vector<std::string> logged;
        std::istringstream log(PathExists(at("made")) ? ReadFile(at("made")) : std::string());
        for (std::string line; std::getline(log, line);)
            logged.push_back(line);
        std::sort(made.begin(), made.end());
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(logged, made) << testing::PrintToString(rows);
        for (const std::string& output : c.outputs)
            EXPECT_EQ(ReadFile(at(output)), "made\n") << output;
        std::vector<wxString> warnings;
        for (const wxString& row : rows)
            if (row.StartsWith(kRow))
                warnings.push_back(row.Mid(wxStrlen(kRow)));
        std::vector<wxString> expected;
        for (const std::string& warning : c.warnings) {
            // The paths in a warning are whole.
            const size_t space = warning.find(' ') == std::string::npos ? 0 : warning.rfind(' ', warning.find('/'));
            const bool pathFirst = warning.find(" is not a folder") != std::string::npos;
            const size_t comma = warning.find(", earlier");
            const std::string path = warning.substr(space + 1, comma == std::string::npos ? comma : comma - space - 1);
            expected.push_back(pathFirst
                                   ? U(at(warning.substr(0, warning.find(' '))) + warning.substr(warning.find(' ')))
                                   : U(warning.substr(0, space + 1) + at(path) +
                                       (comma == std::string::npos ? "" : warning.substr(comma))));
        }
        EXPECT_EQ(warnings, expected) << testing::PrintToString(rows);
        for (const std::string& file : c.before)
            EXPECT_EQ(ReadFile(at(file)), "kept") << file;
        EXPECT_EQ(ListDir(at("elsewhere")), std::vector<std::string>()) << "written through a link";
        // Nothing is written beside the inputs when a folder is given.
        if (!c.folder.empty()) {
            for (const std::string& input : c.inputs)
                EXPECT_FALSE(PathExists(at(input.substr(0, input.size() - 3) + "opus"))) << input;
        }
    }
}

// The file next in line is made ready while the tools run, and its tool
// starts as soon as one ends, even while this thread is busy. Stop, or no
// more files, leave it cleanly: skipped with nothing of it left on disk
// when its tool had not started, else stopped or run like the others.
TEST_F(EngineBatch, TheNextFileStartsAtOnceAndIsLeftCleanly)
{
    const struct
    {
        const char* name;
        bool stop;            // else no more files start
        size_t launchedPids;  // the pids logged once the next tool runs; 0: act at once
        const char* nextTool; // the body of b's and c's tool
        const char* summary;
        std::vector<const char*> outputs; // what is left on disk
    } cases[] = {
        {"no more files while the first runs",
         false,
         0,
         "echo made > \"$2\"",
         "Encode: 1 done, 2 skipped in ",
         {"a.opus"}},
        {"stopped while the first runs", true, 0, "echo made > \"$2\"", "Encode: 0 done, 1 stopped, 2 skipped in ", {}},
        {"no more files once the next runs",
         false,
         2,
         "sleep 0.2; echo made > \"$2\"",
         "Encode: 2 done, 1 skipped in ",
         {"a.opus", "b.opus"}},
        {"stopped once the next runs",
         true,
         3,
         "echo partial > \"$2\"; sleep 60 & echo $! >> pids; wait",
         "Encode: 1 done, 1 stopped, 1 skipped in ",
         {"a.opus"}},
    };
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        WriteFile(dir / name, "RIFF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"pids", "a.opus", "b.opus", "c.opus"})
            unlink((dir / file).c_str());
        UseEncoder("cd " + dir.Path() + "\ncase \"$1\" in\n  *a.wav) echo made > \"$2\"; sleep 0.3;;\n  *) " +
                   c.nextTool + ";;\nesac");
        bool acted = false;
        Encode({"a.wav", "b.wav", "c.wav"}, 1, [&](BatchRun& batch) {
            if (acted)
                return;
            acted = true;
            // This thread does not handle the first tool's end meanwhile:
            // only the launcher can start the next one. With no launched
            // tool awaited, the first one is.
            const size_t awaited = std::max<size_t>(c.launchedPids, 1);
            WaitFor([&] { return LoggedPids().size() >= awaited; }, 5000);
            EXPECT_EQ(LoggedPids().size(), awaited);
            if (c.stop)
                batch.Stop();
            else
                batch.SkipRest();
        });
        EXPECT_TRUE(m_batch->SummaryText().StartsWith(c.summary)) << m_batch->SummaryText();
        std::vector<std::string> left;
        for (const char* output : {"a.opus", "b.opus", "c.opus"})
            if (PathExists(dir / output))
                left.push_back(output);
        EXPECT_EQ(left, std::vector<std::string>(c.outputs.begin(), c.outputs.end()));
        for (long pid : LoggedPids())
            EXPECT_TRUE(ConsoleWaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";
    }
}

// Of a file waiting for its turn, nothing is decided or made before it:
// when no more files start, it is skipped, not refused, and no folder of
// its output was made.
TEST_F(EngineBatch, NothingOfAWaitingFileIsDecidedOrMadeBeforeItsTurn)
{
    const struct
    {
        const char* name;
        bool linked; // b's output folder is a link to a folder
    } cases[] = {
        {"its output folder is not there yet", false},
        {"its output folder is a link", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run(dir.Path());
        for (const char* folder : {"src", "src/x", "src/y", "out", "out/x", "elsewhere"})
            mkdir((run / folder).c_str(), 0755);
        WriteFile(run / "src/x/a.wav", "RIFF");
        WriteFile(run / "src/y/b.wav", "RIFF");
        if (c.linked) {
            ASSERT_EQ(symlink((run / "elsewhere").c_str(), (run / "out/y").c_str()), 0);
        }
        UseEncoder("echo made > \"$2\"; sleep 0.3");
        OutputRules rules;
        rules.folder = U(run / "out");
        rules.keepSubfolders = true;
        const std::string base = run.Path().substr(dir.Path().size() + 1);
        bool acted = false;
        Encode(
            {base + "/src/x/a.wav", base + "/src/y/b.wav"}, 1,
            [&](BatchRun& batch) {
                if (!acted && LoggedPids().size() == 1) {
                    acted = true;
                    batch.SkipRest();
                }
            },
            rules);
        EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 1 done, 1 skipped in ")) << m_batch->SummaryText();
        const std::vector<std::string> folders =
            c.linked ? std::vector<std::string>{"x", "y"} : std::vector<std::string>{"x"};
        EXPECT_EQ(ListDir(run / "out"), folders);
        EXPECT_EQ(ListDir(run / "elsewhere"), std::vector<std::string>());
        unlink((dir / "pids").c_str());
    }
}

// Options ticked or typed while a run goes on are for the next run: every
// file of one run, the one made ready ahead included, gets the options the
// run began with.
TEST_F(EngineBatch, ARunKeepsTheOptionsItBeganWith)
{
    UseEncoder("echo \"$all\" >> " + (dir / "args") + "; sleep 0.1; for output; do :; done; echo made > \"$output\"");
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        WriteFile(dir / name, "RIFF");
    m_options.SetArg("--bitrate", CommandMode::Encode, "64");
    bool changed = false;
    const wxArrayString rows = Encode({"a.wav", "b.wav", "c.wav"}, 1, [&](BatchRun&) {
        if (!changed && !LoggedPids().empty()) {
            m_options.SetArg("--bitrate", CommandMode::Encode, "128");
            m_options.SetArg("--downmix-mono", CommandMode::Encode, wxString());
            changed = true;
        }
    });
    ASSERT_TRUE(changed);
    std::string expected;
    for (const char* name : {"a", "b", "c"})
        expected += "--bitrate 64 -- " + (dir / name) + ".wav -\n";
    EXPECT_EQ(ReadFile(dir / "args"), expected);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const wxString& row) { return row.Contains(" 64 "); }), 3);
}

// More jobs than the process may open descriptors for: fewer tools run at
// once, and every file is done, none fails to start; with room for one
// tool only, no file is made ready ahead, and the next tool starts once
// the last one's channels are closed.
TEST_F(EngineBatch, JobsBeyondTheDescriptorsLeftRunFewerAtOnce)
{
    UseEncoder("sleep 0.1; for output; do :; done; echo made > \"$output\"");
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back("f" + std::to_string(i) + ".wav");
        WriteFile(dir / names.back(), "RIFF");
    }
    const auto removeOutputs = [&] {
        for (const std::string& name : names)
            unlink((dir / name).substr(0, (dir / name).size() - 4).append(".opus").c_str());
    };
    // What the event loop opens at its first run is open before counting.
    Encode({names[0]}, 1);
    // One tool holds seven descriptors at most while it starts.
    const struct
    {
        const char* name;
        unsigned long limit;
        int jobs;
    } cases[] = {{"many jobs asked for", 160, kMaxJobs}, {"room for one tool", LimitLeavingUnused(10), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeOutputs();
        OpenFileLimit limit(c.limit);
        ASSERT_TRUE(limit.Set());
        Encode(names, c.jobs);
        limit.Restore();
        EXPECT_EQ(m_batch->SummaryText().BeforeLast(' ').BeforeLast(' '), "Encode: 30 done in");
    }
}

// Descriptors that run out during a run, taken by something else of the
// program: a file whose output folder, output or channels cannot be made
// then waits for a running tool to end instead of failing.
TEST_F(EngineBatch, AFileWaitsForDescriptorsWhileOtherToolsRun)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers look at memory through a pipe of their own: with no
    // descriptor left they take sound objects for broken ones.
    GTEST_SKIP() << "the sanitizers need descriptors that this run leaves none of";
#endif
    // a ends once the descriptors are taken, b once they are given back
    // (or after 20 s, should this test end without giving them back); each
    // tool notes its file as it ends.
    UseEncoder("d=$(dirname \"$1\")\n"
               "await() { i=0; until [ -e \"$d/$1\" ] || [ $i -ge 1000 ]; do sleep 0.02; i=$((i + 1)); done; }\n"
               "case \"$1\" in\n"
               "  *a.wav) await taken;;\n"
               "  *b.wav) await go;;\n"
               "  *) sleep 0.1;;\n"
               "esac\n"
               "for output; do :; done; echo made > \"$output\"; basename \"$1\" >> \"$d/order\"");
    const struct
    {
        const char* name;
        const char* outputs; // the output folder below the case's, or none
    } cases[] = {{"beside", ""}, {"folder", "/out"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string run = dir / c.name;
        const std::string outputs = run + c.outputs;
        // There from the start, so that c is made ready while a and b run.
        mkdir(run.c_str(), 0755);
        mkdir(outputs.c_str(), 0755);
        unlink((dir / "pids").c_str());
        std::vector<std::string> names;
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
            WriteFile(run + "/" + name, "RIFF");
            names.push_back(std::string(c.name) + "/" + name);
        }
        OutputRules rules;
        if (*c.outputs)
            rules.folder = U(outputs);
        OpenFileLimit limit(LimitLeavingUnused(100));
        ASSERT_TRUE(limit.Set());
        // From when a and b run, every descriptor left, or given back by
        // the tools that end, is taken; some time after c is done, they
        // are given back.
        std::vector<int> taken;
        bool taking = false, given = false;
        std::chrono::steady_clock::time_point cDone;
        const auto giveBack = [&] {
            for (int fd : taken)
                close(fd);
            taken.clear();
        };
        Encode(
            names, 2,
            [&](BatchRun&) {
                if (!taking && !given && LoggedPids().size() >= 2) {
                    WriteFile(run + "/taken", "");
                    taking = true;
                }
                if (!taking)
                    return;
                for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                    taken.push_back(fd);
                // Looked at without a descriptor: none is left.
                struct stat made;
                if (cDone == std::chrono::steady_clock::time_point()) {
                    if (stat((outputs + "/c.opus").c_str(), &made) == 0 && made.st_size > 0)
                        cDone = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - cDone > std::chrono::milliseconds(300)) {
                    giveBack();
                    taking = false;
                    given = true;
                    WriteFile(run + "/go", "");
                }
            },
            rules);
        giveBack();
        limit.Restore();
        EXPECT_TRUE(given);
        EXPECT_EQ(m_batch->SummaryText().BeforeLast(' ').BeforeLast(' '), "Encode: 4 done in");
        // d began only once b, still running when d found no descriptor,
        // had ended.
        EXPECT_EQ(ReadFile(run + "/order"), "a.wav\nc.wav\nb.wav\nd.wav\n");
        for (const char* output : {"a.opus", "b.opus", "c.opus", "d.opus"})
            EXPECT_EQ(ReadFile(outputs + "/" + output), "made\n") << output;
    }
}

// The launcher's thread is made only where the jobs leave a processor for
// it; otherwise the window's thread starts each next tool, with the same
// rows.
TEST_F(EngineBatch, TheLauncherRunsOnlyWhereAProcessorIsLeftForIt)
{
    const auto threads = [] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            ++count;
        return count;
    };
    UseEncoder("sleep 0.1\nfor output; do :; done; echo made > \"$output\"");
    const std::vector<std::string> names = {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"};
    for (const std::string& name : names)
        WriteFile(dir / name, "RIFF");
    const struct
    {
        int processors, jobs;
        size_t launchers;
    } cases[] = {{2, 2, 0}, {4, 2, 1}, {2, 1, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors, " << c.jobs << " jobs");
        SetProcessorCountOverride(c.processors);
        for (const std::string& name : names)
            unlink((dir / (name.substr(0, 1) + ".opus")).c_str());
        m_batch.reset();
        const size_t before = threads();
        size_t most = 0;
        const wxArrayString rows = Encode(names, c.jobs, [&](BatchRun&) { most = std::max(most, threads()); });
        EXPECT_EQ(most, before + c.launchers);
        EXPECT_EQ(m_batch->SummaryText().BeforeLast(' ').BeforeLast(' '), "Encode: 5 done in");
        EXPECT_EQ(rows.size(), 5u * 2) << "an empty row and the command for each file";
    }
}

// When a tool's location is asked for during a run, the progress shown
// names what runs meanwhile.
TEST_F(EngineBatch, WhatRunsIsShownBeforeAToolIsAskedFor)
{
    WriteScript(dir / "info", "sleep 0.2");
    m_settings.SetValue(kOpusInfoKey, U(dir / "info"));
    for (const char* name : {"a.opus", "b.wav"})
        WriteFile(dir / name, "data");
    bool asked = false;
    locate = [&](const wxString& key) {
        asked = true;
        EXPECT_EQ(key, kSoxiInfoKey);
        EXPECT_GT(changes, 0) << "nothing shown before the dialog";
        EXPECT_EQ(m_batch->ProgressText(), "Inspecting a.opus (0 of 2 done)");
        return false;
    };
    Run(Operation::Info, {"a.opus", "b.wav"}, 2);
    EXPECT_TRUE(asked);
}

// The tool writes into the very file the run made, handed to it open: a link
// put in place of the output, or of a folder on its way, between the claim
// and the tool's writing is never written through. The file made ahead
// while all jobs run is swapped while it waits; the others by the tool
// itself just before it writes, as another program could.
TEST_F(EngineBatch, AnOutputSwappedForALinkAfterItsClaimIsNotWrittenThrough)
{
    const struct
    {
        const char* name;
        std::string swap;  // run by the tool before it writes; empty: none
        bool whileWaiting; // b.opus is swapped while b waits to start
        bool keepSubfolders;
        std::string done; // b's row after its command
    } cases[] = {
        {"the output by the tool", "rm -f out/B/b.opus; ln -s ../../victim/notes.txt out/B/b.opus", false, true,
         "was not written"},
        {"the output while it waits to start", "", true, false, "was not written"},
        {"its folder by the tool", "mv out/B out/B.old; ln -s ../victim out/B", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run(dir.Path());
        const auto at = [&run](const std::string& name) { return run / name; };
        for (const char* folder : {"src", "src/A", "src/B", "victim"})
            mkdir(at(folder).c_str(), 0755);
        WriteFile(at("src/A/a.wav"), "RIFF");
        WriteFile(at("src/B/b.wav"), "RIFF");
        WriteFile(at("victim/notes.txt"), "precious");
        WriteFile(at("victim/b.opus"), "precious");
        // a takes a while, so that b is made ready meanwhile.
        UseEncoder("cd " + ShellQuote(run.Path()) + "\ncase \"$1\" in\n  */a.wav) sleep 0.5;;\n  */b.wav) " +
                   (c.swap.empty() ? ":" : c.swap) + ";;\nesac\necho encoded > \"$2\"");
        OutputRules rules;
        rules.folder = U(at("out"));
        rules.keepSubfolders = c.keepSubfolders;
        // Without subfolders b's output goes beside a's, into a folder that
        // is there: b is made ready while a runs.
        const std::string bOutput = c.keepSubfolders ? "out/B/b.opus" : "out/b.opus";
        bool swapped = false;
        const wxArrayString rows = Encode(
            {at("src/A/a.wav").substr(dir.Path().size() + 1), at("src/B/b.wav").substr(dir.Path().size() + 1)}, 1,
            [&](BatchRun&) {
                if (!c.whileWaiting || swapped || !PathExists(at(bOutput)))
                    return;
                EXPECT_EQ(ReadFile(at("out/a.opus")), "") << "a is done already";
                unlink(at(bOutput).c_str());
                ASSERT_EQ(symlink(at("victim/notes.txt").c_str(), at(bOutput).c_str()), 0);
                swapped = true;
            },
            rules);
        EXPECT_EQ(swapped, c.whileWaiting) << "b was not made ready while a ran";
        EXPECT_EQ(ReadFile(at("victim/notes.txt")), "precious");
        EXPECT_EQ(ReadFile(at("victim/b.opus")), "precious");
        EXPECT_EQ(ReadFile(at(c.keepSubfolders ? "out/A/a.opus" : "out/a.opus")), "encoded\n");
        ASSERT_FALSE(rows.empty());
        if (!c.done.empty()) {
            EXPECT_EQ(rows.Last(), U(kRow + at(bOutput) + " " + c.done)) << testing::PrintToString(rows);
        } else {
            EXPECT_FALSE(rows.Last().StartsWith(kRow)) << testing::PrintToString(rows);
            EXPECT_EQ(ReadFile(at("out/B.old/b.opus")), "encoded\n") << "written into the file it was handed";
        }
    }
}

// What stands at the way to an output under the output folder says what it
// is: a link to a folder that holds the same name is no folder, not an
// output that exists.
TEST_F(EngineBatch, ALinkedSubfolderIsNoFolder)
{
    for (const char* folder : {"src", "src/B", "out", "elsewhere"})
        mkdir((dir / folder).c_str(), 0755);
    WriteFile(dir / "src/B/b.wav", "RIFF");
    WriteFile(dir / "src/a.wav", "RIFF");
    WriteFile(dir / "elsewhere/b.opus", "theirs");
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "out/B").c_str()), 0);
    UseEncoder("echo encoded > \"$2\"");
    OutputRules rules;
    rules.folder = U(dir / "out");
    rules.keepSubfolders = true;
    const wxArrayString rows = Encode({"src/a.wav", "src/B/b.wav"}, 1, nullptr, rules);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.Last(), U(kRow + (dir / "out/B") + " is not a folder")) << testing::PrintToString(rows);
    EXPECT_EQ(ReadFile(dir / "elsewhere/b.opus"), "theirs");
}

// The folders made for an output whose name the system refuses (too long)
// are removed again, as far as they are this run's and empty; a folder that
// holds another output stays.
TEST_F(EngineBatch, FoldersMadeForAnOutputThatCannotBeMadeAreRemoved)
{
    const std::string longName(251, 'x'); // the input's name fits; ".opus" makes it one too long
    for (const char* folder : {"src", "src/a", "src/a/b", "src/c"})
        mkdir((dir / folder).c_str(), 0755);
    WriteFile(dir / ("src/a/b/" + longName + ".wav"), "RIFF");
    WriteFile(dir / ("src/c/" + longName + ".wav"), "RIFF");
    WriteFile(dir / ("src/c/" + longName + ".aif"), "FORM"); // the same output
    WriteFile(dir / "src/c/fits.wav", "RIFF");
    UseEncoder("echo encoded > \"$2\"");
    OutputRules rules;
    rules.folder = U(dir / "out");
    rules.keepSubfolders = true;
    // Counted once the run is gone: what its ended tools held is let go
    // from the event loop and its launcher's thread, a moment after its end.
    const auto openDescriptors = [this] {
        m_batch.reset();
        wxTheApp->ProcessPendingEvents();
        return ListDir("/proc/self/fd").size();
    };
    const wxArrayString rows = Encode(
        {"src/c/fits.wav", "src/a/b/" + longName + ".wav", "src/c/" + longName + ".wav", "src/c/" + longName + ".aif"},
        1, nullptr, rules);
    // The run is over, and holds nothing of the files that failed.
    const size_t afterFirst = openDescriptors();
    Encode({"src/c/" + longName + ".wav", "src/c/" + longName + ".aif"}, 1, nullptr, rules);
    EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 0 done, 2 failed in ")) << m_batch->SummaryText();
    EXPECT_EQ(openDescriptors(), afterFirst);
    // The later of the two with one output is not taken for the earlier's
    // twin: the earlier made nothing.
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.Last().StartsWith(U(std::string(kRow) + "Can't create "))) << rows.Last();
    EXPECT_EQ(ReadFile(dir / "out/c/fits.opus"), "encoded\n");
    EXPECT_EQ(ListDir(dir / "out"), std::vector<std::string>({"c"})) << testing::PrintToString(rows);
    EXPECT_EQ(ListDir(dir / "out/c"), std::vector<std::string>({"fits.opus"}));
}

// Two files of a run that lead to one output: the later one waits for the
// earlier one's end, while the files after it go on. Once the earlier one is
// done, the later one is refused with a row that names it; when it failed,
// its output is gone and the later one runs.
TEST_F(EngineBatch, TheLaterOfTwoFilesWithOneOutputWaitsForTheEarlier)
{
    const struct
    {
        const char* name;
        bool earlierFails;
        int jobs;
    } cases[] = {
        {"the earlier is done, one job", false, 1},
        {"the earlier is done, two jobs", false, 2},
        {"the earlier fails, one job", true, 1},
        {"the earlier fails, two jobs", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / "x.opus").c_str());
        unlink((dir / "order").c_str());
        WriteFile(dir / "x.wav", "RIFF");
        WriteFile(dir / "x.aiff", "FORM");
        WriteFile(dir / "y.wav", "RIFF");
        // x.wav takes a while, so that the others begin while it runs.
        UseEncoder("echo \"began $1\" >> " + (dir / "order") +
                   "\ncase \"$1\" in\n  *x.wav) sleep 0.3; echo \"ended $1\" >> " + (dir / "order") +
                   "; echo partial > \"$2\"; " + (c.earlierFails ? "exit 1" : "echo made x.wav >&2") +
                   ";;\n  *) echo made > \"$2\"; echo \"made $1\" >&2;;\nesac");
        const wxArrayString rows = Encode({"x.wav", "x.aiff", "y.wav"}, c.jobs);
        wxArrayString expected;
        const wxString command = "\"" + U(dir / "enc") + "\"  -- \"";
        for (const wxString& row : {wxString(), command + U(dir / "x.wav") + "\" - > \"" + U(dir / "x.opus") + "\""})
            expected.Add(row);
        if (c.earlierFails) {
            expected.Add(wxString(kRow) + "enc failed (exit status 1), removed the partial " + U(dir / "x.opus"));
            expected.Add(wxString());
            expected.Add(command + U(dir / "x.aiff") + "\" - > \"" + U(dir / "x.opus") + "\"");
            expected.Add(U("made " + (dir / "x.aiff")));
        } else {
            expected.Add("made x.wav");
            expected.Add(wxString());
            expected.Add(U(dir / "x.aiff"));
            expected.Add(wxString(kRow) + "Same output as " + U(dir / "x.wav") + ", earlier in this run");
        }
        expected.Add(wxString());
        expected.Add(command + U(dir / "y.wav") + "\" - > \"" + U(dir / "y.opus") + "\"");
        expected.Add(U("made " + (dir / "y.wav")));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(ReadFile(dir / "x.opus"), c.earlierFails ? "made\n" : "partial\n");
        if (c.jobs > 1) {
            const std::string order = ReadFile(dir / "order");
            EXPECT_LT(order.find("began " + (dir / "y.wav")), order.find("ended " + (dir / "x.wav"))) << order;
        }
        unlink((dir / "y.opus").c_str());
    }
    // Stopped while the later one is set aside: it is skipped, and the run
    // ends.
    unlink((dir / "x.opus").c_str());
    unlink((dir / "pids").c_str());
    UseEncoder("sleep 0.3; echo made > \"$2\"");
    Encode({"x.wav", "x.aiff"}, 2, [this](BatchRun& run) {
        if (!LoggedPids().empty())
            run.Stop();
    });
    EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 0 done, 1 stopped, 1 skipped in "))
        << m_batch->SummaryText();
}

namespace
{
wxArrayString Rows(std::initializer_list<wxString> rows)
{
    wxArrayString array;
    for (const wxString& row : rows)
        array.Add(row);
    return array;
}

// Stand-ins for ffmpeg and the encoder: the decoder is run with all of
// ffmpeg's arguments, the encoder reads "-" ($1) from its standard input.
class ThroughFFmpeg : public EngineBatch
{
protected:
    void UseDecoder(const std::string& body)
    {
        WriteScript(dir / "ffmpeg", "echo $$ >> " + (dir / "pids") + "\n" + body);
        m_settings.SetValue(kFFmpegKey, U(dir / "ffmpeg"));
    }

    // The row of the pipeline for input and output, with the stand-ins.
    wxString PipelineRow(const std::string& input, const std::string& output)
    {
        BuildCommand build(m_settings, m_options);
        return build
            .Build(FileType::Unknown, CommandMode::Encode, U(dir / input), U(dir / output), InputRoute::ThroughFFmpeg)
            .Text();
    }
};
} // namespace

// The two programs run as one: the encoder reads what ffmpeg writes, both
// say what they say under the one command row, and a failure of either is
// the file's failure, named by the program that failed first. Its output is
// removed.
TEST_F(ThroughFFmpeg, EitherStageFailsTheFileAndIsNamed)
{
    const struct
    {
        const char* name;
        const char* decoder;
        const char* encoder;
        const char* warning; // empty when done
    } cases[] = {
        {"both run", "echo decoding >&2; printf 'flac data'", "cat > \"$2\"; echo encoded >&2", ""},
        {"ffmpeg fails", "echo 'no audio' >&2; exit 1", "cat > \"$2\"; echo 'unsupported input' >&2; exit 1",
         "ffmpeg failed (exit status 1)"},
        {"ffmpeg fails after writing", "printf partial; echo 'cut short' >&2; exit 69", "cat > \"$2\"",
         "ffmpeg failed (exit status 69), removed the partial "},
        {"the encoder fails", "printf 'flac data'", "cat > \"$2\"; exit 2",
         "enc failed (exit status 2), removed the partial "},
        // ffmpeg takes no SIGPIPE: it fails for the closed pipe instead.
        {"the encoder ends first: ffmpeg's closed pipe is not its fault", "trap '' PIPE; yes || exit 1",
         "echo partial > \"$2\"; exit 3", "enc failed (exit status 3), removed the partial "},
        {"the encoder ends first while ffmpeg waits for its input", "exec sleep 60", "exit 4",
         "enc failed (exit status 4)"},
        {"ffmpeg dies of a signal", "kill -9 $$", "cat > \"$2\"", "ffmpeg failed (signal 9)"},
    };
    WriteFile(dir / "a.mp3", "ID3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((dir / "a.opus").c_str());
        UseDecoder(c.decoder);
        UseEncoder(std::string("[ \"$1\" = - ] || exit 9\n") + c.encoder);
        const wxArrayString rows = Encode({"a.mp3"}, 1);
        ASSERT_GE(rows.size(), 2u) << testing::PrintToString(rows);
        EXPECT_EQ(rows[1], PipelineRow("a.mp3", "a.opus"));
        if (*c.warning == '\0') {
            EXPECT_EQ(rows, Rows({"", PipelineRow("a.mp3", "a.opus"), "decoding", "encoded"}));
            EXPECT_EQ(ReadFile(dir / "a.opus"), "flac data");
            continue;
        }
        wxString expected = wxString(kRow) + c.warning;
        if (expected.EndsWith("partial "))
            expected += U(dir / "a.opus");
        EXPECT_EQ(rows.Last(), expected);
        EXPECT_FALSE(PathExists(dir / "a.opus"));
        EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 0 done, 1 failed in ")) << m_batch->SummaryText();
    }
}

// Stop ends both programs and what they started: they are one process
// group, and the run is over only once both have ended.
TEST_F(ThroughFFmpeg, StopEndsBothPrograms)
{
    WriteFile(dir / "a.mp3", "ID3");
    WriteFile(dir / "b.ogg", "OggS");
    const std::string sleeper = "cd " + dir.Path() + "\nsleep 60 & echo $! >> pids; wait";
    UseDecoder("trap '' TERM\n" + sleeper);
    UseEncoder("echo partial > \"$2\"\n" + sleeper);
    const wxArrayString rows = Encode({"a.mp3", "b.ogg"}, 1, [this](BatchRun& batch) {
        if (LoggedPids().size() == 4 && !batch.IsStopping())
            batch.Stop();
    });
    ASSERT_EQ(rows.size(), 6u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[2], wxString(kRow) + "enc was stopped, removed the partial " + U(dir / "a.opus"));
    EXPECT_EQ(rows[5], wxString(kRow) + "enc was not started (the run was stopped)");
    EXPECT_FALSE(PathExists(dir / "a.opus"));
    EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 0 done, 1 stopped, 1 skipped in "))
        << m_batch->SummaryText();
    const std::vector<long> pids = LoggedPids();
    EXPECT_EQ(pids.size(), 4u);
    for (long pid : pids)
        EXPECT_TRUE(ConsoleWaitUntil([pid] { return ProcessGone(pid); }, 3000)) << "process " << pid << " is left";
}

// Without ffmpeg, each file that needs it says so, the user is asked once
// in the run, and the files the encoder reads itself run.
TEST_F(ThroughFFmpeg, WithoutFFmpegEachFileThatNeedsItSaysSo)
{
    for (const char* name : {"a.mp3", "b.wav", "c.m4a"})
        WriteFile(dir / name, "data");
    UseEncoder("echo made > \"$2\"");
    int asked = 0;
    locate = [&asked](const wxString& key) {
        asked += key == kFFmpegKey;
        return false;
    };
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        asked = 0;
        unlink((dir / "b.opus").c_str());
        const wxArrayString rows = Encode({"a.mp3", "b.wav", "c.m4a"}, jobs);
        const wxString command = "\"" + U(dir / "enc") + "\"  -- \"";
        EXPECT_EQ(rows, Rows({"", U(dir / "a.mp3"), wxString(kRow) + U(dir / "a.mp3") + " needs ffmpeg to be read", "",
                              command + U(dir / "b.wav") + "\" - > \"" + U(dir / "b.opus") + "\"", "", U(dir / "c.m4a"),
                              wxString(kRow) + U(dir / "c.m4a") + " needs ffmpeg to be read"}));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadFile(dir / "b.opus"), "made\n");
        EXPECT_FALSE(PathExists(dir / "a.opus"));
        EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 1 done, 2 failed in ")) << m_batch->SummaryText();
    }
}

namespace
{
std::string Base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned chunk = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            chunk |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[chunk >> 18 & 63];
        out += digits[chunk >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[chunk >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return out;
}

std::string Big32(size_t value)
{
    return {static_cast<char>(value >> 24 & 255), static_cast<char>(value >> 16 & 255),
            static_cast<char>(value >> 8 & 255), static_cast<char>(value & 255)};
}

// Real files made by sox and ffmpeg, with tags and a cover picture, run
// through the installed ffmpeg and encoder.
class RealInputs : public EngineBatch
{
protected:
    void SetUp() override
    {
        wxString path;
        wxGetEnv("PATH", &path);
        for (const auto& [key, tool] : {std::pair{kOpusEncKey, "opusenc"}, {kFFmpegKey, "ffmpeg"}}) {
            const wxString found = FindOnPath(tool, path);
            ASSERT_FALSE(found.empty()) << tool << " is not installed";
            m_settings.SetValue(key, found);
        }
        ASSERT_EQ(Shell("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuote(dir / "source.wav") + " synth 1 sine 440"), 0);
        ASSERT_EQ(
            Shell("ffmpeg -v error -f lavfi -i color=red:s=32x32:d=1 -frames:v 1 " + ShellQuote(dir / "cover.png")), 0);
    }

    // ffmpeg makes name from the source with these arguments and the tags.
    void Make(const std::string& name, const std::string& args)
    {
        const std::string make = "ffmpeg -v error -i " + ShellQuote(dir / "source.wav") + " " + args +
                                 " -metadata artist='Art Ist' -metadata title='Tí tle' -metadata album=Alb"
                                 " -metadata track=3 -metadata date=2001 -metadata genre=Rock " +
                                 ShellQuote(dir / name);
        ASSERT_EQ(Shell(make), 0) << make;
    }

    // A FLAC picture block of the cover, as Ogg keeps it in its comments.
    std::string PictureComment()
    {
        const std::string png = ReadFile(dir / "cover.png");
        const std::string mime = "image/png";
        return Base64(Big32(3) + Big32(mime.size()) + mime + Big32(0) + Big32(32) + Big32(32) + Big32(24) + Big32(0) +
                      Big32(png.size()) + png);
    }

    wxString PipelineText(const std::string& input)
    {
        wxString output = U(dir / input);
        output = output.BeforeLast('.') + ".opus";
        return BuildCommand(m_settings, m_options)
            .Build(FileType::Unknown, CommandMode::Encode, U(dir / input), output, InputRoute::ThroughFFmpeg)
            .Text();
    }

    std::string OpusInfo(const std::string& name)
    {
        const std::string out = dir / "info.txt";
        EXPECT_EQ(Shell("opusinfo " + ShellQuote(dir / name) + " > " + ShellQuote(out) + " 2>&1"), 0) << name;
        return ReadFile(out);
    }
};
} // namespace

// MP3, Ogg Vorbis and M4A reach the encoder through ffmpeg and keep their
// tags and cover; FLAC is read by the encoder itself, as is WAV.
TEST_F(RealInputs, TagsAndCoverAreKept)
{
    const std::string cover = "-i " + ShellQuote(dir / "cover.png") +
                              " -map 0:a -map 1:v -c:v copy -disposition:v "
                              "attached_pic";
    Make("a.mp3", cover + " -c:a libmp3lame -id3v2_version 3");
    Make("b.m4a", cover + " -c:a aac");
    Make("c.ogg", "-c:a libvorbis -metadata METADATA_BLOCK_PICTURE=" + PictureComment());
    Make("d.flac", cover + " -c:a flac");
    const wxArrayString rows = Encode({"a.mp3", "b.m4a", "c.ogg", "d.flac"}, 2);
    EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 4 done in ")) << testing::PrintToString(rows);
    for (const char* name : {"a.mp3", "b.m4a", "c.ogg"})
        EXPECT_NE(rows.Index(PipelineText(name)), wxNOT_FOUND) << name;
    EXPECT_EQ(rows.Index(PipelineText("d.flac")), wxNOT_FOUND);
    for (const char* name : {"a.opus", "b.opus", "c.opus", "d.opus"}) {
        SCOPED_TRACE(name);
        const std::string info = OpusInfo(name);
        for (const char* tag : {"artist=Art Ist", "title=Tí tle", "album=Alb", "tracknumber=3", "date=2001",
                                "genre=Rock", "metadata_block_picture=", "image/png"}) {
            std::string lower = info;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_NE(lower.find(wxString::FromUTF8(tag).Lower().utf8_string()), std::string::npos) << tag << "\n"
                                                                                                    << info;
        }
        // Nothing the container says of itself becomes a tag (the FLAC file
        // keeps what ffmpeg wrote into it).
        if (std::string(name) == "d.opus")
            continue;
        for (const char* junk : {"major_brand", "handler_name", "encoder=Lav"})
            EXPECT_EQ(info.find(junk), std::string::npos) << junk << "\n" << info;
    }

    // A ticked Artist is the artist of every file, in place of its own; so
    // is a tag the Extra options give, however they spell it.
    m_options.SetArg("--artist", CommandMode::Encode, "Ticked");
    m_options.SetArg("", CommandMode::Encode, "--alb=Other --comment x=y", ArgValue::Split);
    unlink((dir / "a.opus").c_str());
    Encode({"a.mp3"}, 1);
    const std::string info = OpusInfo("a.opus");
    EXPECT_NE(info.find("artist=Ticked"), std::string::npos) << info;
    EXPECT_EQ(info.find("Art Ist"), std::string::npos) << info;
    EXPECT_NE(info.find("album=Other"), std::string::npos) << info;
    EXPECT_EQ(info.find("album=Alb"), std::string::npos) << info;
    EXPECT_NE(info.find("title=Tí tle"), std::string::npos) << info;
}

// Inputs that hold no audio, or no audio ffmpeg can read, fail with
// ffmpeg's reason and leave nothing behind; the run goes on. A video's
// audio is encoded.
TEST_F(RealInputs, BadInputsFailWithTheirReasons)
{
    WriteFile(dir / "text.mp3", "these are the lyrics, not the song\n");
    WriteFile(dir / "empty.ogg", "");
    ASSERT_EQ(Shell("ffmpeg -v error -f lavfi -i testsrc=s=64x48:d=1 -c:v mpeg4 " + ShellQuote(dir / "silent.mp4")), 0);
    ASSERT_EQ(Shell("ffmpeg -v error -f lavfi -i testsrc=s=64x48:d=1 -i " + ShellQuote(dir / "source.wav") +
                    " -c:v mpeg4 -c:a aac -shortest " + ShellQuote(dir / "film.mp4")),
              0);
    Make("whole.mp3", "-c:a libmp3lame");
    const std::string whole = ReadFile(dir / "whole.mp3");
    WriteFile(dir / "cut.mp3", whole.substr(0, whole.size() / 2));
    const std::vector<std::string> names = {"text.mp3", "empty.ogg", "silent.mp4", "film.mp4", "cut.mp3"};
    const wxArrayString rows = Encode(names, 2);
    EXPECT_TRUE(m_batch->SummaryText().StartsWith("Encode: 2 done, 3 failed in ")) << testing::PrintToString(rows);
    for (const std::string& name : {std::string("text"), std::string("empty"), std::string("silent")}) {
        SCOPED_TRACE(name);
        const std::string input = name == "empty" ? "empty.ogg" : name == "silent" ? "silent.mp4" : "text.mp3";
        const int at = rows.Index(PipelineText(input));
        ASSERT_NE(at, wxNOT_FOUND) << testing::PrintToString(rows);
        // ffmpeg's reason, then the failure.
        ASSERT_LT(static_cast<size_t>(at + 2), rows.size());
        EXPECT_FALSE(rows[at + 1].StartsWith(kRow)) << rows[at + 1];
        size_t warning = at + 1;
        while (warning < rows.size() && !rows[warning].StartsWith(kRow))
            ++warning;
        ASSERT_LT(warning, rows.size());
        EXPECT_EQ(rows[warning], wxString(kRow) + "ffmpeg failed (exit status 1)");
        EXPECT_FALSE(PathExists(dir / (name + ".opus")));
    }
    // The video's sound, and what there is of a cut MP3.
    for (const char* made : {"film.opus", "cut.opus"})
        EXPECT_NE(OpusInfo(made).find("Playback length"), std::string::npos) << made;
}

// Info tells about what soxi reads with soxi, and about the rest with
// ffprobe, whose reason a failure shows.
TEST_F(RealInputs, InfoAsksFFprobeForWhatSoxiDoesNotRead)
{
    wxString path;
    wxGetEnv("PATH", &path);
    m_settings.SetValue(kSoxiInfoKey, FindOnPath("soxi", path));
    Make("a.mp3", "-c:a libmp3lame");
    WriteFile(dir / "text.mp3", "no song\n");
    const wxArrayString rows = Run(Operation::Info, {"a.mp3", "source.wav", "text.mp3"}, 1);
    const ToolCommand probe =
        BuildCommand(m_settings, m_options)
            .Build(FileType::Unknown, CommandMode::Info, U(dir / "a.mp3"), wxString(), InputRoute::ThroughFFmpeg);
    EXPECT_EQ(probe.program, wxFileName(m_settings.GetValue(kFFmpegKey)).GetPath() + "/ffprobe");
    const int mp3 = rows.Index(probe.Text());
    ASSERT_NE(mp3, wxNOT_FOUND) << testing::PrintToString(rows);
    bool stream = false;
    for (size_t i = mp3; i < rows.size() && !rows[i].Contains("soxi"); ++i)
        stream = stream || rows[i].Contains("Audio: mp3");
    EXPECT_TRUE(stream) << testing::PrintToString(rows);
    EXPECT_NE(rows.Index("\"" + m_settings.GetValue(kSoxiInfoKey) + "\" \"" + U(dir / "source.wav") + "\""),
              wxNOT_FOUND);
    EXPECT_EQ(rows.Last(), wxString(kRow) + "ffprobe failed (exit status 1)");
    EXPECT_FALSE(rows[rows.size() - 2].IsEmpty());
    EXPECT_FALSE(rows[rows.size() - 2].StartsWith("\""));
}

// Info shows what the tool finds on its standard output; when the tool
// fails, the reason it gives on standard error comes before the failure.
TEST_F(EngineBatch, AFailedInfoShowsTheToolsReason)
{
    WriteScript(dir / "soxi", "case \"$1\" in\n"
                              "  *bad.wav) echo 'Input File : bad'; echo \"soxi FAIL formats: can't open $1\" >&2; "
                              "exit 1;;\n"
                              "  *) echo 'Channels : 2'; echo 'a passing remark' >&2;;\n"
                              "esac");
    m_settings.SetValue(kSoxiInfoKey, U(dir / "soxi"));
    for (const char* name : {"bad.wav", "good.wav"})
        WriteFile(dir / name, "RIFF");
    const wxArrayString rows = Run(Operation::Info, {"bad.wav", "good.wav"}, 2);
    const wxString soxi = "\"" + U(dir / "soxi") + "\" \"";
    EXPECT_EQ(rows, Rows({"", soxi + U(dir / "bad.wav") + "\"", "Input File : bad",
                          "soxi FAIL formats: can't open " + U(dir / "bad.wav"),
                          wxString(kRow) + "soxi failed (exit status 1)", "", soxi + U(dir / "good.wav") + "\"",
                          "Channels : 2"}));
}

// A file that is a playlist (HLS) naming another file of the machine is no
// audio: ffmpeg and ffprobe do not follow it to that file.
TEST_F(RealInputs, APlaylistNamedAsAudioReadsNoOtherFile)
{
    mkdir((dir / "private").c_str(), 0755);
    Make("private/secret.mp3", "-c:a libmp3lame");
    WriteFile(dir / "song.mp3",
              "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:1,\n" + (dir / "private/secret.mp3") + "\n#EXT-X-ENDLIST\n");
    wxArrayString rows = Encode({"song.mp3"}, 1);
    EXPECT_EQ(rows.Last(), wxString(kRow) + "ffmpeg failed (exit status 1)") << testing::PrintToString(rows);
    EXPECT_FALSE(PathExists(dir / "song.opus"));

    rows = Run(Operation::Info, {"song.mp3"}, 1);
    EXPECT_EQ(rows.Last(), wxString(kRow) + "ffprobe failed (exit status 1)") << testing::PrintToString(rows);
    for (const wxString& row : rows)
        EXPECT_FALSE(row.Contains("Audio: mp3")) << row;
}

// A file's command shows as soon as its tool starts and every file before
// it is shown, its lines once it ends; the rows then are those of a run
// that showed each file at its end. The progress names every file that
// runs.
TEST_F(EngineBatch, ACommandShowsAsItsToolStarts)
{
    UseEncoder("while [ ! -e " + (dir / "go-$(basename \"$1\")") +
               " ]; do sleep 0.02; done; echo made > \"$2\"; echo \"done $1\" >&2");
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        WriteFile(dir / name, "RIFF");
    std::vector<wxArrayString> shownWhile; // what had been handed over, as each file was let go
    std::vector<wxString> progress;
    const wxArrayString rows = Encode({"a.wav", "b.wav", "c.wav"}, 2, [&](BatchRun& batch) {
        const size_t let = shownWhile.size();
        if (let >= 3 || LoggedPids().size() < std::min<size_t>(let + 2, 3))
            return;
        shownWhile.push_back(shown);
        progress.push_back(batch.ProgressText());
        WriteFile(dir / ("go-" + std::string(1, static_cast<char>('a' + let)) + ".wav"), "");
    });
    ASSERT_EQ(shownWhile.size(), 3u);
    const wxString command = "\"" + U(dir / "enc") + "\"  -- \"";
    const auto head = [&](const char* name) {
        return Rows({"", command + U(dir / name) + "\" - > \"" + U(dir / name).BeforeLast('.') + ".opus\""});
    };
    // a and b run: a's command shows, nothing of b yet.
    EXPECT_EQ(shownWhile[0], head("a.wav"));
    EXPECT_EQ(progress[0], "Encoding a.wav, b.wav (0 of 3 done)");
    wxArrayString whole = head("a.wav");
    whole.Add(U("done " + (dir / "a.wav")));
    WX_APPEND_ARRAY(whole, head("b.wav"));
    WX_APPEND_ARRAY(whole, Rows({U("done " + (dir / "b.wav"))}));
    WX_APPEND_ARRAY(whole, head("c.wav"));
    WX_APPEND_ARRAY(whole, Rows({U("done " + (dir / "c.wav"))}));
    EXPECT_EQ(rows, whole);
}

// The run's progress moves within a file as its tool tells how far it is:
// the encoder's percent, the decoder's position against the Opus file's
// length. Each stand-in says how far it is, then waits to be let go.
TEST_F(EngineBatch, TheProgressMovesWithinAFileAsItsToolTells)
{
    const std::string wait = "while [ ! -e \"$1.go\" ]; do sleep 0.02; done\n";
    UseEncoder("printf '[|]  40%% 00:00:01.00  1x realtime, 96 kbit/s\\r' >&2\n" + wait + "echo x > \"$2\"");
    WriteStandInTool(dir / "dec", "printf '[|] 00:00:01\\r' >&2\n" + wait + "echo x > \"$2\"");
    m_settings.SetValue(kOpusDecKey, U(dir / "dec"));
    ASSERT_EQ(Shell("sox -q -n -r 48000 -c 1 -b 16 " + ShellQuote(dir / "a.wav") +
                    " synth 2 sine 440 && opusenc --quiet " + ShellQuote(dir / "a.wav") + " " +
                    ShellQuote(dir / "x.opus") + " && cp " + ShellQuote(dir / "x.opus") + " " +
                    ShellQuote(dir / "y.opus")),
              0);
    WriteFile(dir / "b.wav", "");
    const struct
    {
        Operation operation;
        std::vector<std::string> files;
        std::vector<double> seen; // while each file runs in turn
    } cases[] = {
        {Operation::Encode, {"a.wav", "b.wav"}, {0.4, 1.4}},
        {Operation::Decode, {"x.opus", "y.opus"}, {0.5, 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front());
        std::vector<double> seen;
        const wxArrayString rows = Run(c.operation, c.files, 1, [&](BatchRun& batch) {
            const size_t running = seen.size();
            if (running >= c.files.size() || batch.Progress() <= static_cast<double>(running))
                return;
            seen.push_back(batch.Progress());
            WriteFile(dir / (c.files[running] + ".go"), "");
        });
        ASSERT_EQ(seen.size(), c.seen.size()) << testing::PrintToString(rows);
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.seen[i], 1e-9) << i;
        EXPECT_EQ(m_batch->Progress(), 2.0);
    }
}
