/*
 * Makes, reads, lists and removes the files that tests work on. Failed writes and folder changes
 * are reported as test failures at once, while reading or listing something that is not there just
 * gives an empty result. WriteStandInTool builds on WriteScript, and RemoveTree on ListDir.
 */
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void RemoveTree(const std::string& path)
{
    struct stat st;
    // lstat looks at a symbolic link itself, so the link is unlinked and the tree it points to is
    // left alone.
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // A test may have taken permissions away from the folder; without them its entries could
        // be neither listed nor removed.
        chmod(path.c_str(), 0700);
        for (const std::string& name : ListDir(path))
            RemoveTree(path + "/" + name);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}
} // namespace

TempDir::TempDir(const std::string& base)
{
    std::string pattern = base + "/zendrel-test-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable buffer.
    const char* made = mkdtemp(pattern.data());
    if (!made)
        ADD_FAILURE() << "cannot make a temporary folder";
    m_path = made ? made : "/tmp";
}

TempDir::~TempDir()
{
    RemoveTree(m_path);
}

ScopedCwd::ScopedCwd(const std::string& dir)
{
    char buffer[4096];
    m_old = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir.c_str()) != 0)
        ADD_FAILURE() << "cannot change to " << dir;
}

ScopedCwd::~ScopedCwd()
{
    if (chdir(m_old.c_str()) != 0)
        ADD_FAILURE() << "cannot change back to " << m_old;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool PathExists(const std::string& path)
{
    // A link whose target is missing still counts as existing.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void WriteScript(const std::string& path, const std::string& body)
{
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
}

void WriteStandInTool(const std::string& path, const std::string& body)
{
    // With "-q -- in.wav -" the loop stops at "--" and the shift drops it; the body then sees
    // in.wav as $1 and /dev/fd/1 as $2. $all is saved first, as shifting loses the options.
    WriteScript(path, "all=\"$*\"\nwhile [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done\nshift\n"
                      "out=$2; [ \"$out\" = - ] && out=/dev/fd/1\nset -- \"$1\" \"$out\"\n" +
                          body);
}

std::vector<std::string> ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}
