#pragma once

#include <cstddef>
#include <wx/log.h>

// Writes as much of the bytes to the descriptor as it takes at once, in
// pieces of at most PIPE_BUF bytes, and drops the rest: it never waits for a
// reader, and it does not change the descriptor, which the program shares
// with whatever started it. Gives the number of bytes written.
size_t WriteWithoutWaiting(int fd, const char* data, size_t size);

// The program's log on standard error (or another descriptor), a line a
// message. A message that standard error does not take at once is dropped
// rather than waited for: a full pipe that nobody reads must not hold the
// program, least of all while it closes.
class StderrLog : public wxLog
{
public:
    explicit StderrLog(int fd = 2) : m_fd(fd) {}

protected:
    // Every level, debug messages too, goes the same way.
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;

private:
    int m_fd;
};
