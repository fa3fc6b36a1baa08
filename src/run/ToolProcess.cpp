#include "run/ToolProcess.h"

#include "base/FileNameBytes.h"
#include "base/OutOfDescriptors.h"
#include "run/FdWatch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/timer.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

// How long output from something the tool left behind is still read after
// the tool itself has exited.
const int kPipeGraceMs = 250;
// How long a stopped tool, or what a finished one left behind, has to end
// after SIGTERM before it is killed.
const int kStopGraceMs = 500;
// How often the tool's exit is polled where the system cannot report it.
const int kExitPollMs = 10;
// How much is read from one channel at one wake-up. With more waiting, the
// channel is looked at again a moment later: a tool that prints without end
// must not keep the window from drawing and taking input.
const size_t kReadBudget = 1024 * 1024;
const int kReadPauseMs = 2;
// Where the loop allows it, a read that found little lets the channel rest
// a moment: a tool that prints a little at a time (a progress line, a
// counter) is then read in batches instead of waking the window for every
// few bytes, on the processors the tools need, and a short tool's channel is
// mostly read once it has exited. Its rows are shown only every so often
// anyway; its exit is noticed at once and its channels are read to their end
// then. The first rest is short, so that a tool that prints a line and then
// a great deal waits little on its full channel; a channel found at least
// half full after a rest is read as it comes from then on. In a run of short
// tools, a tool's channels are first watched after the same short while:
// most have ended by then, and are read once, with no watch made for them.
const size_t kSmallRead = 4096;
const int kFirstRestMs = 10;
const int kRestMs = 100;
// What something the tool left behind prints while its channel rests is
// read when the rest ends: within the grace.
static_assert(kFirstRestMs <= kRestMs && kRestMs < kPipeGraceMs);
static_assert(ToolProcess::kShortToolMs <= kRestMs);

// A process descriptor that becomes readable when the process exits, or -1
// where the system has none. The system makes it close-on-exec.
int OpenProcessDescriptor(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// The environment the tools get: a copy of the program's own, taken when a
// start is made, since another thread may change it while that start is
// launched. The program's environment changes seldom, and the strings it
// holds never change in place: while its list points at the same strings,
// the copy taken last serves.
class Environment
{
public:
    static std::shared_ptr<const Environment> Now()
    {
        static std::mutex mutex;
        static std::shared_ptr<const Environment> last;
        const std::lock_guard<std::mutex> lock(mutex);
        if (!last || !last->Matches())
            last = std::make_shared<const Environment>();
        return last;
    }

    Environment()
    {
        for (char** var = environ; *var; ++var) {
            m_seen.push_back(*var);
            m_vars.emplace_back(*var);
        }
        for (std::string& var : m_vars)
            m_list.push_back(var.data());
        m_list.push_back(nullptr);
    }

    char* const* List() const { return m_list.data(); }

private:
    bool Matches() const
    {
        size_t i = 0;
        for (char** var = environ; *var; ++var, ++i)
            if (i == m_seen.size() || m_seen[i] != *var)
                return false;
        return i == m_seen.size();
    }

    std::vector<const char*> m_seen; // the program's own strings, as pointed at then
    std::vector<std::string> m_vars;
    std::vector<char*> m_list;
};

// A timer made the first time it is started: most tools never need most of
// their timers, and a timer costs its making.
class LazyTimer
{
public:
    // Calls onTime after ms, once, or every ms when repeating; a timer that
    // runs is started anew.
    void Start(int ms, std::function<void()> onTime, bool repeat = false)
    {
        if (!m_timer) {
            m_timer = std::make_unique<wxTimer>();
            m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_onTime(); });
        }
        m_onTime = std::move(onTime);
        m_timer->Start(ms, repeat ? wxTIMER_CONTINUOUS : wxTIMER_ONE_SHOT);
    }
    void Stop()
    {
        if (m_timer)
            m_timer->Stop();
    }
    bool IsRunning() const { return m_timer && m_timer->IsRunning(); }

private:
    std::unique_ptr<wxTimer> m_timer;
    std::function<void()> m_onTime;
};

void Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Starts args[0] with the given standard input, output and error, in the
// process group `group` (0: a group of its own); an errno value, or 0 and
// pid set.
int Spawn(std::vector<std::string>& args, char* const* envp, int in, int out, int err, pid_t group, pid_t& pid)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // Nothing else of this program's: the toolkit leaves some of its own
    // descriptors open on exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Signals as a fresh program expects them.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, group);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// The groups of finished tools, which may still hold something the tool
