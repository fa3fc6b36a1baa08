/*
 * Turns signals into calls from the event loop: the handler writes a byte to a pipe, and a watch
 * on the read end passes it on. The pipe is shared by the process, so one object at a time can own
 * it.
 */
#include "app/SignalPipe.h"

#include "run/FdWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int wakeUp[2] = {-1, -1};
constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};

sigset_t CaughtSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCaught)
        sigaddset(&set, signal);
    return set;
}

extern "C" void NoteSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
    errno = saved;
}
} // namespace

SignalPipe::SignalPipe(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal))
{
    // A second object made meanwhile gets no watch, and its destructor then leaves the pipe alone.
    if (wakeUp[0] >= 0 || pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_watch = std::make_unique<FdWatch>(wakeUp[0], [this] {
        unsigned char byte = 0;
        int signal = 0;
        // Empties the pipe but keeps the first byte: SIGHUP then SIGINT calls once, with SIGHUP.
        // The read end does not block, so the loop ends when it is empty.
        while (read(wakeUp[0], &byte, 1) == 1)
            if (signal == 0)
                signal = byte;
        if (signal)
            m_onSignal(signal);
    });
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    // One handler at a time, so that the bytes come in the order the
    // handlers ran: of signals pending together, the system's order.
    action.sa_mask = CaughtSet();
    action.sa_flags = SA_RESTART;
    for (int signal : kCaught)
        sigaction(signal, &action, nullptr);
}

int SignalPipe::Hold()
{
    const sigset_t held = CaughtSet();
    sigprocmask(SIG_BLOCK, &held, nullptr);
    unsigned char byte = 0;
    // Bytes in the pipe were caught before the block, so they go before signals still pending.
    if (m_watch && read(wakeUp[0], &byte, 1) == 1)
        return byte;
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (int signal : kCaught)
        if (sigismember(&pending, signal))
            return signal;
    return 0;
}

int SignalPipe::Descriptor() const
{
    return m_watch ? wakeUp[0] : -1;
}

SignalPipe::~SignalPipe()
{
    if (!m_watch)
        return;
    // Defaults return before the write end closes, so the handler cannot write to a closed
    // descriptor.
    for (int signal : kCaught)
        std::signal(signal, SIG_DFL);
    // The read end goes with the watch, once the loop lets it go.
    m_watch->Cancel(true);
    close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
}
