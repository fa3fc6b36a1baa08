/*
 * Looks at processes through /proc and prepares the environment, argument arrays and descriptor
 * limits that tests start them with. The /proc readers give a single snapshot, so a caller
 * expecting a change repeats them through WaitFor.
 */
#include "support/Processes.h"

#include "support/TestFiles.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

extern char** environ;

bool WaitFor(const std::function<bool()>& pred, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of 0.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool ProcessGone(long pid)
{
    // The name may itself hold spaces or parentheses, so the fields are read from behind the last
    // ")". From "812 (sh) Z 1" come state Z and parent 1.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // pid (comm) state ppid ...
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    return state == 'Z' && parent != getpid();
}

uint64_t SignalMask(long pid, const std::string& name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = name + ":";
    // A line "SigCgt:" with 0000000000004002 gives 0x4002, bits 1 and 14: signals 2 and 15.
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stoull(line.substr(prefix.size()), nullptr, 16);
    return 0;
}

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.push_back(*entry);
    for (const std::string& change : changes) {
        // The "=" belongs to the prefix so that a change to TERM leaves TERMINFO alone. Entries
        // added by earlier changes are dropped too, so the last change to a name wins.
        const std::string prefix = change.substr(0, change.find('=')) + "=";
        for (auto it = env.begin(); it != env.end();)
            it = it->compare(0, prefix.size(), prefix) == 0 ? env.erase(it) : std::next(it);
        if (change.find('=') != std::string::npos)
            env.push_back(change);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    // The pointers hold only while the texts live unchanged.
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<long> LoggedPids(const std::string& log)
{
    std::vector<long> pids;
    std::istringstream in(ReadFile(log));
    for (long pid; in >> pid;)
        pids.push_back(pid);
    return pids;
}

OpenFileLimit::OpenFileLimit(rlim_t limit)
{
    rlimit current = {};
    if (getrlimit(RLIMIT_NOFILE, &current) != 0)
        return;
    m_old = current.rlim_cur;
    // Only the soft limit changes; the hard one stays, so Restore may raise it again.
    current.rlim_cur = limit;
    m_set = setrlimit(RLIMIT_NOFILE, &current) == 0;
}

void OpenFileLimit::Restore()
{
    if (!m_set)
        return;
    rlimit current = {};
    getrlimit(RLIMIT_NOFILE, &current);
    current.rlim_cur = m_old;
    setrlimit(RLIMIT_NOFILE, &current);
    m_set = false;
}

unsigned long LimitLeavingUnused(int unused)
{
    int seen = 0;
    for (int fd = 0;; ++fd) {
        // EBADF marks a free number. With 0, 1, 2 and 4 open and unused 2, the loop counts 3 and 5
        // and returns 6.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (seen == unused)
            return static_cast<unsigned long>(fd);
        ++seen;
    }
}
