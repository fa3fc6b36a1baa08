/*
 * A background thread sleeps in poll on copies of the tools' exit descriptors and on a wake pipe.
 * When a descriptor reports an exit, its watch is dropped, the armed ToolStart is launched, and
 * the watch's notice is closed, which tells the event loop's side that it may act. The mutex
 * guards the state both threads use, but is released during the launch itself. A start passed to
 * Arm must therefore stay alive until Take has returned.
 */
#include "run/StandbyLauncher.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

struct StandbyLauncher::Impl
{
    std::mutex mutex;
    std::condition_variable launched;
    struct Watch
    {
        int id;
        int fd;     // a copy of the exit descriptor
        int notice; // closed once the exit was acted on, or -1
    };
    std::vector<Watch> watched;
    std::vector<int> forgotten; // closed by the thread, when it does not poll them
    int lastId = -1;
    ToolStart* armed = nullptr;
    // True while the thread is inside Launch without the mutex; Take waits for it to become false,
    // so the caller never gets a start that is half launched.
    bool launching = false;
    bool quit = false;
    int wake[2] = {-1, -1}; // written to when the watched set changes or at the end
    std::thread thread;

    // The pipe does not block: if it is full, write fails with EAGAIN and the loop ends, which
    // loses nothing, since the unread bytes already wake poll.
    void Wake()
    {
        const char byte = 0;
        while (write(wake[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }

    void Run()
    {
        std::vector<pollfd> fds;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (quit)
                    return;
                // Closed here, between two polls: closed during a poll, the number could be given
                // to a new watch and be mistaken for the old one below.
                for (int fd : forgotten)
                    close(fd);
                forgotten.clear();
                fds.assign(1, pollfd{wake[0], POLLIN, 0});
                for (const Watch& watch : watched)
                    fds.push_back(pollfd{watch.fd, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), -1) < 0)
                continue; // EINTR; nothing else can fail here
            if (fds[0].revents) {
                char buffer[64];
                while (read(wake[0], buffer, sizeof buffer) > 0) {
                }
            }
            // The watches may have changed during poll, so each descriptor is looked up again; one
            // forgotten meanwhile is not found and launches nothing.
            std::unique_lock<std::mutex> lock(mutex);
            bool exited = false;
            std::vector<int> notices;
            for (size_t i = 1; i < fds.size(); ++i) {
                const auto at = std::find_if(watched.begin(), watched.end(),
                                             [&](const Watch& watch) { return watch.fd == fds[i].fd; });
                if (!fds[i].revents || at == watched.end())
                    continue;
                // A process exits once: its descriptor is done with.
                if (at->notice >= 0)
                    notices.push_back(at->notice);
                watched.erase(at);
                close(fds[i].fd);
                exited = true;
            }
            // Two exits seen in one pass still launch one start, as only one can be armed.
            if (exited && armed && !quit) {
                ToolStart* start = armed;
                launching = true;
                // Starting a process takes time; unlocked, WatchExit and Forget need not wait for
                // it.
                lock.unlock();
                start->Launch();
                lock.lock();
                launching = false;
                armed = nullptr;
                launched.notify_all();
            }
            // Only now is the exit seen to where the tool was started.
            for (int notice : notices)
                close(notice);
        }
    }
};

StandbyLauncher::StandbyLauncher() : m_impl(std::make_unique<Impl>()) {}

std::unique_ptr<StandbyLauncher> StandbyLauncher::Create()
{
    std::unique_ptr<StandbyLauncher> launcher(new StandbyLauncher);
    Impl& impl = *launcher->m_impl;
    if (pipe2(impl.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    // Signals are for the program's main thread: the launcher takes none.
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits the signal mask, so signals are blocked before it is made and the
    // caller's mask is put back afterwards.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        impl.thread = std::thread([&impl] { impl.Run(); });
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!impl.thread.joinable())
        return nullptr;
    return launcher;
}

StandbyLauncher::~StandbyLauncher()
{
    if (m_impl->thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_impl->mutex);
            m_impl->quit = true;
        }
        m_impl->Wake();
        // Waits for a launch under way; after it, the descriptors can be closed without the lock.
        m_impl->thread.join();
    }
    for (const Impl::Watch& watch : m_impl->watched) {
        close(watch.fd);
        if (watch.notice >= 0)
            close(watch.notice);
    }
    for (int fd : m_impl->forgotten)
        close(fd);
    for (int fd : m_impl->wake)
        if (fd >= 0)
            close(fd);
}

int StandbyLauncher::WatchExit(int exitDescriptor, int notice)
{
    // With its own copy, the thread can go on polling after the caller closes the original.
    const int copy = exitDescriptor < 0 ? -1 : fcntl(exitDescriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        if (notice >= 0)
            close(notice);
        return -1;
    }
    int id;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // Never negative, never given twice in practice.
        id = m_impl->lastId = m_impl->lastId == INT_MAX ? 0 : m_impl->lastId + 1;
        m_impl->watched.push_back({id, copy, notice});
    }
    m_impl->Wake();
    return id;
}

void StandbyLauncher::Forget(int watch)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::vector<Impl::Watch>& watched = m_impl->watched;
    const auto at =
        std::find_if(watched.begin(), watched.end(), [watch](const Impl::Watch& w) { return w.id == watch; });
    if (watch < 0 || at == watched.end())
        return;
    // The thread is not woken for this: the process has exited, so its
    // descriptor wakes the thread, which then closes it.
    m_impl->forgotten.push_back(at->fd);
    if (at->notice >= 0)
        close(at->notice);
    watched.erase(at);
}

void StandbyLauncher::Arm(ToolStart& start)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->armed = &start;
}

void StandbyLauncher::Take()
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    m_impl->launched.wait(lock, [this] { return !m_impl->launching; });
    // Cleared under the same lock that saw no launch running, so none can begin afterwards.
    m_impl->armed = nullptr;
}
