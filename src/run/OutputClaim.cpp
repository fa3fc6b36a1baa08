#include "run/OutputClaim.h"

#include "base/FileNameBytes.h"
#include "base/OutOfDescriptors.h"
#include "base/SystemError.h"
#include "command/WarningRow.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace
{
// True when name in the folder open as folder is, as a regular file, the
// very file open as fd.
bool NameHolds(int folder, const std::string& name, int fd, struct stat& st)
{
    struct stat own;
    return folder >= 0 && fd >= 0 && fstat(fd, &own) == 0 &&
           fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == own.st_dev && st.st_ino == own.st_ino;
}

wxString NotAFolderRow(const std::string& bytes)
{
    return WarningRow(wxString::Format(_("%s is not a folder"), DisplayFileName(FileNameFromBytes(bytes))));
}

// The folders of path below top, each as a path from top on: "/out/a",
// "/out/a/b" for "/out/a/b/x.opus".
std::vector<std::string> FoldersBelow(const std::string& top, const std::string& path)
{
    std::vector<std::string> folders;
    if (top.empty() || path.size() <= top.size() || path.compare(0, top.size(), top) != 0 ||
        (top.back() != '/' && path[top.size()] != '/'))
        return folders;
    std::string done = top.back() == '/' ? top.substr(0, top.size() - 1) : top;
    const std::string rest = path.substr(top.size());
    const size_t last = rest.rfind('/');
    size_t start = 0;
    while (last != std::string::npos && start < last) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos || end > last)
            end = last;
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        done += "/" + part;
        folders.push_back(done);
    }
    return folders;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}
} // namespace

std::string OutputClaim::KeyOf(const wxString& path)
{
    // The deepest folder on the way that exists, by its identity, and the
    // rest of the path by its spelling.
    const std::string native = FileNameBytes(path);
    size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return KeyOf(wxS("./") + path);
    for (;;) {
        const std::string folder = slash == 0 ? "/" : native.substr(0, slash);
        struct stat st;
        if (stat(folder.c_str(), &st) == 0)
            return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + native.substr(slash);
        if (slash == 0)
            return native;
        slash = native.rfind('/', slash - 1);
        if (slash == std::string::npos)
            return native;
    }
}

bool OutputClaim::WayBlocked(const wxString& base, const wxString& path, wxString* problem)
{
    for (const std::string& folder : FoldersBelow(FileNameBytes(base), FileNameBytes(path))) {
        struct stat st;
        if (lstat(folder.c_str(), &st) != 0)
            return false; // made when its file's turn comes
        if (!S_ISDIR(st.st_mode)) {
            if (problem)
                *problem = NotAFolderRow(folder);
            return true;
        }
    }
    return false;
}

OutputClaim::Result OutputClaim::MakeFolders(const wxString& base, const wxString& path, wxString* problem,
                                             bool* outOfDescriptors)
{
    Release();
    const std::string top = FileNameBytes(base);
    const std::string native = FileNameBytes(path);
    const auto notAFolder = [this, problem](const std::string& bytes) {
        RemoveMadeFolders();
        if (problem)
            *problem = NotAFolderRow(bytes);
        return Result::Exists;
    };
    const auto cannotMake = [this, problem, outOfDescriptors](const std::string& bytes, int cause) {
        RemoveMadeFolders();
        if (outOfDescriptors)
            *outOfDescriptors = IsOutOfDescriptors(cause);
        if (problem)
            *problem = WarningRow(wxString::Format(_("Can't create %s (%s)"), DisplayFileName(FileNameFromBytes(bytes)),
                                                   SystemErrorText(cause)));
        return Result::Failed;
    };
    // The chosen folder itself is made as it is named, with its parents,
    // following the links the user named.
    for (size_t slash = top.find('/', 1);; slash = top.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? top : top.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) == 0)
            m_madeFolders.push_back(prefix);
        else if (errno != EEXIST) {
            if (errno == ENOTDIR)
                return notAFolder(prefix.substr(0, prefix.rfind('/')));
            return cannotMake(prefix, errno);
        }
        if (slash == std::string::npos)
            break;
    }
    int dir = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        const int cause = errno;
        if (cause == ENOTDIR || cause == ENOENT || cause == ELOOP)
            return notAFolder(top);
        return cannotMake(top, cause);
    }
    // The folders below it, up to the output's own, are made one by one and
    // entered without following a link.
    for (const std::string& folder : FoldersBelow(top, native)) {
        const std::string part = folder.substr(folder.rfind('/') + 1);
        if (mkdirat(dir, part.c_str(), 0777) == 0)
            m_madeFolders.push_back(folder);
        else if (errno != EEXIST) {
            const int cause = errno;
            CloseFd(dir);
            return cannotMake(folder, cause);
        }
        const int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // A link or a file in the way, or no descriptor for the folder.
            const int cause = errno;
            CloseFd(dir);
            return cause == ENOTDIR || cause == ELOOP ? notAFolder(folder) : cannotMake(folder, cause);
        }
        close(dir);
        dir = next;
    }
    m_folder = dir;
    return Result::Claimed;
}

