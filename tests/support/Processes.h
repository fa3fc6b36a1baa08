#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

// True once pred holds, looked at every few milliseconds for at most
// timeoutMs; no event loop runs meanwhile.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs);

// True when the process is gone: never there, ended and reaped, or a
// zombie that another parent (not this process) is about to reap. A zombie
// of this process still counts as there: it has not been reaped.
bool ProcessGone(long pid);

// An open-file limit under which this process has exactly `unused`
// descriptor numbers left: the system hands out only numbers below it.
unsigned long LimitLeavingUnused(int unused);

// Sets this process's open-file limit for as long as it lives, or until
// Restore: a test that stops on a failed assertion gives it back too.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(rlim_t limit);
    ~OpenFileLimit() { Restore(); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    // Whether the limit was set.
    bool Set() const { return m_set; }
    void Restore();

private:
    rlim_t m_old = 0;
    bool m_set = false;
};

// The pids a stand-in tool logged to a file, one per line.
std::vector<long> LoggedPids(const std::string& log);

// The signals of one line of /proc/<pid>/status ("SigIgn", "SigBlk",
// "SigCgt"), as a mask with bit n-1 for signal n; 0 when unreadable.
uint64_t SignalMask(long pid, const std::string& line);
inline bool HasSignal(uint64_t mask, int signal)
{
    return (mask >> (signal - 1)) & 1;
}
// True once the process has a handler of its own for the signal.
inline bool Catches(long pid, int signal)
{
    return HasSignal(SignalMask(pid, "SigCgt"), signal);
}

// This process's environment with changes: "NAME=value" sets a variable,
// "NAME" alone removes it.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);
// The texts as an argv or envp for exec: pointers into them, then nullptr.
std::vector<char*> Pointers(std::vector<std::string>& texts);
