#include "app/BatchMode.h"

#include "app/Services.h"
#include "app/SignalPipe.h"
#include "base/FileNameBytes.h"
#include "base/LocaleText.h"
#include "base/SettingsKeys.h"
#include "base/SystemError.h"
#include "command/FindOnPath.h"
#include "command/OptionTable.h"
#include "command/ToolFile.h"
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
} // namespace

int RunWithoutWindow(const CommandLine& line, int* signal)
{
    *signal = 0;
    // Names are read as the window reads them, undecodable bytes included;
    // the tools' lines go out again as they came.
    UseToolkitFileNameRule();
    ReadToolLinesInLocale();
    Stream out(STDOUT_FILENO), err(STDERR_FILENO);
    ProgressLine progress(err);
    MessagesToStream messages(err, progress);
    CreateServices();
    // The services are handed down from here.
    IniHandler& settings = *iniHandler;
    CommandArgs& options = *commandArgs;
    const VerifyPath& tools = *verifyPath;
    const BuildCommand& build = *buildCommand;
    // The settings file is read, and updated, only where there is one: this
    // mode makes none of its own in whatever folder it runs in.
    const wxString settingsFile = line.settingsFile ? FileNameFromBytes(*line.settingsFile) : kIniFile;
    const bool settingsExist = wxFileName::Exists(settingsFile);
    if (line.settingsFile && !settingsExist) {
        err.Write("zendrel: " +
                  wxString::Format(_("the settings file %s does not exist"), DisplayFileName(settingsFile)) + "\n");
        DestroyServices();
        return 2;
    }
    settings.Load(settingsFile);
    // The options the window would open with, and over them those given.
    ApplyStoredOptions(settings, options);
    for (const CommandLine::Option& option : line.options)
        ApplyOptionState(options, kOptionRules[option.rule], option.state);
    // A value its tool does not take runs nothing, as in the window.
    if (const wxString wrong = WrongValue(line, settings); !wrong.empty()) {
        err.Write("zendrel: " + wrong + "\n");
        DestroyServices();
        return 2;
    }

    wxArrayString names;
    for (const std::string& name : line.files)
        names.Add(FileNameFromBytes(name));
    const ExpandedPaths expanded = ExpandPaths(names);
    int status = 0;
    for (const wxString& missing : expanded.missing) {
        // A name in a folder that may not be searched is there, but cannot
        // be reached: the system says why.
        struct stat info;
        const int why = stat(FileNameBytes(missing).c_str(), &info) != 0 ? errno : 0;
        if (why != 0 && why != ENOENT && why != ENOTDIR)
            err.Write(wxString::Format("zendrel: %s: %s\n", DisplayFileName(missing), SystemErrorText(why)));
        else
            err.Write("zendrel: " + wxString::Format(_("%s: no such file or folder"), DisplayFileName(missing)) + "\n");
        status = 1;
    }
    for (const wxString& folder : expanded.withoutAudio)
        err.Write("zendrel: " + wxString::Format(_("No audio files in %s"), DisplayFileName(folder)) + "\n");
    // What a folder holds that cannot be read is not converted: said, and
    // counted as a failure.
    for (const wxString& folder : expanded.unreadable) {
        err.Write("zendrel: " + wxString::Format(_("%s: the folder cannot be read"), DisplayFileName(folder)) + "\n");
        status = 1;
    }
    std::vector<BatchRun::File> files;
    for (const wxString& path : expanded.files)
        files.push_back({path, FileList::TypeOf(path)});

    std::set<wxString> notFound;
    bool foundOnPath = false;
    bool finished = false;
    std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());

    BatchRun::Hooks hooks;
    hooks.toolKnown = [&tools](const wxString& key) { return tools.IsKnown(key); };
    hooks.locateTool = [&](const wxString& key) {
        if (tools.IsKnown(key))
            return true;
        const wxString tool = ToolFileName(ToolBaseName(key));
        wxString searchPath;
        wxGetEnv(wxS("PATH"), &searchPath);
        const wxString found = FindOnPath(tool, searchPath);
        if (!found.empty() && settings.SetValue(key, found)) {
            foundOnPath = true;
            return true;
        }
        // Each file that needs ffmpeg says so in its own row.
        if (notFound.insert(key).second && key != kFFmpegKey) {
            progress.Clear();
            err.Write("zendrel: " + wxString::Format(_("%s is not on PATH; its files are skipped"), tool) + "\n");
        }
        return false;
    };
    hooks.appendRows = [&](size_t, const wxArrayString& rows) {
        wxString text;
        for (const wxString& row : rows)
            text << row << '\n';
        progress.Clear();
        out.Write(text);
    };
    BatchRun* running = nullptr;
    hooks.changed = [&] {
        if (running)
            progress.Show(running->ProgressText());
    };
    hooks.finished = [&] {
        finished = true;
        if (loop->IsRunning())
            loop->Exit();
    };
    BatchRun batch(line.operation, build, std::move(files), JobCount(settings.GetValue(kJobsKey)), std::move(hooks));
    running = &batch;
    OutputRules rules = OutputRules::FromSettings(settings);
    if (line.outputFolder)
        rules.folder = FileNameFromBytes(*line.outputFolder);
    if (line.keepSubfolders)
        rules.keepSubfolders = *line.keepSubfolders;
    if (line.ifExists)
        rules.ifExists = *line.ifExists;
    batch.SetOutputRules(rules);

    // A signal stops the run as Escape does; the process then ends by it.
    auto signalPipe = std::make_unique<SignalPipe>([&](int caught) {
        if (*signal == 0)
            *signal = caught;
        out.SignalCame();
        err.SignalCame();
        batch.Stop();
    });
    out.WakeOn(signalPipe->Descriptor());
    err.WakeOn(signalPipe->Descriptor());

    batch.Start();
    if (!finished)
        loop->Run();
    progress.Clear();
    // Whatever else there is to say comes before the summary, which is last.
    if (foundOnPath && settingsExist)
        settings.Save(settingsFile);
    // Rows that did not reach their reader (a full disk, a closed pipe) are
    // a failure too.
    if (out.Error() != 0) {
        err.Write("zendrel: " +
                  wxString::Format(_("the rows could not be written (%s)"), SystemErrorText(out.Error())) + "\n");
        status = 1;
    }
    err.Write(batch.SummaryText() + "\n");
    if (!batch.AllDoneOrRefused())
        status = 1;

    // The process ends by the first signal that came, also after the run,
    // and only once nothing of the run is left.
    if (const int late = signalPipe->Hold(); *signal == 0)
        *signal = late;
    ToolProcess::EndLeftovers();
    signalPipe.reset();
    DestroyServices();
    return status;
}
