/*
 * Chooses a program from the arguments alone and puts it in this process's place. The folder is
 * read from /proc/self/exe, so neither argv[0] nor PATH affects the search. Up to two paths are
 * built in fixed buffers and tried in order.
 */
#include "app/Programs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifndef ZENDREL_PROGRAMS_FROM_BIN
#error "ZENDREL_PROGRAMS_FROM_BIN is set by the build"
#endif

bool SurelyOpensWindow(int argc, char** argv)
{
    // For "a - -- -x" this passes "a" and "-" and gives true at "--"; for "a --info" it gives
    // false.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return true;
        // "-" alone is a name.
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return false;
    }
    return true;
}

namespace
{
// folder + "/" + name into out; false when it does not fit.
bool Join(char (&out)[PATH_MAX], const char* folder, size_t folderLength, const char* name)
{
    const int written = std::snprintf(out, sizeof out, "%.*s/%s", static_cast<int>(folderLength), folder, name);
    // snprintf returns the length it needed, so sizeof out or more means the path was cut.
    return written > 0 && static_cast<size_t>(written) < sizeof out;
}
} // namespace

int StartInstead(const char* name, char** argv)
{
    char self[PATH_MAX];
    // readlink writes no terminator: one byte is kept for it.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "zendrel: cannot find its own program file: %s\n", std::strerror(errno));
        return 127;
    }
    self[length] = '\0';
    const char* slash = std::strrchr(self, '/');
    const size_t folder = slash ? static_cast<size_t>(slash - self) : 0;

    // Beside this program first (a build tree), then where it is installed.
    char installedName[PATH_MAX];
    char paths[2][PATH_MAX];
    int count = 0;
    if (Join(paths[count], self, folder, name))
        ++count;
    if (Join(installedName, ZENDREL_PROGRAMS_FROM_BIN, std::strlen(ZENDREL_PROGRAMS_FROM_BIN), name) &&
        Join(paths[count], self, folder, installedName))
        ++count;
    // Reported when neither path fitted and the loop never runs.
    int cause = ENAMETOOLONG;
    for (int i = 0; i < count; ++i) {
        execv(paths[i], argv);
        cause = errno;
        // Only a missing file leads on to the next path; another error, such as EACCES, is
        // reported as it is.
        if (cause != ENOENT)
            break;
    }
    std::fprintf(stderr, "zendrel: cannot start %s: %s\n", name, std::strerror(cause));
    return 127;
}
