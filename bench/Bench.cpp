// Measures Zendrel's speed against references taken in the same run and
// prints one table. Every figure is the median of several runs.
#include "app/MainWindow.h"
#include "command/BuildCommand.h"
#include "command/QuoteArg.h"
#include "files/FileList.h"
#include "run/ToolOutput.h"
#include "settings/IniHandler.h"
#include "support/Shell.h"
#include "support/UserActions.h"
#include "ui/FileDialog.h"
#include "ui/LoopWatchesGtk.h"
#include "ui/RowList.h"
#include "ui/ZendrelFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

void SettleWindows();

// Times work from a settled window: whatever the steps before it left for
// the toolkit to do is done first, for Zendrel and reference alike.
double MillisecondsOf(const std::function<void()>& work)
{
    SettleWindows();
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this process spends in work, all its threads
// together (its child processes not counted), in milliseconds.
double OwnCpuMilliseconds(const std::function<void()>& work)
{
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };
    const double before = cpu();
    work();
    return cpu() - before;
}

// Each of values times factor.
std::vector<double> Times(std::vector<double> values, double factor)
{
    for (double& value : values)
        value *= factor;
    return values;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Range(const std::vector<double>& values);
std::string FileText(const std::string& path);

struct Row
{
    std::string figure;
    double ours;
    double reference;
    std::string referenceName;
    double target; // highest ratio allowed; 0 for none
    std::string extra;
    std::string unit = "ms";
};

std::vector<Row> rows;

void Report(const Row& row)
{
    rows.push_back(row);
    std::fprintf(stderr, "  %s: %.1f %s against %.1f %s\n", row.figure.c_str(), row.ours, row.unit.c_str(),
                 row.reference, row.unit.c_str());
}

// Runs argv directly, reads both output pipes to their end and drops them,
// and waits: what a tool run costs with nothing around it. Gives back what
// the program wrote on standard error.
std::string SpawnAndWait(const std::vector<std::string>& args)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    char buffer[65536];
    std::string errors;
    int open = 2;
    while (open > 0) {
        poll(fds, 2, -1);
        for (pollfd& fd : fds) {
            if (fd.fd >= 0 && (fd.revents & (POLLIN | POLLHUP))) {
                const ssize_t n = read(fd.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fd.fd);
                    fd.fd = -1;
                    --open;
                } else if (fd.fd == err[0]) {
                    errors.append(buffer, static_cast<size_t>(n));
                }
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return errors;
}

long PeakKiB(const std::string& errors)
{
    const size_t at = errors.find("peak-kib ");
    return at == std::string::npos ? 0 : std::strtol(errors.c_str() + at + 9, nullptr, 10);
}

class Window
{
public:
    Window()
    {
        frame = NewMainFrame();
        frame->Show();
        Pump();
    }
    ~Window()
    {
        frame->Destroy();
        Pump();
    }

    // A run started by the click is waited for.
    void Click(Control role)
    {
        ClickButton(FindControl(frame, role));
        RunEventsUntil([this] { return !frame->IsRunning(); });
    }

    RowList* List() { return dynamic_cast<RowList*>(FindControl(frame, Control::FilesList)); }

    void AddFiles(const wxArrayString& paths)
    {
        SetFileDialogHandler([&](const FileDialogRequest&) {
            FileDialogAnswer answer;
            answer.confirmed = true;
            answer.paths = paths;
            return answer;
        });
        Click(Control::AddFiles);
        SetFileDialogHandler(FileDialogHandler());
    }

    static void Pump()
    {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
    }

    ZendrelFrame* frame;
};

const int kRuns = 9;
// The 40 short files: each of their tools lands on whichever processor is
// free, and on a virtual machine one processor can run the same decode a
// third slower than the other. More runs let that even out between the two
// sides.
const int kShortFileRuns = 21;

void SettleWindows()
{
    if (wxTheApp)
        Window::Pump();
}

// Runs ours and the reference runs times each, in turns: each goes first in
// every other run, so that neither always finds the other's files in the
// cache or gains from the order.
void InTurns(int runs, const std::function<void()>& ours, const std::function<void()>& reference)
{
    for (int run = 0; run < runs; ++run) {
        (run % 2 ? ours : reference)();
        (run % 2 ? reference : ours)();
    }
}

// Times one operation over the 40 listed files through the window against
// running the same tool directly on each file, alternating which goes first
// so that neither gains from the order.
void BenchOperation(Window& window, const std::string& dir, int files, Control button, const char* tool,
                    const char* inputExt, const char* outputExt, const Row& row, int runs = kRuns)
{
    const auto removeOutputs = [&] {
        for (int i = 0; i < files; ++i)
            unlink((dir + "/track" + std::to_string(i) + outputExt).c_str());
    };
    std::vector<double> ours, reference, cpuPerFile;
    const auto measureOurs = [&] {
        removeOutputs();
        window.Click(Control::Clear);
        window.Click(Control::SelectAll);
        const double cpu = OwnCpuMilliseconds([&] { ours.push_back(MillisecondsOf([&] { window.Click(button); })); });
        cpuPerFile.push_back(1000 * cpu / files);
    };
    const auto measureReference = [&] {
        removeOutputs();
        reference.push_back(MillisecondsOf([&] {
            for (int i = 0; i < files; ++i) {
                const std::string base = dir + "/track" + std::to_string(i);
                SpawnAndWait({tool, base + inputExt, base + outputExt});
            }
        }));
    };
    InTurns(runs, measureOurs, measureReference);
    std::string extra = row.extra.empty() ? "" : row.extra + "; ";
    char own[160];
    std::snprintf(own, sizeof own, "runs of %s ms; the window's own processor time %.0f µs a file (%s)",
                  Range(ours).c_str(), Median(cpuPerFile), Range(cpuPerFile).c_str());
    Report({row.figure, Median(ours), Median(reference), row.referenceName, row.target, extra + own});
}

// Makes track0.wav ... in dir, of the given length in seconds.
wxArrayString MakeTracks(const std::string& dir, int count, int seconds)
{
    wxArrayString wavs;
    for (int i = 0; i < count; ++i) {
        const std::string base = dir + "/track" + std::to_string(i);
        if (Shell("sox -q -n -r 48000 -c 2 -b 16 " + ShellQuote(base + ".wav") + " synth " + std::to_string(seconds) +
                  " sine " + std::to_string(220 + i * 10) + " vol 0.5") != 0)
            std::abort();
        wavs.Add(base + ".wav");
    }
    return wavs;
}

// Peak resident memory of this process since the last ResetPeakMemory.
long PeakKiBOfSelf()
{
    std::string status;
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file))
            status += line;
        std::fclose(file);
    }
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

