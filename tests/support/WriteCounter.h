/*
 * Drains the folder's queued inotify events on each count, without blocking, and adds matches to a
 * running total.
 */
#pragma once

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

// Counts the times a file in a folder is replaced or written.
class WriteCounter
{
public:
    explicit WriteCounter(const std::string& dir) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() { close(m_fd); }

    int Count(const std::string& name)
    {
        alignas(inotify_event) char buffer[16384];
        // IN_NONBLOCK makes read return -1 once the queue is empty, which ends the loop.
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if (event->len && name == event->name)
                    ++m_count;
                // Records vary in size: len covers the name and its padding, and is 0 without a
                // name.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    int m_count = 0;
};
