#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started as a user's shell would start it, in a working folder
// of its own, for tests that look at it from outside: its signals in /proc,
// its windows on the display, how it ends. It is killed at the end if it
// still runs.
class ProgramProcess
{
public:
    struct Start
    {
        std::vector<std::string> argv; // the program and its arguments
        std::string folder;            // its working folder
        std::vector<std::string> env;  // "NAME=value" sets, "NAME" removes
        // Standard error: kOutputFile (with standard output, read by
        // Output()), kClosed, or a descriptor of this process to give it.
        int standardError = kOutputFile;
        // Standard output: kOutputFile, or a descriptor of this process.
        int standardOutput = kOutputFile;
        std::vector<int> blocked; // signals blocked as it starts
    };
    static constexpr int kOutputFile = -1;
    static constexpr int kClosed = -2;

    explicit ProgramProcess(const Start& start);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // Waits at most timeoutMs until the program has a handler of its own
    // for the signal: the Zendrel window is up by then.
    bool WaitUntilCatching(int signal, int timeoutMs = 10000);
    // Sends the signal and waits at most timeoutMs for the end. Gives the
    // wait status, or nothing when the program did not end; it is killed
    // then.
    std::optional<int> EndBy(int signal, int timeoutMs = 5000);
    // What it wrote to standard output (and error, when not given).
    std::string Output() const;

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    std::string m_outputPath;
};

// True when a wait status from EndBy tells of an end by the signal.
bool EndedBy(const std::optional<int>& status, int signal);
// "ended by signal 15 (Terminated)", "exited with 1", "did not end": for
// test messages.
std::string DescribeEnd(const std::optional<int>& status);
