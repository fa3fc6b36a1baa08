/*
 * Runs one test in a fresh copy of this program and judges it by its exit status and its text. The
 * constructor forks and executes the copy with a filter; HasEnded reaps it without waiting, and
 * Passed and the destructor build on that. An m_status of -1 means that no end has been recorded
 * yet.
 */
#include "support/TestChild.h"

#include "support/Processes.h"
#include "support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::string ThisProgram()
{
    char path[4096];
    // readlink adds no terminating null, so the length it returns sets the end of the text.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}
} // namespace

TestChild::TestChild(const std::string& testName, const std::vector<std::string>& env, uid_t user)
{
    char pattern[] = "/tmp/zendrel-child-XXXXXX";
    const int out = mkstemp(pattern);
    if (out < 0) {
        ADD_FAILURE() << "cannot make the child's output file";
        return;
    }
    m_outputPath = pattern;

    std::vector<std::string> args = {ThisProgram(), "--gtest_filter=" + testName};
    // The child keeps the locale it is given (support/TestLanguage.h).
    std::vector<std::string> childEnv = {"ZENDREL_TEST_CHILD=1"};
    // The caller's entries come after the marker, so they win where both name one variable.
    childEnv.insert(childEnv.end(), env.begin(), env.end());
    std::vector<std::string> environment = ChangedEnvironment(childEnv);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    // The group is looked up and the texts are built before the fork: in a child forked from a
    // threaded process, allocating or reading the user database could hang on a lock held by
    // another thread.
    gid_t group = 0;
    if (user != kSameUser) {
        const passwd* entry = getpwuid(user);
        group = entry ? entry->pw_gid : static_cast<gid_t>(user);
    }

    m_pid = fork();
    if (m_pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        // The user is changed last, because without root the process could no longer change its
        // groups.
        if (user != kSameUser && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0))
            _exit(126);
        // A folder every user may enter, to come back to after the test.
        if (chdir("/") != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which
        // would otherwise run or be written twice.
        _exit(127);
    }
    close(out);
    if (m_pid < 0)
        ADD_FAILURE() << "cannot start " << testName << " in a child";
}

TestChild::~TestChild()
{
    if (m_pid > 0 && !HasEnded()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_outputPath.empty())
        unlink(m_outputPath.c_str());
}

bool TestChild::HasEnded()
{
    if (m_pid <= 0)
        return true;
    // The child can be reaped only once, so later calls answer from the stored status.
    if (m_status != -1)
        return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    m_status = status;
    return true;
}

bool TestChild::Passed(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasEnded()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            // Storing the status here makes HasEnded true, so the destructor does not signal the
            // pid again.
            waitpid(m_pid, &m_status, 0);
            ADD_FAILURE() << "the child did not end in time";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A filter that matches no test passes as well; the one test must have run.
    return m_pid > 0 && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0 &&
           Output().find("[  PASSED  ] 1 test.") != std::string::npos;
}

std::string TestChild::Output() const
{
    return m_outputPath.empty() ? std::string() : ReadFile(m_outputPath);
}

int RunAsOrdinaryUser(const std::function<bool()>& check)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        // Only the truth value comes back: what check changes in memory, failed assertions
        // included, stays in the child.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

std::string DisplayKeyForAnyUser(const std::string& folder)
{
    const char* key = std::getenv("XAUTHORITY");
    if (!key || !*key)
        return std::string();
    const std::string copy = folder + "/Xauthority";
    WriteFile(copy, ReadFile(key));
    // Another user needs both: read permission on the copy and search permission on the folder
    // that holds it.
    chmod(copy.c_str(), 0644);
    chmod(folder.c_str(), 0755);
    return "XAUTHORITY=" + copy;
}
