/*
 * Plays several windows as IniHandler objects that load one settings file, change keys and save it
 * again, then checks the bytes left on disk. Session is one such life in a single call; elsewhere
 * the loads and saves are interleaved by hand, in forked children or on a thread, so that a save
 * meets a file changed since its load. Such a save has to merge its own changes into what the file
 * holds now, under a lock on the folder of the real file. The last two tests cover unreadable
 * files, which a save must leave alone with one logged message.
 */
#include "settings/IniHandler.h"
#include "settings/ReplaceFile.h"
#include "support/LogRecorder.h"
#include "support/TestChild.h"
#include "support/TestFiles.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Already in the form a save writes, with keys in order, " = " between key and value and CR LF
// line ends, so results can be compared byte for byte.
const std::string kSevenEntries = "ExeDir = /usr/bin\r\nForeign = kept\r\nMusicDir = /music\r\n"
                                  "OpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n"
                                  "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n";

// One window's whole life on the settings file at path.
void Session(const std::string& path, const std::function<void(IniHandler&)>& changes)
{
    IniHandler ini;
    ini.Load(U(path));
    changes(ini);
    ini.Save(U(path));
}
// How many descriptors of this process have the folder open.
int OpenedHere(const std::string& folder)
{
    // The links in /proc/self/fd name resolved paths, so the folder is resolved too before
    // comparing. A folder that cannot be resolved counts as not open.
    char real[PATH_MAX];
    if (!realpath(folder.c_str(), real))
        return 0;
    int count = 0;
    for (const std::string& fd : ListDir("/proc/self/fd")) {
        char target[PATH_MAX];
        // readlink adds no terminating NUL, so the target is built from the returned length. A
        // descriptor closed since the listing gives -1 and adds nothing.
        const ssize_t n = readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
        count += n > 0 && std::string(target, static_cast<size_t>(n)) == real;
    }
    return count;
}

// Tests the condition before the clock, so one that already holds returns true at once. False
// means that about ten seconds passed without it.
bool PollUntil(const std::function<bool()>& pred)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