void ResetPeakMemory()
{
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

void BenchBatch(const std::string& dir)
{
    const int count = 16;
    std::fprintf(stderr, "Encode of %d ten-second files\n", count);
    const std::string folder = dir + "/batch";
    mkdir(folder.c_str(), 0755);
    const wxArrayString wavs = MakeTracks(folder, count, 10);
    Window window;
    iniHandler->SetValue("OpusEnc", "/usr/bin/opusenc");
    window.AddFiles(wavs);
    iniHandler->SetValue("Jobs", "");
    ResetPeakMemory();
    BenchOperation(
        window, folder, count, Control::Encode, "/usr/bin/opusenc", ".wav", ".opus",
        {"Encode of 16 ten-second WAV files, default Jobs", 0, 0, "the 16 commands run one after another", 0.55, ""},
        5);
    char extra[128];
    std::snprintf(extra, sizeof extra, "peak memory during the batches: %ld KiB", PeakKiBOfSelf());
    rows.back().extra = extra;
    iniHandler->SetValue("Jobs", "1");
    BenchOperation(
        window, folder, count, Control::Encode, "/usr/bin/opusenc", ".wav", ".opus",
        {"Encode of 16 ten-second WAV files, Jobs = 1", 0, 0, "the 16 commands run one after another", 1.03, ""}, 5);
}

void BenchToolRuns(const std::string& dir)
{
    std::fprintf(stderr, "Encode and Decode of 40 files, one at a time\n");
    const wxArrayString wavs = MakeTracks(dir, 40, 2);
    sync(); // the tracks are on disk before the runs are timed
    wxArrayString opus;
    for (int i = 0; i < 40; ++i)
        opus.Add(dir + "/track" + std::to_string(i) + ".opus");
    Window window;
    iniHandler->SetValue("OpusEnc", "/usr/bin/opusenc");
    iniHandler->SetValue("OpusDec", "/usr/bin/opusdec");
    iniHandler->SetValue("Jobs", "1");
    window.AddFiles(wavs);
    BenchOperation(window, dir, 40, Control::Encode, "/usr/bin/opusenc", ".wav", ".opus",
                   {"Encode of 40 two-second WAV files, Jobs = 1", 0, 0, "the 40 commands run directly", 1.05, ""},
                   kShortFileRuns);
    window.Click(Control::RemoveAll);
    window.AddFiles(opus);
    BenchOperation(window, dir, 40, Control::Decode, "/usr/bin/opusdec", ".opus", ".wav",
                   {"Decode of those 40 Opus files, Jobs = 1", 0, 0, "the 40 commands run directly", 1.03, ""},
                   kShortFileRuns);
}

void BenchLongLists(const std::string& dir)
{
    std::fprintf(stderr, "Lists of 20,000 rows\n");
    const int count = 20000;
    wxArrayString paths;
    const std::string folder = dir + "/many";
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/track %05d.wav", i);
        const std::string path = folder + name;
        close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
        paths.Add(wxString::FromUTF8(path));
    }
    Window window;
    RowList* list = window.List();

    std::vector<double> add, set;
    for (int run = 0; run < kRuns; ++run) {
        window.Click(Control::RemoveAll);
        add.push_back(MillisecondsOf([&] { window.AddFiles(paths); }));
        list->ClearRows();
        set.push_back(MillisecondsOf([&] {
            for (const wxString& path : paths)
                if (access(path.fn_str(), R_OK) != 0)
                    std::abort();
            list->SetRows(paths);
        }));
    }
    Report({"Add File(s) of 20,000 existing files", Median(add), Median(set),
            "the readability test of each file and one fill of the list", 1.2, ""});

    std::vector<double> selectAll, gtkSelectAll;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list->GtkGetTreeView()));
    for (int run = 0; run < kRuns; ++run) {
        window.Click(Control::Clear);
        selectAll.push_back(MillisecondsOf([&] { window.Click(Control::SelectAll); }));
        if (list->SelectedRows().size() != static_cast<size_t>(count))
            std::abort();
        window.Click(Control::Clear);
        gtkSelectAll.push_back(MillisecondsOf([&] { gtk_tree_selection_select_all(selection); }));
    }
    Report({"Select All on 20,000 rows", Median(selectAll), Median(gtkSelectAll),
            "GTK's own select-all on the same rows", 1.2, ""});

    // One tool that prints 20,000 lines on standard error.
    const std::string tool = dir + "/chatty";
    Shell("printf '#!/bin/sh\\nseq -f \"line %%g of the tool output\" 1 20000 >&2\\necho x\\n' > " + ShellQuote(tool) +
          " && chmod +x " + ShellQuote(tool));
    const std::string output = folder + "/track 00000.opus";
    iniHandler->SetValue("OpusEnc", wxString::FromUTF8(tool));
    window.Click(Control::RemoveAll);
    window.AddFiles(wxArrayString(1, &paths[0]));
    wxArrayString lines;
    for (int i = 1; i <= count; ++i)
        lines.Add(wxString::Format("line %d of the tool output", i));
    std::vector<double> run20k, cpuPerRow;
    set.clear();
    for (int run = 0; run < kRuns; ++run) {
        unlink(output.c_str());
        window.Click(Control::Clear);
        window.Click(Control::SelectAll);
        const double cpu =
            OwnCpuMilliseconds([&] { run20k.push_back(MillisecondsOf([&] { window.Click(Control::Encode); })); });
        cpuPerRow.push_back(1000 * cpu / count);
        if (list->RowCount() != static_cast<size_t>(count + 2))
            std::abort();
        list->ClearRows();
        // The least it takes: the tool run with its output read, and its
        // lines put in the list in one go.
        set.push_back(MillisecondsOf([&] {
            SpawnAndWait({tool, std::string(paths[0].utf8_str()), "-"});
            list->SetRows(lines);
        }));
    }
    Report({"One tool run printing 20,000 lines", Median(run20k), Median(set),
            "the tool run directly, its output read, and one fill of the list with its lines", 1.2,
            "runs of " + Range(run20k) + " ms"});
    Report({"The window's own processor time a row, one tool printing 20,000 lines", Median(cpuPerRow), 5,
            "the budget a row", 1.0, "runs of " + Range(cpuPerRow) + " µs", "µs"});
}

