#include "app/InheritedState.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

void OpenClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor, which is this one: those below it are
        // open by now. It stays open for the program's life.
        [[maybe_unused]] const int null = open("/dev/null", O_RDWR);
    }
}

void ResetInheritedSignals()
{
    // With SIGCHLD ignored the kernel reaps the tools itself, and the runner
    // could not learn that they ended. The closing signals are caught once
    // the window is up; until then they end the program as usual.
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    // A reader of standard error that went away, or a file the rows go to
    // that reached the limit on file sizes, must not end the program: the
    // write fails instead, and the program says so. The tools get the
    // default of both back.
    for (int signal : {SIGPIPE, SIGXFSZ})
        std::signal(signal, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ})
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}