// left behind. Each has had SIGTERM and gets SIGKILL after a grace; its
// leader is reaped only then, so that the group's id cannot pass to another
// process while it may still be signalled.
class LeftoverGroups
{
public:
    // Made with the first finished tool; lives to the end of the program.
    static LeftoverGroups& Get()
    {
        if (!s_groups)
            s_groups = new LeftoverGroups;
        return *s_groups;
    }
    static LeftoverGroups* IfAny() { return s_groups; }

    void Add(pid_t leader)
    {
        killpg(leader, SIGTERM);
        m_groups.push_back({leader, Clock::now() + std::chrono::milliseconds(kStopGraceMs)});
        if (!m_timer.IsRunning())
            m_timer.StartOnce(kStopGraceMs);
    }

    void EndAll()
    {
        m_timer.Stop();
        for (const Group& group : m_groups)
            Kill(group.leader);
        m_groups.clear();
    }

private:
    struct Group
    {
        pid_t leader;
        Clock::time_point killAt;
    };

    LeftoverGroups()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndDue(); });
    }

    void EndDue()
    {
        const auto now = Clock::now();
        while (!m_groups.empty() && m_groups.front().killAt <= now) {
            Kill(m_groups.front().leader);
            m_groups.pop_front();
        }
        if (m_groups.empty())
            return;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_groups.front().killAt - now);
        m_timer.StartOnce(std::max(1, static_cast<int>(wait.count()) + 1));
    }

    static void Kill(pid_t leader)
    {
        killpg(leader, SIGKILL);
        Reap(leader);
    }

    static inline LeftoverGroups* s_groups = nullptr;
    std::deque<Group> m_groups;
    wxTimer m_timer;
};

} // namespace

struct ToolStart::Data
{
    std::vector<std::string> args;       // as the system takes them
    std::vector<std::string> feederArgs; // none without a feeder
    std::shared_ptr<const Environment> env;
    // The tool's standard input, output and error; -1 once closed or handed
    // over.
    std::array<int, 2> in{{-1, -1}}, out{{-1, -1}}, err{{-1, -1}};
    std::array<int, 2> link{{-1, -1}}; // from the feeder to the tool
    int output = -1;                   // the file given as standard output instead of out
    bool tried = false;
    bool outOfDescriptors = false;
    int error = 0;  // why it could not be launched
    pid_t pid = -1; // launched and not taken over yet
    pid_t feederPid = -1;
    bool feederFailed = false; // error is the feeder's

    void Close(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    void CloseAll()
    {
        for (std::array<int, 2>* pipe : {&in, &out, &err, &link})
            for (int& fd : *pipe)
                Close(fd);
    }
};

ToolStart::ToolStart(const wxArrayString& args, int standardOutput, const wxArrayString& feeder)
    : m_data(std::make_unique<Data>())
{
    for (const wxString& arg : args)
        m_data->args.push_back(FileNameBytes(arg));
    for (const wxString& arg : feeder)
        m_data->feederArgs.push_back(FileNameBytes(arg));
    m_data->env = Environment::Now();
    Data& d = *m_data;
    d.output = standardOutput;
    if (pipe2(d.in.data(), O_CLOEXEC) != 0 || (d.output < 0 && pipe2(d.out.data(), O_CLOEXEC) != 0) ||
        pipe2(d.err.data(), O_CLOEXEC) != 0 || (!d.feederArgs.empty() && pipe2(d.link.data(), O_CLOEXEC) != 0)) {
        d.error = errno;
        d.outOfDescriptors = IsOutOfDescriptors(d.error);
        d.CloseAll();
    }
}

ToolStart::~ToolStart()
{
    m_data->CloseAll();
    if (m_data->pid > 0) {
        killpg(m_data->pid, SIGKILL);
        Reap(m_data->pid);
        if (m_data->feederPid > 0)
            Reap(m_data->feederPid);
    }
}

bool ToolStart::Tried() const
{
    return m_data->tried;
}

bool ToolStart::OutOfDescriptors() const
{
    return m_data->outOfDescriptors;
}

bool ToolStart::Launch()
{
    Data& d = *m_data;
    if (d.tried)
        return d.pid > 0;
    d.tried = true;
    if (d.args.empty() || d.err[1] < 0) {
        if (d.args.empty())
            d.error = ENOENT;
        d.CloseAll();
        return false;
    }
    char* const* envp = d.env->List();
    const bool fed = !d.feederArgs.empty();

    // The tool leads its own process group, so that stopping it ends
    // whatever it started; its feeder joins that group.
    const int spawned =
        Spawn(d.args, envp, fed ? d.link[0] : d.in[0], d.output >= 0 ? d.output : d.out[1], d.err[1], 0, d.pid);
    if (spawned == 0 && fed) {
        if (const int feederSpawned = Spawn(d.feederArgs, envp, d.in[0], d.link[1], d.err[1], d.pid, d.feederPid);
            feederSpawned != 0) {
            // The tool would read an empty input and fail for it.
            killpg(d.pid, SIGKILL);
            Reap(d.pid);
            d.pid = -1;
            d.feederPid = -1;
            d.feederFailed = true;
            d.error = feederSpawned;
        }
    } else if (spawned != 0) {
        d.pid = -1;
        d.error = spawned;
    }
    // The tool's standard input is a pipe that receives nothing: it reads an
    // empty input at once instead of waiting. Of the link between feeder and
    // tool, this side keeps a reading end until the tool has ended, so that
    // a feeder cannot fail for a closed pipe before the tool's end is seen.
    for (int* fd : {&d.in[0], &d.in[1], &d.out[1], &d.err[1], &d.link[1]})
        d.Close(*fd);
    if (d.pid <= 0) {
        d.CloseAll();
        return false;
    }
    return true;
}

class ToolProcess::Impl
{
public:
    ~Impl()
    {
        if (m_pid <= 0 || m_finished)
            return;
        // Nobody waits for this tool any more: end its group and reap it.
        StopTimers();
        CloseAll();
        if (!m_reaped) {
            killpg(m_pid, SIGKILL);
            Reap(m_pid);
        }
        if (m_feederPid > 0 && !m_feederEnded)
            Reap(m_feederPid);
    }

