#include "app/BatchMode.h"

#include "app/Services.h"
#include "app/SignalPipe.h"
#include "base/FileNameBytes.h"
#include "base/LocaleText.h"
#include "base/SettingsKeys.h"
#include "base/SystemError.h"
#include "command/FindOnPath.h"
#include "command/OptionTable.h"
#include "command/VerifyPath.h"
#include "files/AudioPaths.h"
#include "files/FileList.h"
#include "run/BatchRun.h"
#include "run/Jobs.h"
#include "run/ToolOutput.h"
#include "settings/IniHandler.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace
{
// Standard output or error, written without a buffer of its own. While the
// reader is behind, writing waits for it, as a pipe should make it; once a
// signal has come, only a little, so that a reader that no longer reads does
// not keep the program from ending by the signal. What is not written then
// is let go, with all that would come after it.
class Stream
{
public:
    explicit Stream(int fd) : m_fd(fd)
    {
        struct stat info;
        m_file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    }

    // Readable once a signal has come.
    void WakeOn(int signalDescriptor) { m_wake = signalDescriptor; }
    void SignalCame() { m_signalled = true; }
    // Why writing failed, the first time; 0 when it did not.
    int Error() const { return m_error; }

    // In the locale's character set: a name and a tool's line as their
    // bytes, the program's own text as the reader's terminal shows it.
    void Write(const wxString& text)
    {
        const std::string bytes = LocaleBytes(text);
        const char* data = bytes.data();
        size_t left = bytes.size();
        while (left > 0 && m_error == 0 && !m_letGo) {
            pollfd polls[] = {{m_fd, POLLOUT, 0}, {m_wake, POLLIN, 0}};
            const bool watchWake = m_wake >= 0 && !m_signalled;
            const int ready = poll(polls, watchWake ? 2 : 1, m_signalled ? kGraceMs : -1);
            if (ready < 0) {
                if (errno != EINTR)
                    m_error = errno;
                continue;
            }
            if (polls[0].revents == 0) {
                // A signal came meanwhile, or the reader took nothing in the
                // grace after one.
                m_letGo = ready == 0;
                m_signalled = true;
                continue;
            }
            const ssize_t written = write(m_fd, data, Piece(data, left));
            if (written > 0) {
                data += written;
                left -= static_cast<size_t>(written);
            } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
                m_error = errno;
            }
        }
    }

private:
    static constexpr int kGraceMs = 100;

    // A file takes it all. A pipe takes up to PIPE_BUF whole once it has
    // room: pieces end with a row where one fits, so that only a row longer
    // than that can be cut.
    size_t Piece(const char* data, size_t left) const
    {
        if (m_file || left <= PIPE_BUF)
            return left;
        const void* newline = memrchr(data, '\n', PIPE_BUF);
        return newline ? static_cast<size_t>(static_cast<const char*>(newline) - data) + 1 : PIPE_BUF;
    }

    int m_fd;
    bool m_file;
    int m_wake = -1;
    bool m_signalled = false;
    bool m_letGo = false;
    int m_error = 0;
};

// The progress line on a terminal, rewritten in place.
class ProgressLine
{
public:
    explicit ProgressLine(Stream& err) : m_err(err), m_shown(isatty(STDERR_FILENO) == 1) {}

    void Show(const wxString& text)
    {
        if (m_shown)
            m_err.Write("\r" + text + "\x1b[K");
    }
    void Clear()
    {
        if (m_shown)
            m_err.Write("\r\x1b[K");
    }

private:
    Stream& m_err;
    bool m_shown;
};

// The messages of the settings and of the toolkit go to standard error as
// the program's other messages do: a line each, after "zendrel: ", in turn
// with the rest, waiting for a slow reader as they do (the window's log
// drops what its reader does not take at once). As long as this lives.
class MessagesToStream : public wxLog
{
public:
    MessagesToStream(Stream& err, ProgressLine& progress)
        : m_err(err), m_progress(progress), m_old(wxLog::SetActiveTarget(this))
    {
    }
    ~MessagesToStream() override { wxLog::SetActiveTarget(m_old); }
    MessagesToStream(const MessagesToStream&) = delete;
    MessagesToStream& operator=(const MessagesToStream&) = delete;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // Debugging and tracing are not for the person who runs it.
        if (level > wxLOG_Info)
            return;
        m_progress.Clear();
        m_err.Write("zendrel: " + message + "\n");
    }

private:
    Stream& m_err;
    ProgressLine& m_progress;
    wxLog* m_old;
};
} // namespace

