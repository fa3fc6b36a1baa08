/*
 * Writes the new content to a temporary file and swaps it in by name. Links are resolved and
 * permissions chosen first; the rename comes only after WriteAll, fsync and close have all
 * succeeded.
 */
#include "settings/ReplaceFile.h"

#include "base/FileNameBytes.h"
#include "settings/FollowLinks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool ReplaceFile(const wxString& path, const std::string& bytes)
{
    const std::string target = FollowLinks(FileNameBytes(path));
    // A new file gets the usual permissions; an existing one keeps its own.
    mode_t mode = 0666;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return false;
        mode = st.st_mode & 07777;
    }

    // mkstemp overwrites the six X's in place, so temp then holds the real name for the rename or
    // unlink.
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    if (mode != 0666) {
        fchmod(fd, mode);
    } else {
        // umask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}