    void Start(ToolStart& start, ToolChannel keep, FinishedFn onFinished)
    {
        m_onFinished = std::move(onFinished);
        m_keep = keep;
        ToolStart::Data& launched = *start.m_data;
        if (!start.Launch()) {
            m_outcome.startError = launched.error;
            m_outcome.feederNotStarted = launched.feederFailed;
            Finish();
            return;
        }
        // Taken over: the start no longer ends the tool or closes its
        // channels.
        m_pid = launched.pid;
        launched.pid = -1;
        m_feederPid = launched.feederPid;
        launched.feederPid = -1;
        m_linkReader = launched.link[0];
        launched.link[0] = -1;
        m_outcome.fed = m_feederPid > 0;
        m_pipes = {launched.out[0], launched.err[0]};
        launched.out[0] = launched.err[0] = -1;
        m_outcome.started = true;
        const bool watchLater = m_watchLater && FdWatch::CanPause();
        for (int i = 0; i < 2; ++i) {
            // Standard output is no channel when it is the output file.
            if (m_pipes[i] < 0)
                continue;
            // This side's reading end, made by this program with no other
            // flag.
            fcntl(m_pipes[i], F_SETFL, O_NONBLOCK);
            const int holds = fcntl(m_pipes[i], F_GETPIPE_SZ);
            if (holds > 0)
                m_channelBytes[i] = static_cast<size_t>(holds);
            if (watchLater)
                m_paused[i] = true;
            else
                Watch(i);
        }
        if (watchLater)
            m_watchTimer.Start(kShortToolMs, [this] {
                for (int i = 0; i < 2; ++i)
                    Resume(i);
            });
        m_pidfd = OpenProcessDescriptor(m_pid);
        if (m_pidfd >= 0) {
            m_exitWatch = std::make_unique<FdWatch>(m_pidfd, [this] { CheckExit(); });
        } else {
            m_exitPoll.Start(
                kExitPollMs, [this] { CheckExit(); }, true);
        }
    }

    void Stop()
    {
        if (m_finished || m_stopping || m_pid <= 0)
            return;
        m_stopping = true;
        if (m_exited) {
            // Only what the tool left behind is still running.
            KillGroup();
            Finish();
            return;
        }
        killpg(m_pid, SIGTERM);
        m_killTimer.Start(kStopGraceMs, [this] {
            if (!m_reaped)
                killpg(m_pid, SIGKILL);
        });
    }

    int ExitDescriptor() const { return m_finished || m_exited ? -1 : m_pidfd; }