namespace
{
// What is said of the first option of the run's tool, as stored or given,
// whose field holds a value the tool does not take; empty when there is
// none.
wxString WrongValue(const CommandLine& line, const IniHandler& settings)
{
    const CommandMode mode = ModeOf(line.operation);
    // What the settings hold was said once already, as they were applied.
    wxLogNull told;
    for (size_t i = 0; i < kOptionCount; ++i) {
        const OptionRule& rule = kOptionRules[i];
        if (rule.mode != mode || !rule.HasField())
            continue;
        OptionState state = LoadOptionState(settings, rule);
        for (const CommandLine::Option& option : line.options)
            if (option.rule == i)
                state = option.state;
        if (state.ticked && !TakesValue(rule, state.text))
            // TRANSLATORS: an option, the numbers it takes, then the text
            // given: "--bitrate takes 6 to 2048, not 'abc'".
            return wxString::Format(_("%s takes %s, not '%s'"), wxString::FromUTF8(rule.name), RangeText(rule),
                                    state.text);
    }
    return wxString();
}

// Standard output and error, the progress line and the program's messages,
// as long as this lives.
struct Console
{
    Stream out{STDOUT_FILENO};
    Stream err{STDERR_FILENO};
    ProgressLine progress{err};
    MessagesToStream messages{err, progress};

    // A message of the program's own, on standard error.
    void Say(const wxString& message) { err.Write("zendrel: " + message + "\n"); }
};

// The service objects a run is handed (app/Services.h).
struct Services
{
    IniHandler& settings;
    CommandArgs& options;
    const VerifyPath& tools;
    const BuildCommand& build;
};

// One operation over the files of a command line, on the console.
class WindowlessRun
{
public:
    WindowlessRun(const CommandLine& line, const Services& services, Console& console)
        : m_line(line), m_services(services), m_console(console)
    {
    }

    // The exit status; *signal is set as RunWithoutWindow says.
    int Run(int* signal);

private:
    // Reads the settings file; false, said, when the one named is not there.
    bool LoadSettings();
    // The options the window would open with, and over them those given;
    // false, said, when one holds a value its tool does not take.
    bool ApplyOptions();
    // The files the names stand for. What is missing, or cannot be read, is
    // said and fails the run.
    std::vector<BatchRun::File> ListFiles();
    // A tool as stored, else the one on PATH, which is then remembered.
    bool LocateTool(const wxString& key);
    BatchRun::Hooks MakeHooks(wxEventLoopBase& loop);
    // The rules of the settings, and over them those given.
    OutputRules Rules() const;
    // A signal stops the run as Escape does; the process then ends by it.
    void StopOnSignals(BatchRun& batch, int* signal);
    // Holds the signals back for the rest of the process's life and ends
    // what is left of the run.
    void HoldSignals(int* signal);
    // What is left to say once the run is over.
    void Finish(const BatchRun& batch);