// The rows of a tool that printed as much as is shown, taken away by Clear
// and by closing the window, against filling a list with as many. One
// window at a time: they share the program's services.
void BenchClearingLongLists(const std::string& dir)
{
    const int most = static_cast<int>(kMaxToolRows);
    const std::string tool = dir + "/most";
    Shell("printf '#!/bin/sh\\nseq -f \"line %%g of the tool output\" 1 " + std::to_string(most) +
          " >&2\\necho x\\n' > " + ShellQuote(tool) + " && chmod +x " + ShellQuote(tool));
    const std::string input = dir + "/most.wav";
    const std::string output = dir + "/most.opus";
    close(open(input.c_str(), O_CREAT | O_WRONLY, 0644));
    wxArrayString many;
    for (int i = 1; i <= most; ++i)
        many.Add(wxString::Format("line %d of the tool output", i));
    std::vector<double> clear, closing, fill;
    for (int run = 0; run < kRuns; ++run) {
        std::optional<Window> window(std::in_place);
        iniHandler->SetValue("OpusEnc", wxString::FromUTF8(tool));
        window->AddFiles(wxArrayString(1, wxString::FromUTF8(input)));
        RowList* list = window->List();
        const auto printMost = [&] {
            unlink(output.c_str());
            window->Click(Control::SelectAll);
            window->Click(Control::Encode);
            if (list->RowCount() < static_cast<size_t>(most))
                std::abort();
        };
        printMost();
        clear.push_back(MillisecondsOf([&] { window->Click(Control::Clear); }));
        list->ClearRows();
        fill.push_back(MillisecondsOf([&] { list->SetRows(many); }));
        window->Click(Control::Clear);
        printMost();
        closing.push_back(MillisecondsOf([&] { window.reset(); }));
    }
    unlink(output.c_str());
    Report({"Clear after a tool printed 100,000 lines", Median(clear), Median(fill),
            "one fill of the list with 100,000 lines", 1.0, ""});
    Report({"Closing the window after a tool printed 100,000 lines", Median(closing), Median(fill),
            "one fill of the list with 100,000 lines", 1.0, ""});
}

