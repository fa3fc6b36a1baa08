#pragma once

#include <functional>
#include <memory>

class FdWatch;

// Catches SIGTERM, SIGHUP and SIGINT for as long as it lives. The handler
// only writes the signal's number into a pipe; the function handed is
// called from the event loop with the signal, a modal dialog's loop
// included; of signals come at once, with the first. One at a time; the
// signals get their defaults back at its end.
class SignalPipe
{
public:
    explicit SignalPipe(std::function<void(int signal)> onSignal);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // False when the pipe could not be made: the signals keep their effect.
    bool IsOk() const { return m_watch != nullptr; }
    // Readable from a signal until the loop has seen to it, so that a wait
    // outside the loop can end at a signal too; -1 when not IsOk().
    int Descriptor() const;
    // Holds the signals back from now on, for the rest of the process's life
    // (the process may then end by one with EndBySignal). Gives the first of
    // them that came and the loop has not seen to, or 0.
    int Hold();

private:
    std::function<void(int)> m_onSignal;
    std::unique_ptr<FdWatch> m_watch;
};