    const CommandLine& m_line;
    Services m_services;
    Console& m_console;
    wxString m_settingsFile;
    bool m_settingsExist = false;
    int m_status = 0;
    std::set<wxString> m_notFound;
    bool m_foundOnPath = false;
    bool m_finished = false;
    BatchRun* m_running = nullptr;
    std::unique_ptr<SignalPipe> m_signals;
};

int WindowlessRun::Run(int* signal)
{
    if (!LoadSettings() || !ApplyOptions())
        return 2;
    std::vector<BatchRun::File> files = ListFiles();
    std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    BatchRun batch(m_line.operation, m_services.build, std::move(files),
                   JobCount(m_services.settings.GetValue(kJobsKey)), MakeHooks(*loop));
    m_running = &batch;
    batch.SetOutputRules(Rules());
    StopOnSignals(batch, signal);
    batch.Start();
    if (!m_finished)
        loop->Run();
    m_console.progress.Clear();
    Finish(batch);
    HoldSignals(signal);
    return m_status;
}

bool WindowlessRun::LoadSettings()
{
    // The settings file is read, and updated, only where there is one: this
    // mode makes none of its own in whatever folder it runs in.
    m_settingsFile = m_line.settingsFile ? FileNameFromBytes(*m_line.settingsFile) : kIniFile;
    m_settingsExist = wxFileName::Exists(m_settingsFile);
    if (m_line.settingsFile && !m_settingsExist) {
        m_console.Say(wxString::Format(_("the settings file %s does not exist"), DisplayFileName(m_settingsFile)));
        return false;
    }
    m_services.settings.Load(m_settingsFile);
    return true;
}

bool WindowlessRun::ApplyOptions()
{
    ApplyStoredOptions(m_services.settings, m_services.options);
    for (const CommandLine::Option& option : m_line.options)
        ApplyOptionState(m_services.options, kOptionRules[option.rule], option.state);
    // A value its tool does not take runs nothing, as in the window.
    if (const wxString wrong = WrongValue(m_line, m_services.settings); !wrong.empty()) {
        m_console.Say(wrong);
        return false;
    }
    return true;
}

std::vector<BatchRun::File> WindowlessRun::ListFiles()
{
    wxArrayString names;
    for (const std::string& name : m_line.files)
        names.Add(FileNameFromBytes(name));
    const ExpandedPaths expanded = ExpandPaths(names);
    for (const wxString& missing : expanded.missing) {
        // A name in a folder that may not be searched is there, but cannot
        // be reached: the system says why.
        struct stat info;
        const int why = stat(FileNameBytes(missing).c_str(), &info) != 0 ? errno : 0;
        if (why != 0 && why != ENOENT && why != ENOTDIR)
            m_console.Say(wxString::Format("%s: %s", DisplayFileName(missing), SystemErrorText(why)));
        else
            m_console.Say(wxString::Format(_("%s: no such file or folder"), DisplayFileName(missing)));
        m_status = 1;
    }
    for (const wxString& folder : expanded.withoutAudio)
        m_console.Say(wxString::Format(_("No audio files in %s"), DisplayFileName(folder)));
    // What a folder holds that cannot be read is not converted: said, and
    // counted as a failure.
    for (const wxString& folder : expanded.unreadable) {
        m_console.Say(wxString::Format(_("%s: the folder cannot be read"), DisplayFileName(folder)));
        m_status = 1;
    }
    std::vector<BatchRun::File> files;
    for (const wxString& path : expanded.files)
        files.push_back({path, FileList::TypeOf(path)});
    return files;
}

bool WindowlessRun::LocateTool(const wxString& key)
{
    if (m_services.tools.IsKnown(key))
        return true;
    const wxString tool = ToolBaseName(key);
    wxString searchPath;
    wxGetEnv(wxS("PATH"), &searchPath);
    const wxString found = FindOnPath(tool, searchPath);
    if (!found.empty() && m_services.settings.SetValue(key, found)) {
        m_foundOnPath = true;
        return true;
    }
    // Each file that needs ffmpeg says so in its own row.
    if (m_notFound.insert(key).second && key != kFFmpegKey) {
        m_console.progress.Clear();
        m_console.Say(wxString::Format(_("%s is not on PATH; its files are skipped"), tool));
    }
    return false;
}

BatchRun::Hooks WindowlessRun::MakeHooks(wxEventLoopBase& loop)
{
    BatchRun::Hooks hooks;
    hooks.toolKnown = [this](const wxString& key) { return m_services.tools.IsKnown(key); };
    hooks.locateTool = [this](const wxString& key) { return LocateTool(key); };
    hooks.appendRows = [this](size_t, const wxArrayString& rows) {
        wxString text;
        for (const wxString& row : rows)
            text << row << '\n';
        m_console.progress.Clear();
        m_console.out.Write(text);
    };
    hooks.changed = [this] {
        if (m_running)
            m_console.progress.Show(m_running->ProgressText());
    };
    hooks.finished = [this, &loop] {
        m_finished = true;
        if (loop.IsRunning())
            loop.Exit();
    };
    return hooks;
}

OutputRules WindowlessRun::Rules() const
{
    OutputRules rules = OutputRules::FromSettings(m_services.settings);
    if (m_line.outputFolder)
        rules.folder = FileNameFromBytes(*m_line.outputFolder);
    if (m_line.keepSubfolders)
        rules.keepSubfolders = *m_line.keepSubfolders;
    if (m_line.ifExists)
        rules.ifExists = *m_line.ifExists;
    return rules;
}

void WindowlessRun::StopOnSignals(BatchRun& batch, int* signal)
{
    m_signals = std::make_unique<SignalPipe>([this, &batch, signal](int caught) {
        if (*signal == 0)
            *signal = caught;
        m_console.out.SignalCame();
        m_console.err.SignalCame();
        batch.Stop();
    });
    m_console.out.WakeOn(m_signals->Descriptor());
    m_console.err.WakeOn(m_signals->Descriptor());
}

void WindowlessRun::HoldSignals(int* signal)
{
    // The process ends by the first signal that came, also after the run,
    // and only once nothing of the run is left.
    if (const int late = m_signals->Hold(); *signal == 0)
        *signal = late;
    ToolProcess::EndLeftovers();
    m_signals.reset();
}

void WindowlessRun::Finish(const BatchRun& batch)
{
    // Whatever else there is to say comes before the summary, which is last.
    if (m_foundOnPath && m_settingsExist)
        m_services.settings.Save(m_settingsFile);
    // Rows that did not reach their reader (a full disk, a closed pipe) are
    // a failure too.
    if (m_console.out.Error() != 0) {
        m_console.Say(
            wxString::Format(_("the rows could not be written (%s)"), SystemErrorText(m_console.out.Error())));
        m_status = 1;
    }
    m_console.err.Write(batch.SummaryText() + "\n");
    if (!batch.AllDoneOrRefused())
        m_status = 1;
}
} // namespace

int RunWithoutWindow(const CommandLine& line, int* signal)
{
    *signal = 0;
    // Names are read as the window reads them, undecodable bytes included;
    // the tools' lines go out again as they came.
    UseToolkitFileNameRule();
    ReadToolLinesInLocale();
    Console console;
    CreateServices();
    const int status =
        WindowlessRun(line, {*iniHandler, *commandArgs, *verifyPath, *buildCommand}, console).Run(signal);
    DestroyServices();
    return status;
}
