#include "run/ToolProcess.h"

#ifdef __UNIX__
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/app.h>
#include <wx/apptrait.h>

extern char** environ;

namespace
{
// Reads one pipe as the event loop reports data on it.
class PipeReader : public wxEventLoopSourceHandler
{
public:
    PipeReader(int fd, bool keep, std::string& sink, int& openPipes, wxEventLoopBase& loop)
        : m_fd(fd), m_keep(keep), m_sink(sink), m_openPipes(openPipes)
    {
        m_source.reset(loop.AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    }
    ~PipeReader() override
    {
        m_source.reset();
        if (m_fd >= 0)
            close(m_fd);
    }

    void OnReadWaiting() override { Drain(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { Drain(); }

private:
    void Drain()
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                if (m_keep)
                    m_sink.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            Finish();
            return;
        }
    }

    void Finish()
    {
        if (m_fd < 0)
            return;
        m_source.reset();
        close(m_fd);
        m_fd = -1;
        --m_openPipes;
    }

    int m_fd;
    bool m_keep;
    std::string& m_sink;
    int& m_openPipes;
    std::unique_ptr<wxEventLoopSource> m_source;
};
} // namespace

bool RunToolProcess(const wxArrayString& args, const wxString&, bool keepStandardOutput, std::string& kept)
{
    kept.clear();
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return false;
    }

    std::vector<wxCharBuffer> native;
    std::vector<char*> argv;
    for (const wxString& arg : args)
        native.push_back(arg.fn_str());
    for (wxCharBuffer& arg : native)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The tool's standard input is a pipe that receives nothing: it reads
    // an empty input at once instead of waiting.
    for (int fd : {in[0], in[1], out[1], err[1]})
        close(fd);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return false;
    }

    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
    {
        // Window events keep being handled while the tool runs. The loop
        // dispatches until both pipes are closed rather than being told to
        // exit, so a modal dialog opened meanwhile is never ended by it.
        std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
        wxEventLoopActivator activate(loop.get());
        int openPipes = 2;
        PipeReader outReader(out[0], keepStandardOutput, kept, openPipes, *loop);
        PipeReader errReader(err[0], !keepStandardOutput, kept, openPipes, *loop);
        while (openPipes > 0)
            loop->Dispatch();
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}
#else
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

bool RunToolProcess(const wxArrayString&, const wxString& command, bool keepStandardOutput, std::string& bytes)
{
    bytes.clear();
    wxProcess process(wxPROCESS_REDIRECT);
    if (wxExecute(command, wxEXEC_SYNC | wxEXEC_NODISABLE, &process) == -1)
        return false;
    wxInputStream* in = keepStandardOutput ? process.GetInputStream() : process.GetErrorStream();
    char buffer[64 * 1024];
    while (in && !in->Eof()) {
        in->Read(buffer, sizeof buffer);
        if (in->LastRead() == 0)
            break;
        bytes.append(buffer, in->LastRead());
    }
    return true;
}
#endif