// Runs a shell command line and gives the milliseconds it took.
double ShellMilliseconds(const std::string& command)
{
    return MillisecondsOf([&] {
        if (Shell(command) != 0)
            std::abort();
    });
}

// What a run of xargs took: its time, and its own processor time (its
// tools not counted), in milliseconds.
struct XargsRun
{
    double ms, ownCpuMs;
};

// Runs xargs -P<cores> -n1 tool over the names listed in the file, from the
// folder, its output dropped.
XargsRun RunXargs(const std::string& folder, const std::string& names, const std::string& tool)
{
    const std::string cores = "-P" + std::to_string(wxThread::GetCPUCount());
    std::vector<char*> argv;
    std::string program = "/usr/bin/xargs", n1 = "-n1", toolArg = tool;
    for (std::string* arg : {&program, const_cast<std::string*>(&cores), &n1, &toolArg})
        argv.push_back(arg->data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, names.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    // Looked at once it has ended, before it is reaped: its own times are
    // still there to read.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0)
        if (errno != EINTR)
            std::abort();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    // Past the program's name, in parentheses: the state is the 3rd field,
    // utime the 14th and stime the 15th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stod(field);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return {ms, 1000.0 * ticks / static_cast<double>(sysconf(_SC_CLK_TCK))};
}

// Info over thousands of small files, as a user sees it from the click to
// the summary, against xargs running the same tool on as many cores.
void BenchManyFiles(const std::string& dir)
{
    std::fprintf(stderr, "Thousands of files\n");
    const std::string folder = dir + "/many";
    mkdir(folder.c_str(), 0755);
    Shell("sox -q -n -r 8000 -c 1 -b 16 " + ShellQuote(folder + "/0.wav") + " synth 0.05 sine 440");
    Shell("cd " + ShellQuote(folder) + " && for i in $(seq 1 3999); do cp 0.wav $i.wav; done");
    const auto paths = [&](int count) {
        wxArrayString list;
        for (int i = 0; i < count; ++i)
            list.Add(wxString::FromUTF8(folder + "/" + std::to_string(i) + ".wav"));
        return list;
    };
    // The names for xargs, a file of them for each count.
    const auto names = [&](int count) {
        const std::string list = dir + "/names-" + std::to_string(count);
        Shell("seq 0 " + std::to_string(count - 1) + " | sed 's/$/.wav/' > " + ShellQuote(list));
        return list;
    };
    const std::string names2000 = names(2000), names4000 = names(4000);
    const int runs = 3;
    // Info with the tool given over the first 2,000 and over all 4,000
    // files, measured in turn in one window (the 2,000 as the first half of
    // its rows selected), the 2,000 first in one run and second in the next,
    // so that the machine's drift over the minutes this takes weighs on both
    // alike; xargs over the same files after each.
    struct InTurn
    {
        double ours[2], reference[2]; // medians for 2,000 and for 4,000 files
        long peakKiB;
        // The window's own processor time (all its threads, its tools not
        // counted) per file, in milliseconds, of each run; and the times of
        // each run. The same of xargs, whose own time a file tells what
        // starting a program costs on this machine.
        std::vector<double> cpuPerFile[2], times[2], xargsCpuPerFile[2];
    };
    const auto infoInTurn = [&](const std::string& tool) {
        Window window;
        iniHandler->SetValue("SoxiInfo", wxString::FromUTF8(tool));
        iniHandler->SetValue("Jobs", "");
        window.AddFiles(paths(4000));
        GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(window.List()->GtkGetTreeView()));
        std::vector<double> ours[2], reference[2], cpuPerFile[2], xargsCpu[2];
        ResetPeakMemory();
        for (int run = 0; run < runs; ++run) {
            for (const int turn : {0, 1}) {
                const int half = turn ^ (run % 2);
                const int count = half ? 4000 : 2000;
                window.Click(Control::Clear);
                if (count == 4000) {
                    window.Click(Control::SelectAll);
                } else {
                    GtkTreePath* first = gtk_tree_path_new_from_indices(0, -1);
                    GtkTreePath* last = gtk_tree_path_new_from_indices(count - 1, -1);
                    gtk_tree_selection_select_range(selection, first, last);
                    gtk_tree_path_free(first);
                    gtk_tree_path_free(last);
                }
                if (window.List()->SelectedRows().size() != static_cast<size_t>(count))
                    std::abort();
                const double cpu = OwnCpuMilliseconds(
                    [&] { ours[half].push_back(MillisecondsOf([&] { window.Click(Control::Info); })); });
                cpuPerFile[half].push_back(cpu / count);
                SettleWindows();
                const XargsRun xargs = RunXargs(folder, half ? names4000 : names2000, tool);
                reference[half].push_back(xargs.ms);
                xargsCpu[half].push_back(xargs.ownCpuMs / count);
            }
        }
        return InTurn{{Median(ours[0]), Median(ours[1])},
                      {Median(reference[0]), Median(reference[1])},
                      PeakKiBOfSelf(),
                      {cpuPerFile[0], cpuPerFile[1]},
                      {ours[0], ours[1]},
                      {xargsCpu[0], xargsCpu[1]}};
    };

    const InTurn soxi = infoInTurn("/usr/bin/soxi");
    char extra[128];
    std::snprintf(extra, sizeof extra, "peak memory %ld KiB", soxi.peakKiB);
    Report({"Info over 2000 small WAV files, default Jobs", soxi.ours[0], soxi.reference[0],
            "xargs -P<cores> soxi on the same files", 1.15, "runs of " + Range(soxi.times[0]) + " ms"});
    Report({"Info over 4000 small WAV files, default Jobs", soxi.ours[1], soxi.reference[1],
            "xargs -P<cores> soxi on the same files", 1.15,
            std::string(extra) + "; runs of " + Range(soxi.times[1]) + " ms"});
    Report({"The window's own processor time a file, Info over 2,000 files", 1000 * Median(soxi.cpuPerFile[0]), 400,
            "the budget a file", 1.0, "runs of " + Range(Times(soxi.cpuPerFile[0], 1000)) + " µs", "µs"});
    Report({"The window's own processor time a file against xargs' own, Info over 2,000 files",
            1000 * Median(soxi.cpuPerFile[0]), 1000 * Median(soxi.xargsCpuPerFile[0]),
            "xargs' own processor time a file (this machine's cost of starting a program)", 0,
            "xargs: runs of " + Range(Times(soxi.xargsCpuPerFile[0], 1000)) + " µs", "µs"});
    Report({"Info over 4,000 files against 2,000", soxi.ours[1], soxi.ours[0], "Info over 2,000 files", 2.1, ""});

    // A stand-in tool that exits at once: what the program adds per file,
    // and how that grows with the files, without soxi and its reading.
    const std::string quick = dir + "/quick";
    Shell("printf '#!/bin/sh\\n' > " + ShellQuote(quick) + " && chmod +x " + ShellQuote(quick));
    const InTurn stand = infoInTurn(quick);
    Report({"A tool that exits at once, 2,000 files", stand.ours[0], stand.reference[0],
            "xargs -P<cores> on the same files", 1.15, "runs of " + Range(stand.times[0]) + " ms"});
    Report({"The window's own processor time a file, a tool that exits at once", 1000 * Median(stand.cpuPerFile[0]),
            400, "the budget a file", 1.0, "runs of " + Range(Times(stand.cpuPerFile[0], 1000)) + " µs", "µs"});
    Report({"A tool that exits at once, 4,000 files against 2,000", stand.ours[1], stand.ours[0],
            "the same over 2,000 files", 2.1, ""});
}

