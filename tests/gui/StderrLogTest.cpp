#include "app/StderrLog.h"
#include "support/Pipe.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <wx/log.h>

namespace
{
// Runs work on this thread and tells whether it was done within two
// seconds. Past that the pipe is read empty over and over, which frees a
// writer that waits on it, and the answer is false.
bool DoneWithoutWaiting(Pipe& pipe, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> waited{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, std::chrono::seconds(2), [&] { return done; }))
            return;
        waited = true;
        while (!done) {
            lock.unlock();
            pipe.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lock.lock();
        }
    });
    work();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return !waited;
}
} // namespace

// The bytes go in pieces while the descriptor takes them; the rest is
// dropped at once instead of waited for.
TEST(StderrLogTest, WritesWhatTheDescriptorTakesAtOnce)
{
    struct Case
    {
        const char* name;
        bool filled;
        size_t room; // free bytes of a filled pipe
        size_t size;
        size_t written;
    };
    const Case cases[] = {
        {"a short message, room for it", false, 0, 100, 100},
        {"a message of many pieces, room for it", false, 0, 5 * PIPE_BUF + 17, 5 * PIPE_BUF + 17},
        {"a full pipe", true, 0, 100, 0},
        {"room for two pieces of a longer message", true, 2 * PIPE_BUF, 5 * PIPE_BUF, 2 * PIPE_BUF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        const size_t filler = c.filled ? pipe.Fill(c.room) : 0;
        std::string message(c.size, '\0');
        for (size_t i = 0; i < message.size(); ++i)
            message[i] = static_cast<char>('a' + i % 26);
        size_t written = 0;
        EXPECT_TRUE(DoneWithoutWaiting(pipe, [&] {
            written = WriteWithoutWaiting(pipe.writeEnd, message.data(), message.size());
        })) << "waited for a reader";
        EXPECT_EQ(written, c.written);
        // The reader gets the beginning of the message, whole pieces of it.
        const std::string got = pipe.Drain();
        EXPECT_EQ(got.substr(std::min(filler, got.size())), message.substr(0, c.written));
    }
}

// Nothing to write to: the bytes are dropped, and a pipe whose reader went
// away does not end the program with SIGPIPE.
TEST(StderrLogTest, DropsWhatNothingReads)
{
    Pipe pipe;
    pipe.CloseReadEnd();
    struct sigaction old = {};
    struct sigaction fatal = {};
    fatal.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &fatal, &old);
    EXPECT_EQ(WriteWithoutWaiting(pipe.writeEnd, "lost\n", 5), 0u);
    sigaction(SIGPIPE, &old, nullptr);

    EXPECT_EQ(WriteWithoutWaiting(-1, "lost\n", 5), 0u);
}

// The log writes a line a message, at every level, and a message that
// standard error does not take at once is dropped.
TEST(StderrLogTest, TheLogWritesALineAMessageWithoutWaiting)
{
    Pipe pipe;
    StderrLog log(pipe.writeEnd);
    wxLog* const old = wxLog::SetActiveTarget(&log);
    const wxLogLevel oldLevel = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Max);
    wxLogError("first");
    wxLogWarning("second");
    wxLogMessage("third");
    wxLogDebug("fourth");
    const std::string lines = pipe.Drain();
    for (const char* text : {"first\n", "second\n", "third\n", "fourth\n"})
        EXPECT_NE(lines.find(text), std::string::npos) << text << " in " << lines;

    pipe.Fill(0);
    EXPECT_TRUE(DoneWithoutWaiting(pipe, [] { wxLogWarning("dropped"); })) << "waited for a reader";
    EXPECT_EQ(pipe.Drain().find("dropped"), std::string::npos);

    wxLog::SetLogLevel(oldLevel);
    wxLog::SetActiveTarget(old);
}