// Protects against a window that closes writing its whole map over the
// entries another window saved while it ran.
TEST(SettingsSharing, EachWindowWritesBackOnlyWhatItChanged)
{
    using Script = std::function<void(const std::string& path)>;
    // Each script gets the path of a fresh file holding the seven entries, and expected is the
    // whole file after its last save.
    const struct
    {
        const char* name;
        Script script;
        std::string expected;
    } cases[] = {
        {"two windows keep both tools; the later close wins the shared key",
         [](const std::string& path) {
             IniHandler a, b;
             a.Load(U(path));
             // Both load before either saves, so each still holds the other's old values. When a
             // saves last, its map has the old OpusDec, but the file's /b/opusdec must stay
             // because a never set that key. ExeDir was set by both and ends as /a.
             b.Load(U(path));
             a.SetValue("OpusEnc", "/a/opusenc");
             a.SetValue("ExeDir", "/a");
             b.SetValue("OpusDec", "/b/opusdec");
             b.SetValue("ExeDir", "/b");
             b.Save(U(path));
             a.Save(U(path));
         },
         "ExeDir = /a\r\nForeign = kept\r\nMusicDir = /music\r\nOpusDec = /b/opusdec\r\nOpusEnc = /a/opusenc\r\n"
         "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n"},
        {"a removal reaches the file and another window's new key stays",
         [](const std::string& path) {
             IniHandler a, b;
             a.Load(U(path));
             b.Load(U(path));
             // b still has Foreign and saves it back with Zed. The save of a must therefore apply
             // its removal to the newer file; just leaving Foreign out of its own map would not
             // tell a removed key from one it never saw.
             a.RemoveKey("Foreign");
             b.SetValue("Zed", "new");
             b.Save(U(path));
             a.Save(U(path));
         },
         "ExeDir = /usr/bin\r\nMusicDir = /music\r\nOpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n"
         "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\nZed = new\r\n"},
        {"a window that changed nothing writes back what the file holds now",
         [](const std::string& path) {
             IniHandler a;
             a.Load(U(path));
             // This session starts and ends while a is open, so a still holds MusicDir as /music
             // when it saves.
             Session(path, [](IniHandler& b) { b.SetValue("MusicDir", "/b/music"); });
             a.Save(U(path));
         },
         "ExeDir = /usr/bin\r\nForeign = kept\r\nMusicDir = /b/music\r\nOpusDec = /usr/bin/opusdec\r\n"
         "OpusEnc = /usr/bin/opusenc\r\nOpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n"},
        {"a hand edit made while the window ran is kept",
         [](const std::string& path) {
             IniHandler a;
             a.Load(U(path));
             // The edit drops five of the seven keys, reverses the order and uses bare LF. The
             // save must not bring the dropped keys back from a's map; it sorts the entries,
             // writes CR LF and does not keep the comment line.
             WriteFile(path, "Foreign = edited\n; a comment\nExeDir = /opt\n");
             a.SetValue("OpusEnc", "/opt/opusenc");
             a.Save(U(path));
         },
         "ExeDir = /opt\r\nForeign = edited\r\nOpusEnc = /opt/opusenc\r\n"},
        {"a file deleted while the window ran comes back with this window's changes",
         [](const std::string& path) {
             IniHandler a;
             a.Load(U(path));
             // With no file to merge into, the result is the one key that was set, not the seven
             // entries read at the start.
             unlink(path.c_str());
             a.SetValue("OpusEnc", "/opt/opusenc");
             a.Save(U(path));
         },
         "OpusEnc = /opt/opusenc\r\n"},
        {"setting a key and removing it again leaves the file's entry out",
         [](const std::string& path) {
             Session(path, [](IniHandler& a) {
                 // The removal must replace the pending change, not cancel it: if both were
                 // forgotten, the save would keep "Foreign = kept" from the file.
                 a.SetValue("Foreign", "changed");
                 a.RemoveKey("Foreign");
                 EXPECT_FALSE(a.HasKey("Foreign"));
                 EXPECT_EQ(a.GetValue("Foreign"), "");
             });
         },
         "ExeDir = /usr/bin\r\nMusicDir = /music\r\nOpusDec = /usr/bin/opusdec\r\nOpusEnc = /usr/bin/opusenc\r\n"
         "OpusInfo = /usr/bin/opusinfo\r\nSoxiInfo = /usr/bin/soxi\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "zendrel.ini", kSevenEntries);
        c.script(dir / "zendrel.ini");
        EXPECT_EQ(ReadFile(dir / "zendrel.ini"), c.expected) << c.name;
        // A save must leave no temporary or lock file beside the settings.
        EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"}) << c.name;
    }
}

// Protects against windows that close at the same moment (a logout closes
// them all) losing each other's keys between reading and replacing.
TEST(SettingsSharing, WindowsClosingTogetherLoseNoKey)
{
    // Three processes make 450 flushed saves between them, so memory-backed storage is preferred
    // where it exists.
    TempDir dir(PathExists("/dev/shm") ? "/dev/shm" : "/tmp");
    const std::string path = dir / "zendrel.ini";
    const int rounds = 150;
    std::vector<pid_t> windows;
    for (const char* name : {"A", "B", "C"}) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Each round loads the file anew and adds one key of its own, from A000 to C149. If
            // two processes read the same state and both replace the file, the key of the first is
            // gone for good, as no later round sets it again.
            for (int i = 0; i < rounds; ++i)
                Session(path, [&](IniHandler& ini) { ini.SetValue(wxString::Format("%s%03d", name, i), "v"); });
            // The child has to end here, or it would go on to fork windows and run the checks
            // itself. _exit also skips the exit handlers and buffered output inherited from the
            // parent.
            _exit(0);
        }
        windows.push_back(pid);
    }
    // All children must have ended before the file is read, or keys still to be written would
    // count as missing.
    for (pid_t pid : windows) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniHandler result;
    result.Load(U(path));
    int missing = 0;
    for (const char* name : {"A", "B", "C"})
        for (int i = 0; i < rounds; ++i)
            missing += !result.HasKey(wxString::Format("%s%03d", name, i));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"});
}