// The lowest and highest of values, as "a to b".
std::string Range(const std::vector<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f to %.1f", *low, *high);
    return text;
}

// The whole text of a file.
std::string FileText(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// The encode of one MP3 as Zendrel builds it: ffmpeg decoding it into
// opusenc, the Opus file beside it.
ToolCommand Mp3Encode(const std::string& mp3)
{
    IniHandler settings;
    settings.SetValue("OpusEnc", "/usr/bin/opusenc");
    settings.SetValue("FFmpeg", "/usr/bin/ffmpeg");
    const CommandArgs options; // none, as in a settings file without them
    const wxString input = wxString::FromUTF8(mp3);
    return BuildCommand(settings, options)
        .Build(FileType::Wav, CommandMode::Encode, input, BuildCommand::OutputPath(CommandMode::Encode, input),
               InputRoute::ThroughFFmpeg);
}

// The command as a shell line: each argument quoted, the output redirected.
std::string ShellLine(const ToolCommand& command)
{
    std::string line;
    const auto add = [&](const wxString& program, const wxArrayString& args) {
        line += ShellQuote(program.utf8_string());
        for (const wxString& arg : args)
            line += " " + ShellQuote(arg.utf8_string());
    };
    add(command.decoder->program, command.decoder->Args());
    line += " | ";
    add(command.program, command.Args());
    return line + " > " + ShellQuote(command.output.utf8_string());
}

// Aborts unless each of the files is there and holds something: a run that
// wrote nothing would be timed as a quick one.
void ExpectOutputs(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || st.st_size == 0) {
            std::fprintf(stderr, "no output in %s\n", path.c_str());
            std::abort();
        }
    }
}

