/*
 * Starts a program with posix_spawn and follows it until it is reaped. By default its output goes
 * to a temporary file, which needs no reader, so the program cannot stall on a full pipe. EndBy
 * and the destructor share m_pid and m_reaped: once the program is reaped its pid may belong to
 * another process, so neither signals it again.
 */
#include "support/ProgramProcess.h"

#include "support/Processes.h"
#include "support/TestFiles.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ProgramProcess::ProgramProcess(const Start& start)
{
    char pattern[] = "/tmp/zendrel-output-XXXXXX";
    // Close-on-exec keeps this descriptor itself out of the program; the copies that dup2 makes as
    // 1 and 2 do not inherit the flag.
    const int out = mkostemp(pattern, O_CLOEXEC);
    if (out < 0) {
        ADD_FAILURE() << "cannot make the program's output file";
        return;
    }
    m_outputPath = pattern;

    std::vector<std::string> args = start.argv;
    std::vector<std::string> environment = ChangedEnvironment(start.env);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    // The child carries these actions out in the order they are added.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, start.standardOutput == kOutputFile ? out : start.standardOutput, 1);
    if (start.standardError == kClosed)
        posix_spawn_file_actions_addclose(&actions, 2);
    else
        posix_spawn_file_actions_adddup2(&actions, start.standardError == kOutputFile ? out : start.standardError, 2);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The program starts with exactly these signals blocked, instead of inheriting this process's
    // mask. The mask counts only because POSIX_SPAWN_SETSIGMASK is set below.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : start.blocked)
        sigaddset(&blocked, signal);
    posix_spawnattr_setsigmask(&attr, &blocked);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

    // argv[0] is taken as a path, with no search through PATH. The error is the return value, not
    // errno, and m_pid is put back to -1 since a failed spawn leaves it unspecified.
    const int failed = posix_spawn(&m_pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    if (failed != 0) {
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(failed);
    }
}

ProgramProcess::~ProgramProcess()
{
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_outputPath.empty())
        unlink(m_outputPath.c_str());
}

bool ProgramProcess::WaitUntilCatching(int signal, int timeoutMs)
{
    return m_pid > 0 && WaitFor([&] { return Catches(m_pid, signal); }, timeoutMs);
}

std::optional<int> ProgramProcess::EndBy(int signal, int timeoutMs)
{
    if (m_pid <= 0 || m_reaped)
        return std::nullopt;
    kill(m_pid, signal);
    int status = 0;
    // With WNOHANG waitpid gives 0 while the program still runs, so the wait goes on until the pid
    // itself comes back.
    if (WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeoutMs)) {
        m_reaped = true;
        return status;
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_reaped = true;
    return std::nullopt;
}

std::string ProgramProcess::Output() const
{
    return m_outputPath.empty() ? std::string() : ReadFile(m_outputPath);
}

bool EndedBy(const std::optional<int>& status, int signal)
{
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

std::string DescribeEnd(const std::optional<int>& status)
{
    if (!status)
        return "did not end";
    if (WIFSIGNALED(*status))
        return "ended by signal " + std::to_string(WTERMSIG(*status)) + " (" + strsignal(WTERMSIG(*status)) + ")";
    if (WIFEXITED(*status))
        return "exited with " + std::to_string(WEXITSTATUS(*status));
    return "wait status " + std::to_string(*status);
}