OutputClaim::~OutputClaim()
{
    Release();
}

OutputClaim::OutputClaim(OutputClaim&& other) noexcept
    : m_path(std::move(other.m_path)), m_name(std::move(other.m_name)), m_folder(other.m_folder), m_fd(other.m_fd),
      m_outOfDescriptors(other.m_outOfDescriptors), m_madeFolders(std::move(other.m_madeFolders))
{
    other.m_folder = other.m_fd = -1;
}

OutputClaim& OutputClaim::operator=(OutputClaim&& other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_name = std::move(other.m_name);
        m_folder = other.m_folder;
        m_fd = other.m_fd;
        m_outOfDescriptors = other.m_outOfDescriptors;
        m_madeFolders = std::move(other.m_madeFolders);
        other.m_folder = other.m_fd = -1;
    }
    return *this;
}

OutputClaim::Result OutputClaim::Claim(const wxString& path, wxString* error)
{
    CloseFd(m_fd);
    m_path = FileNameBytes(path);
    m_outOfDescriptors = false;
    const size_t slash = m_path.rfind('/');
    m_name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    const auto failed = [this, error](int cause) {
        m_outOfDescriptors = IsOutOfDescriptors(cause);
        if (cause == EEXIST)
            return Result::Exists;
        if (error)
            *error = SystemErrorText(cause);
        // Nothing is left of a file that could not be made: nor the folders
        // made for it.
        RemoveMadeFolders();
        return Result::Failed;
    };
    if (m_folder < 0) {
        // The folder as the path names it, links the user named included.
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_path.substr(0, slash);
        // O_PATH: a folder that may be written but not read takes it too.
        m_folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return failed(errno);
    }
    // O_EXCL fails on any name that exists, a dangling link included.
    // Open for reading too, so that what the tool wrote can be looked at
    // without another descriptor.
    m_fd = openat(m_folder, m_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failed(errno);
    // The folders made for it hold it now.
    m_madeFolders.clear();
    return Result::Claimed;
}

OutputClaim::Contents OutputClaim::Look(size_t headBytes) const
{
    Contents contents;
    struct stat st;
    if (!NameHolds(m_folder, m_name, m_fd, st))
        return contents;
    contents.size = static_cast<long long>(st.st_size);
    contents.head.resize(headBytes);
    ssize_t got = 0;
    while (headBytes > 0 && (got = pread(m_fd, contents.head.data(), headBytes, 0)) < 0 && errno == EINTR) {
    }
    contents.head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return contents;
}

bool OutputClaim::Remove()
{
    struct stat st;
    const bool removed = NameHolds(m_folder, m_name, m_fd, st) && unlinkat(m_folder, m_name.c_str(), 0) == 0;
    Release();
    return removed;
}

void OutputClaim::RemoveMadeFolders()
{
    // rmdir removes only an empty folder: whatever came into one meanwhile
    // keeps it.
    for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder)
        rmdir(folder->c_str());
    m_madeFolders.clear();
}

void OutputClaim::Release()
{
    CloseFd(m_fd);
    CloseFd(m_folder);
    m_madeFolders.clear();
}