// The command line without a window: 16 ten-second files, as WAV files the
// encoder reads and as MP3 files that reach it through ffmpeg.
void BenchCommandLine(const std::string& binDir, const std::string& dir)
{
    std::fprintf(stderr, "The command line over 16 ten-second files\n");
    const int runs = 7;
    const std::string batch = dir + "/cli";
    mkdir(batch.c_str(), 0755);
    MakeTracks(batch, 16, 10);
    const std::string program = binDir + "/../zendrel";
    std::vector<double> ours, reference;
    InTurns(
        runs,
        [&] {
            Shell("rm -f " + ShellQuote(batch) + "/*.opus");
            ours.push_back(ShellMilliseconds("cd " + ShellQuote(batch) +
                                             " && printf 'OpusEnc = /usr/bin/opusenc\\n' > "
                                             "zendrel.ini && " +
                                             ShellQuote(program) + " --encode . >/dev/null 2>&1"));
        },
        [&] {
            Shell("rm -f " + ShellQuote(batch) + "/*.opus");
            reference.push_back(ShellMilliseconds(
                "cd " + ShellQuote(batch) + " && ls *.wav | sed 's/\\.wav$//' | xargs -P" +
                std::to_string(wxThread::GetCPUCount()) + " -I{} opusenc {}.wav {}.opus >/dev/null 2>&1"));
        });
    Report({"zendrel --encode of 16 ten-second files", Median(ours), Median(reference),
            "xargs -P<cores> opusenc on the same files", 1.02,
            "the WAV runs: Zendrel " + Range(ours) + " ms, the reference " + Range(reference) + " ms"});

    // The same batch into an output folder, against the batch beside the
    // inputs: making the folders and placing the outputs costs nothing one
    // would notice.
    std::vector<double> intoFolder, beside;
    InTurns(
        runs,
        [&] {
            Shell("rm -rf " + ShellQuote(batch) + "/*.opus " + ShellQuote(dir + "/cli-out"));
            intoFolder.push_back(ShellMilliseconds("cd " + ShellQuote(batch) + " && " + ShellQuote(program) +
                                                   " --encode --output-folder " + ShellQuote(dir + "/cli-out") +
                                                   " --keep-subfolders . >/dev/null 2>&1"));
        },
        [&] {
            Shell("rm -rf " + ShellQuote(batch) + "/*.opus " + ShellQuote(dir + "/cli-out"));
            beside.push_back(ShellMilliseconds("cd " + ShellQuote(batch) + " && " + ShellQuote(program) +
                                               " --encode . >/dev/null 2>&1"));
        });
    Report({"zendrel --encode of the same files into an output folder", Median(intoFolder), Median(beside),
            "zendrel --encode of them beside the inputs", 1.05,
            "the folder runs: into it " + Range(intoFolder) + " ms, beside " + Range(beside) + " ms"});

    // The same tracks as MP3 files with a title and a cover picture, as
    // real files have: each goes through ffmpeg into opusenc. The reference
    // runs the very pipeline Zendrel builds for each file, through sh -c.
    std::fprintf(stderr, "The command line over 16 ten-second MP3 files\n");
    const std::string mp3Folder = dir + "/cli-mp3";
    const std::string cover = dir + "/cover.png";
    mkdir(mp3Folder.c_str(), 0755);
    if (Shell("ffmpeg -nostdin -v error -f lavfi -i color=c=navy:s=64x64:d=1 -frames:v 1 " + ShellQuote(cover)) != 0)
        std::abort();
    const std::string commands = dir + "/mp3-commands";
    const std::string shownRows = dir + "/mp3-rows";
    std::vector<ToolCommand> encodes;
    std::vector<std::string> outputs;
    std::string lines;
    for (int i = 0; i < 16; ++i) {
        const std::string name = "/track" + std::to_string(i);
        const std::string mp3 = mp3Folder + name + ".mp3";
        if (Shell("ffmpeg -nostdin -v error -i " + ShellQuote(batch + name + ".wav") + " -i " + ShellQuote(cover) +
                  " -map 0:a -map 1:v -c:a libmp3lame -b:a 192k -c:v copy -id3v2_version 3 -metadata " +
                  ShellQuote("title=Track " + std::to_string(i + 1)) +
                  " -metadata:s:v 'title=Album cover' -metadata:s:v 'comment=Cover (front)' " + ShellQuote(mp3)) != 0)
            std::abort();
        encodes.push_back(Mp3Encode(mp3));
        outputs.push_back(encodes.back().output.utf8_string());
        lines += ShellLine(encodes.back()) + "\n";
    }
    if (FILE* file = std::fopen(commands.c_str(), "w")) {
        std::fputs(lines.c_str(), file);
        std::fclose(file);
    }
    sync(); // the MP3 files are on disk before the runs are timed
    const auto removeOutputs = [&] { Shell("rm -f " + ShellQuote(mp3Folder) + "/*.opus"); };
    const std::string zendrel = "cd " + ShellQuote(mp3Folder) +
                                " && printf 'OpusEnc = /usr/bin/opusenc\\nFFmpeg = /usr/bin/ffmpeg\\n' > "
                                "zendrel.ini && " +
                                ShellQuote(program) + " --encode .";
    // Once untimed: Zendrel runs each file's pipeline as the reference does,
    // and the tools are read from disk before either is timed.
    removeOutputs();
    if (Shell(zendrel + " >" + ShellQuote(shownRows) + " 2>/dev/null") != 0)
        std::abort();
    ExpectOutputs(outputs);
    const std::string shown = FileText(shownRows);
    for (const ToolCommand& encode : encodes)
        if (shown.find(encode.Text().utf8_string() + "\n") == std::string::npos) {
            std::fprintf(stderr, "zendrel ran no row of\n%s\n", encode.Text().utf8_string().c_str());
            std::abort();
        }
    std::vector<double> mp3Ours, mp3Reference;
    const auto measureOurs = [&] {
        removeOutputs();
        mp3Ours.push_back(ShellMilliseconds(zendrel + " >/dev/null 2>&1"));
        ExpectOutputs(outputs);
    };
    const auto measureReference = [&] {
        removeOutputs();
        mp3Reference.push_back(ShellMilliseconds("xargs -P" + std::to_string(wxThread::GetCPUCount()) +
                                                 " -d '\\n' -n1 sh -c <" + ShellQuote(commands) + " >/dev/null 2>&1"));
        ExpectOutputs(outputs);
    };
    InTurns(5, measureOurs, measureReference);
    removeOutputs();
    const std::string spread =
        "the MP3 runs: Zendrel " + Range(mp3Ours) + " ms, the reference " + Range(mp3Reference) + " ms";
    Report({"zendrel --encode of 16 ten-second MP3 files, default Jobs", Median(mp3Ours), Median(mp3Reference),
            "xargs -P<cores> sh -c running the same ffmpeg-into-opusenc pipeline on each file", 1.03, spread});
}