    int HandOverExitNotice()
    {
        if (!m_exitWatch || !m_exitWatch->IsWatching() || m_noticeWatch || !FdWatch::CanPause())
            return -1;
        int notice[2];
        if (pipe2(notice, O_CLOEXEC | O_NONBLOCK) != 0)
            return -1;
        m_exitWatch->Cancel();
        m_noticeWatch = std::make_unique<FdWatch>(notice[0], [this] { NoticeCame(); });
        return notice[1];
    }

    bool m_finished = false;
    bool m_watchLater = false;
    ToolOutcome m_outcome;
    ToolLines m_lines;
    std::string m_other; // of the channel not kept, up to kMaxOtherBytes

private:
    bool Keeps(int pipe) const { return (pipe == 0) == (m_keep == ToolChannel::StandardOutput); }

    void Watch(int pipe)
    {
        m_watches[pipe] = std::make_unique<FdWatch>(m_pipes[pipe], [this, pipe] { Drain(pipe); });
    }

    void Keep(int pipe, const char* data, size_t size)
    {
        if (!Keeps(pipe)) {
            m_other.append(data, std::min(size, kMaxOtherBytes - m_other.size()));
            return;
        }
        const size_t room = kMaxOutputBytes - std::min(m_outcome.outputBytes, kMaxOutputBytes);
        const size_t kept = std::min(size, room);
        m_lines.Add(data, kept);
        m_outcome.outputBytes += kept;
        if (size > room)
            m_outcome.outputCut = true;
    }

    void Drain(int pipe)
    {
        char buffer[64 * 1024];
        size_t budget = kReadBudget;
        // The first read after a rest tells whether the tool printed a lot
        // meanwhile.
        const bool afterRest = m_resumed[pipe];
        m_resumed[pipe] = false;
        for (;;) {
            const size_t got = kReadBudget - budget;
            if (budget == 0) {
                m_restless[pipe] = m_restless[pipe] || afterRest;
                if (FdWatch::CanPause())
                    Pause(pipe, kReadPauseMs);
                return;
            }
            const ssize_t n = read(m_pipes[pipe], buffer, std::min(sizeof buffer, budget));
            if (n > 0) {
                Keep(pipe, buffer, static_cast<size_t>(n));
                budget -= static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (afterRest && got >= m_channelBytes[pipe] / 2)
                    m_restless[pipe] = true;
                else if (got < kSmallRead && !m_restless[pipe] && !m_exited && FdWatch::CanPause())
                    Pause(pipe, m_rests[pipe]++ == 0 ? kFirstRestMs : kRestMs);
                return;
            }
            ClosePipe(pipe);
            if (m_exited && !Reading(0) && !Reading(1))
                Finish();
            return;
        }
    }

    // The channel is watched again after the given time.
    void Pause(int pipe, int ms)
    {
        m_watches[pipe]->Cancel();
        m_paused[pipe] = true;
        m_resumeTimers[pipe].Start(ms, [this, pipe] { Resume(pipe); });
    }

    void Resume(int pipe)
    {
        if (m_paused[pipe] && Reading(pipe)) {
            Watch(pipe);
            m_resumed[pipe] = true;
        }
        m_paused[pipe] = false;
    }

    bool Reading(int pipe) const { return m_pipes[pipe] >= 0; }

    void ClosePipe(int pipe)
    {
        if (m_pipes[pipe] >= 0) {
            if (m_watches[pipe] && m_watches[pipe]->IsWatching())
                m_watches[pipe]->Cancel(true);
            else
                close(m_pipes[pipe]);
        }
        m_pipes[pipe] = -1;
        m_paused[pipe] = false;
    }

    // The tool is looked at without being reaped, so that its process group
    // id cannot be taken by another process while it may still be signalled.
    void CheckExit()
    {
        if (!m_toolExited) {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
                if (errno == EINTR)
                    return;
                // The tool cannot be waited for: with SIGCHLD ignored the
                // system reaps it itself. It is gone, and how it ended is not
                // known; its group id may already belong to someone else.
                m_reaped = true;
                info.si_code = CLD_EXITED;
                info.si_status = 0;
            } else if (info.si_pid == 0) {
                return;
            }
            m_toolExited = true;
            CloseExitWatch();
            if (m_feederPid > 0) {
                m_outcome.feederOutlivedTool = FeederStillWrites();
                // Nothing reads what the feeder writes any more.
                CloseLinkReader();
            }
            if (info.si_code == CLD_EXITED)
                m_outcome.exitStatus = info.si_status;
            else
                m_outcome.signal = info.si_status;
        }
        // The run has ended when its feeder has ended too: one that reads
        // on, or is kept from dying of its closed pipe, is waited for (and
        // Stop ends it).
        if (!FeederEnded()) {
            WatchFeeder();
            return;
        }
        m_exited = true;
        m_exitPoll.Stop();
        // Whatever is still readable now belongs to the run.
        for (int i = 0; i < 2; ++i)
            if (Reading(i))
                Drain(i);
        if (m_finished)
            return;
        if (m_stopping || (!Reading(0) && !Reading(1))) {
            if (m_stopping)
                KillGroup();
            Finish();
            return;
        }
        m_graceTimer.Start(kPipeGraceMs, [this] { Finish(); });
    }

