#include "app/StderrLog.h"

#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

size_t WriteWithoutWaiting(int fd, const char* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        pollfd ready = {fd, POLLOUT, 0};
        const int polled = poll(&ready, 1, 0);
        if (polled < 0 && errno == EINTR)
            continue;
        // A pipe with no reader left reports an error: writing would only
        // raise SIGPIPE.
        if (polled != 1 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) || !(ready.revents & POLLOUT))
            break;
        // Room is reported for one piece of PIPE_BUF bytes; a larger write
        // could wait for the rest.
        const size_t piece = size - written < PIPE_BUF ? size - written : PIPE_BUF;
        const ssize_t n = write(fd, data + written, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    return written;
}

void StderrLog::DoLogTextAtLevel(wxLogLevel, const wxString& message)
{
    // The bytes belong to the string.
    const wxString line = message + "\n";
    const wxScopedCharBuffer bytes = line.mb_str(wxConvWhateverWorks);
    WriteWithoutWaiting(m_fd, bytes.data(), bytes.length());
}