// Peak memory of the whole program while one tool prints without end for a
// few seconds and is then stopped, its rows shown.
void BenchEndlessTool(const std::string& dir)
{
    std::fprintf(stderr, "A tool that prints without end\n");
    const std::string tool = dir + "/endless";
    Shell("printf '#!/bin/sh\\nyes >&2\\n' > " + ShellQuote(tool) + " && chmod +x " + ShellQuote(tool));
    const std::string input = dir + "/endless.wav";
    Shell(": > " + ShellQuote(input));
    Window window;
    iniHandler->SetValue("OpusEnc", wxString::FromUTF8(tool));
    iniHandler->SetValue("Jobs", "1");
    window.AddFiles(wxArrayString(1, wxString::FromUTF8(input)));
    window.Click(Control::SelectAll);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { window.frame->StopRun(); });
    ResetPeakMemory();
    const long before = PeakKiBOfSelf();
    stop.StartOnce(3000);
    window.Click(Control::Encode);
    window.Pump();
    const double peakMiB = static_cast<double>(PeakKiBOfSelf()) / 1024;
    char extra[160];
    std::snprintf(extra, sizeof extra, "%zu rows shown; %.1f MiB before the run", window.List()->RowCount(),
                  static_cast<double>(before) / 1024);
    Report({"Peak memory while a tool prints without end for 3 s", peakMiB, 150, "the budget for the whole program",
            1.0, extra, "MiB"});
    Shell("rm -f " + ShellQuote(dir + "/endless.opus"));
}

void BenchStartup(const std::string& binDir, const std::string& dir)
{
    std::fprintf(stderr, "Start-up\n");
    const std::string probe = binDir + "/zendrel_startup_probe";
    const std::string minimal = binDir + "/minimal_frame";
    std::vector<double> ours, reference;
    long oursPeak = 0, referencePeak = 0;
    if (chdir(dir.c_str()) != 0)
        std::abort();
    for (int run = 0; run < kRuns + 2; ++run) {
        std::string errors;
        const double a = MillisecondsOf([&] { errors = SpawnAndWait({probe}); });
        oursPeak = std::max(oursPeak, PeakKiB(errors));
        const double b = MillisecondsOf([&] { errors = SpawnAndWait({minimal}); });
        referencePeak = std::max(referencePeak, PeakKiB(errors));
        if (run >= 2) { // the first runs warm the caches
            ours.push_back(a);
            reference.push_back(b);
        }
    }
    char extra[128];
    std::snprintf(extra, sizeof extra, "peak memory %ld KiB against %ld KiB", oursPeak, referencePeak);
    Report({"Start-up to the window shown and idle", Median(ours), Median(reference),
            "the same controls in a bare frame", 1.1, extra});
}