    // True once the feeder, if any, has ended: it is reaped then. It never
    // leads the group, so its id may go as soon as it has ended.
    bool FeederEnded()
    {
        if (m_feederPid <= 0 || m_feederEnded)
            return true;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(m_feederPid), &info, WEXITED | WNOHANG) != 0) {
            if (errno == EINTR)
                return false;
            // Reaped by the system; how it ended is not known.
            info.si_code = CLD_EXITED;
            info.si_status = 0;
        } else if (info.si_pid == 0) {
            return false;
        }
        m_feederEnded = true;
        CloseFeederWatch();
        if (info.si_code == CLD_EXITED)
            m_outcome.feederExitStatus = info.si_status;
        else
            m_outcome.feederSignal = info.si_status;
        return true;
    }

    void WatchFeeder()
    {
        // A feeder that outlives its tool is ended with the group, as what
        // a tool leaves behind is: one that waits on its input (a named
        // pipe) would otherwise hold the run forever.
        if (!m_feederTimer.IsRunning() && !m_feederKilled)
            m_feederTimer.Start(kPipeGraceMs, [this] { EndFeeder(); });
        if (m_feederWatch || m_exitPoll.IsRunning())
            return;
        m_feederPidfd = OpenProcessDescriptor(m_feederPid);
        if (m_feederPidfd >= 0) {
            m_feederWatch = std::make_unique<FdWatch>(m_feederPidfd, [this] { CheckExit(); });
        } else {
            m_exitPoll.Start(
                kExitPollMs, [this] { CheckExit(); }, true);
        }
    }

    // True while the feeder holds its output open: it had not ended, nor
    // given up its output, when the tool ended. Its pipe tells that at once,
    // where its exit may still be under way.
    bool FeederStillWrites() const
    {
        if (m_linkReader >= 0) {
            pollfd link{m_linkReader, POLLIN, 0};
            while (poll(&link, 1, 0) < 0 && errno == EINTR) {
            }
            return (link.revents & POLLHUP) == 0;
        }
        siginfo_t feeder{};
        return waitid(P_PID, static_cast<id_t>(m_feederPid), &feeder, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               feeder.si_pid == 0;
    }

    void EndFeeder()
    {
        if (m_feederEnded || m_reaped)
            return;
        if (!m_feederTermed) {
            m_feederTermed = true;
            killpg(m_pid, SIGTERM);
            m_feederTimer.Start(kStopGraceMs, [this] { EndFeeder(); });
            return;
        }
        m_feederKilled = true;
        killpg(m_pid, SIGKILL);
    }

    void CloseLinkReader()
    {
        if (m_linkReader >= 0)
            close(m_linkReader);
        m_linkReader = -1;
    }

    void CloseFeederWatch()
    {
        if (m_feederPidfd >= 0) {
            if (m_feederWatch && m_feederWatch->IsWatching())
                m_feederWatch->Cancel(true);
            else
                close(m_feederPidfd);
        }
        m_feederPidfd = -1;
    }

    void KillGroup()
    {
        if (m_reaped)
            return;
        killpg(m_pid, SIGKILL);
        m_groupKilled = true;
    }

    void StopTimers()
    {
        m_watchTimer.Stop();
        for (LazyTimer& timer : m_resumeTimers)
            timer.Stop();
        m_exitPoll.Stop();
        m_graceTimer.Stop();
        m_killTimer.Stop();
        m_feederTimer.Stop();
    }

    void CloseAll()
    {
        for (int i = 0; i < 2; ++i)
            ClosePipe(i);
        CloseExitWatch();
        CloseFeederWatch();
        CloseLinkReader();
    }

    // The other end was closed: the exit is watched here again, and seen at
    // once if it came.
    void NoticeCame()
    {
        m_noticeWatch->Cancel(true);
        if (m_pidfd < 0 || m_exited)
            return;
        // Mostly the exit has come: it is seen to now, without a watch and
        // another pass of the loop for it.
        CheckExit();
        if (!m_toolExited)
            m_exitWatch = std::make_unique<FdWatch>(m_pidfd, [this] { CheckExit(); });
    }

    void CloseExitWatch()
    {
        if (m_noticeWatch && m_noticeWatch->IsWatching())
            m_noticeWatch->Cancel(true);
        if (m_pidfd >= 0) {
            if (m_exitWatch && m_exitWatch->IsWatching())
                m_exitWatch->Cancel(true);
            else
                close(m_pidfd);
        }
        m_pidfd = -1;
    }

    void Finish()
    {
        if (m_finished)
            return;
        StopTimers();
        CloseAll();
        if (m_pid > 0 && !m_reaped) {
            // What the tool left in its group is ended too.
            if (m_groupKilled)
                Reap(m_pid);
            else
                LeftoverGroups::Get().Add(m_pid);
            m_reaped = true;
        }
        m_outcome.rowsCut = m_lines.Finish();
        m_finished = true;
        if (m_onFinished)
            m_onFinished();
    }

    FinishedFn m_onFinished;
    ToolChannel m_keep = ToolChannel::StandardError;
    pid_t m_pid = -1;
    int m_pidfd = -1;
    std::array<int, 2> m_pipes{{-1, -1}};
    std::array<std::unique_ptr<FdWatch>, 2> m_watches;
    std::array<bool, 2> m_paused{{false, false}};
    std::array<size_t, 2> m_channelBytes{{64 * 1024, 64 * 1024}}; // what each channel holds
    std::array<int, 2> m_rests{{0, 0}};                           // how often each has rested
    std::array<bool, 2> m_resumed{{false, false}};                // watched again after a rest
    std::array<bool, 2> m_restless{{false, false}};               // read as it comes, never resting
    std::unique_ptr<FdWatch> m_exitWatch;
    std::unique_ptr<FdWatch> m_noticeWatch; // of the exit, from another thread
    std::array<LazyTimer, 2> m_resumeTimers;
    LazyTimer m_watchTimer; // the channels are first watched
    LazyTimer m_exitPoll, m_graceTimer, m_killTimer;
    pid_t m_feederPid = -1;
    int m_feederPidfd = -1;
    std::unique_ptr<FdWatch> m_feederWatch;
    bool m_feederEnded = false;
    int m_linkReader = -1;   // this side's reading end of the feeder's pipe
    LazyTimer m_feederTimer; // ends a feeder that outlives its tool
    bool m_feederTermed = false;
    bool m_feederKilled = false;
    bool m_toolExited = false; // the tool itself; m_exited once its feeder has ended too
    bool m_exited = false;
    bool m_stopping = false;
    bool m_groupKilled = false; // SIGKILL went to the group after the tool exited
    bool m_reaped = false;      // the tool is reaped, or cannot be waited for
};