// Protects against windows whose settings files are links to one file
// locking the folders of their links: closing together, they read and
// replace that file at the same time and one loses its key.
TEST(SettingsSharing, WindowsReachingOneFileThroughLinksTakeTurns)
{
    // A relative target is resolved from the folder that holds the link, so
    // "../shared/settings.ini" in window leads to shared. In the last case the first link leads
    // only to hop, and locking that folder would not be enough either.
    const struct
    {
        const char* name;
        std::function<void(const std::string& dir)> link;
    } cases[] = {
        {"a relative link",
         [](const std::string& dir) { symlink("../shared/settings.ini", (dir + "/window/zendrel.ini").c_str()); }},
        {"an absolute link",
         [](const std::string& dir) {
             symlink((dir + "/shared/settings.ini").c_str(), (dir + "/window/zendrel.ini").c_str());
         }},
        {"a link to a link in a third folder",
         [](const std::string& dir) {
             symlink("../hop/settings.ini", (dir + "/window/zendrel.ini").c_str());
             symlink("../shared/settings.ini", (dir + "/hop/settings.ini").c_str());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* folder : {"shared", "window", "hop"})
            mkdir((dir / folder).c_str(), 0755);
        const std::string file = dir / "shared/settings.ini";
        const std::string link = dir / "window/zendrel.ini";
        WriteFile(file, "Foreign = kept\r\n");
        c.link(dir.Path());
        IniHandler ini;
        ini.Load(U(link));
        ini.SetValue("MusicDir", "/a/music");

        // The other window is closing: it holds the lock of the file's
        // folder, has read the file and is about to replace it.
        const int other = open((dir / "shared").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        // flock locks belong to the open file description, so when the save opens the folder for
        // itself it is blocked by this one, although both are in the same process.
        ASSERT_EQ(flock(other, LOCK_EX), 0);
        const std::string read = ReadFile(file);
        std::atomic<bool> saved{false};
        std::thread closing([&] {
            ini.Save(U(link));
            saved = true;
        });
        // This window either waits for that lock, having opened the folder
        // to take it, or takes another and is done at once.
        EXPECT_TRUE(PollUntil([&] { return saved || OpenedHere(dir / "shared") > 1; }));
        // The descriptor named other is already one opening of the folder, so a count above 1
        // shows that the save has opened it too. From here to the join the checks are EXPECT,
        // because an early return would destroy a joinable thread and end the program.
        EXPECT_FALSE(saved);
        // The replacement goes in while the lock is still held. The waiting save must read the
        // file after it gets the lock, or it would write back a text without OpusDec.
        EXPECT_TRUE(ReplaceFile(U(file), read + "OpusDec = /b/opusdec\r\n"));
        // Must come before the join, which would otherwise wait for a save that is itself waiting
        // for this lock.
        flock(other, LOCK_UN);
        close(other);
        closing.join();
        EXPECT_EQ(ReadFile(file), "Foreign = kept\r\nMusicDir = /a/music\r\nOpusDec = /b/opusdec\r\n");
    }
}

// Protects against a settings file that could not be read at start being
// replaced at close by the few entries of this session.
TEST(SettingsSharing, AFileThatCannotBeReadIsLeftAsItIs)
{
    // Root may read a file whatever its mode, so these cases use obstacles that stop root as well.
    // Each state function sums up what is at the path in a word, to be compared before and after
    // the save.
    const struct
    {
        const char* name;
        std::function<void(const std::string& path)> make; // for root
        std::function<std::string(const std::string& path)> state;
    } cases[] = {
        {"a folder in its place",
         [](const std::string& path) {
             mkdir(path.c_str(), 0755);
             WriteFile(path + "/inside", "x");
         },
         [](const std::string& path) { return ListDir(path).size() == 1 ? "folder" : "changed"; }},
        {"a pipe in its place, which must not stop the start",
         [](const std::string& path) { mkfifo(path.c_str(), 0644); },
         [](const std::string& path) {
             // lstat looks at the pipe without opening it; opening it for reading would block
             // while nobody writes.
             struct stat st;
             return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) ? "pipe" : "changed";
         }},
        {"a loop of symbolic links",
         [](const std::string& path) {
             // zendrel.ini leads to loop.ini and that back to zendrel.ini, so opening either
             // fails. The state is read with readlink, which does not follow the link.
             symlink("loop.ini", path.c_str());
             symlink("zendrel.ini", (path.substr(0, path.rfind('/')) + "/loop.ini").c_str());
         },
         [](const std::string& path) {
             char target[64] = {};
             return readlink(path.c_str(), target, sizeof target - 1) > 0 ? std::string(target) : "changed";
         }},
        {"a file larger than any settings file",
         [](const std::string& path) {
             WriteFile(path, kSevenEntries);
             // Extends the file with zero bytes to one byte over the limit. The valid entries stay
             // in front, so a load that read just the beginning would find ExeDir and fail the
             // test.
             truncate(path.c_str(), IniHandler::kMaxFileBytes + 1);
         },
         [](const std::string& path) {
             struct stat st;
             std::string head(kSevenEntries.size(), '\0');
             const int fd = open(path.c_str(), O_RDONLY);
             const bool read = fd >= 0 && ::read(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
             if (fd >= 0)
                 close(fd);
             // Both the size and the first entries must match: a file rewritten from the entries
             // would be shorter, and one changed in place would differ at its head.
             const bool same = stat(path.c_str(), &st) == 0 &&
                               static_cast<size_t>(st.st_size) == IniHandler::kMaxFileBytes + 1 && read &&
                               head == kSevenEntries;
             return same ? "large" : "changed";
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "zendrel.ini";
        c.make(path);
        const std::string before = c.state(path);
        LogRecorder log;
        IniHandler ini;
        ini.Load(U(path));
        EXPECT_FALSE(ini.HasKey("ExeDir")) << c.name;
        EXPECT_TRUE(log.messages.empty()) << c.name << ": the start says nothing";
        ini.SetValue("MusicDir", "/new");
        ini.Save(U(path));
        EXPECT_EQ(c.state(path), before) << c.name;
        // The log was still empty after the load, so this one message comes from the change and
        // the save.
        EXPECT_EQ(log.messages.size(), 1u) << c.name;
        // The count check above does not stop the test, so an empty log must not be indexed; it
        // gives npos and fails here.
        EXPECT_NE(log.messages.empty() ? std::string::npos : log.messages[0].find("zendrel.ini"), std::string::npos)
            << c.name;
    }
}

// The reported case: mode 000 for a user who is not root. A file that could
// not be read at start is left alone even when it can be read at close.
TEST(SettingsSharing, AFileWithoutReadPermissionIsLeftAsItIs)
{
    // In the second case the save could read the file but must remember that the load failed. In
    // the third the load succeeded, and the save must not replace a file it can no longer merge
    // with.
    const struct
    {
        const char* name;
        bool readableAtStart;
        bool readableAtClose;
    } cases[] = {
        {"unreadable from start to close", false, false},
        {"unreadable at start, readable again at close", false, true},
        {"readable at start, unreadable at close", true, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Lets the ordinary user create files in a folder that belongs to the user running the
        // tests.
        chmod(dir.Path().c_str(), 0777);
        const std::string path = dir / "zendrel.ini";
        const int status = RunAsOrdinaryUser([&] {
            WriteFile(path, kSevenEntries);
            chmod(path.c_str(), c.readableAtStart ? 0644 : 0);
            LogRecorder log;
            IniHandler ini;
            ini.Load(U(path));
            chmod(path.c_str(), c.readableAtClose ? 0644 : 0);
            ini.SetValue("MusicDir", "/new");
            ini.Save(U(path));
            // Gives back read permission so that the comparison below can read the file in every
            // case.
            chmod(path.c_str(), 0644);
            return ini.HasKey("ExeDir") == c.readableAtStart && log.messages.size() == 1 &&
                   ReadFile(path) == kSevenEntries;
        });
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(ReadFile(path), kSevenEntries) << c.name;
        EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"zendrel.ini"}) << c.name;
    }
}