// Peak memory of reading a 100 MB settings file of 3.4 million short
// entries in no order against the file's size, with the memory of reading
// an empty file taken off.
void BenchSettingsRead(const std::string& binDir, const std::string& dir)
{
    std::fprintf(stderr, "Reading a 100 MB settings file\n");
    const std::string probe = binDir + "/settings_read_probe";
    const std::string big = dir + "/big.ini";
    const std::string empty = dir + "/empty.ini";
    const size_t size = 100 * 1000 * 1000;
    {
        FILE* out = std::fopen(big.c_str(), "wb");
        if (!out)
            std::abort();
        size_t written = 0;
        for (long i = 0; written < size; ++i)
            written += static_cast<size_t>(std::fprintf(out, "Key%09ld = value %ld\r\n", i * 7919 % 1000000007, i));
        std::fprintf(out, "Last = entry\r\n");
        std::fclose(out);
        std::fclose(std::fopen(empty.c_str(), "wb"));
    }
    struct stat st;
    if (stat(big.c_str(), &st) != 0)
        std::abort();
    const double fileMiB = static_cast<double>(st.st_size) / (1024 * 1024);
    std::vector<double> peaks, times;
    for (int run = 0; run < 3; ++run) {
        const std::string bigRun = SpawnAndWait({probe, big});
        const std::string emptyRun = SpawnAndWait({probe, empty});
        if (bigRun.find("last-entry 1") == std::string::npos)
            std::abort();
        peaks.push_back(static_cast<double>(PeakKiB(bigRun) - PeakKiB(emptyRun)) / 1024);
        times.push_back(std::strtod(bigRun.c_str() + bigRun.find("read-ms ") + 8, nullptr));
    }
    char extra[128];
    std::snprintf(extra, sizeof extra, "reading the 100 MB settings file took %.0f ms", Median(times));
    Row row{"Peak memory reading a 100 MB settings file", Median(peaks), fileMiB, "the file's size", 3.0, extra};
    row.unit = "MiB";
    Report(row);
    unlink(big.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int toolkitArgc = 1; // the toolkit gets no arguments of ours
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit())
        return 2;
    WatchDescriptorsThroughGlib();
    delete wxLog::SetActiveTarget(new wxLogStderr);

    char pattern[] = "/tmp/zendrel-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    char self[4096];
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string binDir(self, selfLength > 0 ? static_cast<size_t>(selfLength) : 0);
    binDir = binDir.substr(0, binDir.rfind('/'));
    if (chdir(dir.c_str()) != 0)
        return 2;

    // Whatever the build or an earlier run left to write goes to disk
    // first, not while the tools run.
    sync();
    // The arguments pick the parts to run: tools, batch, lists, many,
    // cli, endless, clearing, startup, settings; none runs them all. The
    // many files end with the command line's figures, which cli runs alone.
    const std::vector<std::string> parts(argv + 1, argv + argc);
    const auto run = [&](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    if (run("tools"))
        BenchToolRuns(dir);
    if (run("batch"))
        BenchBatch(dir);
    if (run("lists"))
        BenchLongLists(dir);
    if (run("many"))
        BenchManyFiles(dir);
    if (run("many") || run("cli"))
        BenchCommandLine(binDir, dir);
    if (run("endless"))
        BenchEndlessTool(dir);
    // After the figures of this process's memory: the lists of 100,000 rows
    // leave its heap larger.
    if (run("clearing"))
        BenchClearingLongLists(dir);
    if (run("startup"))
        BenchStartup(binDir, dir);
    if (run("settings"))
        BenchSettingsRead(binDir, dir);
    Shell("rm -rf " + ShellQuote(dir));

    std::printf("\n| figure | Zendrel | reference | ratio | target |\n|---|---|---|---|---|\n");
    int missed = 0;
    for (const Row& row : rows) {
        const double ratio = row.ours / row.reference;
        // A figure with no target is shown for what it tells.
        const bool met = row.target <= 0 || ratio <= row.target;
        missed += !met;
        char target[64] = "none";
        if (row.target > 0)
            std::snprintf(target, sizeof target, "at most %.2f%s", row.target, met ? "" : ", missed");
        std::printf("| %s | %.1f %s | %.1f %s (%s) | %.3f | %s |\n", row.figure.c_str(), row.ours, row.unit.c_str(),
                    row.reference, row.unit.c_str(), row.referenceName.c_str(), ratio, target);
        if (!row.extra.empty())
            std::printf("| %s | | | | |\n", row.extra.c_str());
    }
    std::printf("\nMedians of %d runs each (%d for the 40 short files, 7 for the ten-second WAV batches, 5 for the MP3 "
                "ones).\n",
                kRuns, kShortFileRuns);
    wxEntryCleanup();
    return missed ? 1 : 0;
}
