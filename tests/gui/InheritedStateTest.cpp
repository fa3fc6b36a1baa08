#include "app/InheritedState.h"
#include "support/TestFiles.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
const int kSignals[] = {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ};

// The dispositions and the mask of this process as they were, put back at
// the end.
class InheritedStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int signal : kSignals)
            sigaction(signal, nullptr, &m_actions[signal]);
        pthread_sigmask(SIG_SETMASK, nullptr, &m_mask);
    }
    void TearDown() override
    {
        for (int signal : kSignals)
            sigaction(signal, &m_actions[signal], nullptr);
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }

    static void SetAction(int signal, void (*handler)(int))
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigaction(signal, &action, nullptr);
    }
    static void (*Action(int signal))(int)
    {
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    }

private:
    struct sigaction m_actions[NSIG] = {};
    sigset_t m_mask;
};
} // namespace

// As a starter that ignores SIGCHLD and the closing signals, and blocks
// them all, would leave the program.
TEST_F(InheritedStateTest, SignalsTakeTheActionsTheProgramNeeds)
{
    sigset_t all;
    sigemptyset(&all);
    for (int signal : kSignals) {
        SetAction(signal, SIG_IGN);
        sigaddset(&all, signal);
    }
    SetAction(SIGPIPE, SIG_DFL);
    SetAction(SIGXFSZ, SIG_DFL);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    ResetInheritedSignals();

    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        EXPECT_EQ(Action(signal), SIG_DFL) << strsignal(signal);
    for (int signal : {SIGPIPE, SIGXFSZ})
        EXPECT_EQ(Action(signal), SIG_IGN) << strsignal(signal);
    sigset_t blocked;
    pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    for (int signal : kSignals)
        EXPECT_FALSE(sigismember(&blocked, signal)) << strsignal(signal) << " is still blocked";

    // What ignoring SIGCHLD breaks: learning how a child ended.
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
    int status = -1;
    EXPECT_EQ(waitpid(pid, &status, 0), pid) << strerror(errno);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Standard descriptors that are closed are taken by /dev/null, so that the
// next file opened does not become standard error. Checked in a child,
// whose descriptors can be closed.
TEST_F(InheritedStateTest, ClosedStandardDescriptorsAreOpenedOnDevNull)
{
    const struct
    {
        const char* name;
        std::vector<int> closed;
    } cases[] = {{"standard error", {2}}, {"all three", {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const pid_t pid = fork();
        if (pid == 0) {
            for (int fd : c.closed)
                close(fd);
            OpenClosedStandardDescriptors();
            // Exit codes: 10 + fd when a closed one is not /dev/null, 20
            // when a new file takes a standard descriptor.
            for (int fd : c.closed) {
                char target[64] = {};
                if (readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1) < 0 ||
                    std::string(target) != "/dev/null")
                    _exit(10 + fd);
            }
            const int file = open((dir / "file").c_str(), O_CREAT | O_WRONLY, 0600);
            _exit(file > 2 ? 0 : 20);
        }
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
