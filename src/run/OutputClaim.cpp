#include "run/OutputClaim.h"

#include "base/FileNameBytes.h"
#include "base/OutOfDescriptors.h"
#include "base/SystemError.h"
#include "command/WarningRow.h"

#include <cerrno>
#include <wx/filename.h>
#include <wx/intl.h>

#ifdef __UNIX__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// True when path names, as a regular file, the very file open as fd.
bool NameHolds(const std::string& path, int fd, struct stat& st)
{
    struct stat own;
    return fd >= 0 && fstat(fd, &own) == 0 && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == own.st_dev && st.st_ino == own.st_ino;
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

OutputClaim::Result OutputClaim::MakeFolders(const wxString& base, const wxString& path, wxString* problem,
                                             bool* outOfDescriptors)
{
    const std::string top = FileNameBytes(base);
    const std::string native = FileNameBytes(path);
    const auto notAFolder = [problem](const std::string& bytes) {
        if (problem)
            *problem = WarningRow(wxString::Format(_("%s is not a folder"), DisplayFileName(FileNameFromBytes(bytes))));
        return Result::Exists;
    };
    const auto cannotMake = [problem, outOfDescriptors](const std::string& bytes, int cause) {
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
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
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
    std::string done = top;
    std::string rest = native.size() > top.size() && native.compare(0, top.size(), top) == 0 ? native.substr(top.size())
                                                                                             : std::string();
    const size_t last = rest.rfind('/');
    rest = last == std::string::npos ? std::string() : rest.substr(0, last);
    Result result = Result::Claimed;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        done += "/" + part;
        if (mkdirat(dir, part.c_str(), 0777) != 0 && errno != EEXIST) {
            result = cannotMake(done, errno);
            break;
        }
        const int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // A link or a file in the way, or no descriptor for the folder.
            const int cause = errno;
            result = cause == ENOTDIR || cause == ELOOP ? notAFolder(done) : cannotMake(done, cause);
            break;
        }
        close(dir);
        dir = next;
    }
    close(dir);
    return result;
}

OutputClaim::~OutputClaim()
{
    Release();
}

OutputClaim::OutputClaim(OutputClaim&& other) noexcept : m_path(std::move(other.m_path)), m_fd(other.m_fd)
{
    other.m_fd = -1;
}

OutputClaim& OutputClaim::operator=(OutputClaim&& other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

OutputClaim::Result OutputClaim::Claim(const wxString& path, wxString* error)
{
    Release();
    m_path = FileNameBytes(path);
    m_outOfDescriptors = false;
    // O_EXCL fails on any name that exists, a dangling link included.
    // Open for reading too, so that what the tool wrote can be looked at
    // without another descriptor.
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        return Result::Claimed;
    const int cause = errno;
    m_outOfDescriptors = IsOutOfDescriptors(cause);
    if (cause == EEXIST)
        return Result::Exists;
    if (error)
        *error = SystemErrorText(cause);
    return Result::Failed;
}

OutputClaim::Contents OutputClaim::Look(size_t headBytes) const
{
    Contents contents;
    struct stat st;
    if (!NameHolds(m_path, m_fd, st))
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
    const bool removed = NameHolds(m_path, m_fd, st) && unlink(m_path.c_str()) == 0;
    Release();
    return removed;
}

void OutputClaim::Release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}
#else
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

std::string OutputClaim::KeyOf(const wxString& path)
{
    return FileNameBytes(wxFileName(path).GetFullPath());
}

OutputClaim::Result OutputClaim::MakeFolders(const wxString&, const wxString& path, wxString* problem, bool*)
{
    const wxString folder = wxFileName(path).GetPath();
    int cause;
    {
        // The row says what failed; the toolkit's own message would say it
        // again.
        const wxLogNull quiet;
        if (wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
            return Result::Claimed;
        cause = errno;
    }
    if (problem)
        *problem =
            WarningRow(wxString::Format(_("Can't create %s (%s)"), DisplayFileName(folder), SystemErrorText(cause)));
    return Result::Failed;
}

OutputClaim::~OutputClaim() = default;
OutputClaim::OutputClaim(OutputClaim&& other) noexcept = default;
OutputClaim& OutputClaim::operator=(OutputClaim&& other) noexcept = default;

OutputClaim::Result OutputClaim::Claim(const wxString& path, wxString* error)
{
    m_path = FileNameBytes(path);
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return Result::Exists;
    wxFile file;
    int cause = 0;
    {
        const wxLogNull quiet;
        if (!file.Create(path, false))
            cause = errno;
    }
    if (cause != 0 || !file.IsOpened()) {
        if (error)
            *error = SystemErrorText(cause);
        return Result::Failed;
    }
    m_fd = 0; // claimed; nothing is held open here
    return Result::Claimed;
}

OutputClaim::Contents OutputClaim::Look(size_t) const
{
    const wxString path = FileNameFromBytes(m_path);
    Contents contents;
    if (m_fd >= 0 && wxFileName::FileExists(path))
        contents.size = wxFileName::GetSize(path).GetValue();
    return contents;
}

bool OutputClaim::Remove()
{
    const wxString path = FileNameFromBytes(m_path);
    const bool removed = m_fd >= 0 && wxFileName::FileExists(path) && wxRemoveFile(path);
    m_fd = -1;
    return removed;
}

void OutputClaim::Release()
{
    m_fd = -1;
}
#endif
