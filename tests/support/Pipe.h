#pragma once

#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A pipe that nobody reads unless the test does. Both ends are closed at
// the end; neither is handed to a child unless the test does so.
class Pipe
{
public:
    Pipe()
    {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe()
    {
        CloseReadEnd();
        close(writeEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Fills the pipe to the brim, then reads room bytes out again; the
    // write end is left blocking, as a shell hands it over. Gives the bytes
    // left in the pipe.
    size_t Fill(size_t room = 0)
    {
        SetNonBlocking(writeEnd, true);
        const std::string block(PIPE_BUF, 'f');
        size_t filled = 0;
        for (ssize_t n; (n = write(writeEnd, block.data(), block.size())) > 0;)
            filled += static_cast<size_t>(n);
        SetNonBlocking(writeEnd, false);
        std::string taken(room, '\0');
        EXPECT_EQ(read(readEnd, taken.data(), room), static_cast<ssize_t>(room));
        return filled - room;
    }

    // Everything in the pipe now.
    std::string Drain()
    {
        SetNonBlocking(readEnd, true);
        std::string all;
        char buffer[PIPE_BUF];
        for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;)
            all.append(buffer, static_cast<size_t>(n));
        SetNonBlocking(readEnd, false);
        return all;
    }

    void CloseReadEnd()
    {
        if (readEnd >= 0)
            close(readEnd);
        readEnd = -1;
    }

    int readEnd = -1;
    int writeEnd = -1;

private:
    static void SetNonBlocking(int fd, bool on)
    {
        const int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
    }
};