ToolProcess::ToolProcess() : m_impl(std::make_unique<Impl>()) {}

ToolProcess::~ToolProcess() = default;

void ToolProcess::Start(const wxArrayString& args, ToolChannel keep, FinishedFn onFinished)
{
    ToolStart start(args);
    m_impl->Start(start, keep, std::move(onFinished));
}

void ToolProcess::Start(ToolStart& start, ToolChannel keep, FinishedFn onFinished)
{
    m_impl->Start(start, keep, std::move(onFinished));
}

int ToolProcess::ExitDescriptor() const
{
    return m_impl->ExitDescriptor();
}

int ToolProcess::HandOverExitNotice()
{
    return m_impl->HandOverExitNotice();
}

void ToolProcess::Stop()
{
    m_impl->Stop();
}

bool ToolProcess::IsFinished() const
{
    return m_impl->m_finished;
}

const ToolOutcome& ToolProcess::Outcome() const
{
    return m_impl->m_outcome;
}

const std::string& ToolProcess::OtherChannel() const
{
    return m_impl->m_other;
}

void ToolProcess::RowsFollow(wxArrayString& rows)
{
    m_impl->m_lines.Follow(rows);
}

void ToolProcess::TakeRows(wxArrayString& rows)
{
    m_impl->m_lines.TakeRows(rows);
}

void ToolProcess::WatchChannelsLater()
{
    m_impl->m_watchLater = true;
}

void ToolProcess::WatchRows(std::function<void(const wxString& row)> watch)
{
    m_impl->m_lines.Watch(std::move(watch));
}

void ToolProcess::EndLeftovers()
{
    if (LeftoverGroups* groups = LeftoverGroups::IfAny())
        groups->EndAll();
}
