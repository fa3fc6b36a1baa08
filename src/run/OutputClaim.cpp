#include "run/OutputClaim.h"

#include "base/FileNameBytes.h"

#include <cerrno>
#include <cstring>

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
    const std::string native = FileNameBytes(path);
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return native;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" +
           (slash == std::string::npos ? native : native.substr(slash + 1));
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
    // O_EXCL fails on any name that exists, a dangling link included.
    m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        return Result::Claimed;
    const int cause = errno;
    if (cause == EEXIST)
        return Result::Exists;
    if (error)
        *error = wxString::FromUTF8(std::strerror(cause));
    return Result::Failed;
}

long long OutputClaim::Size() const
{
    struct stat st;
    return NameHolds(m_path, m_fd, st) ? static_cast<long long>(st.st_size) : -1;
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

std::string OutputClaim::KeyOf(const wxString& path)
{
    return FileNameBytes(wxFileName(path).GetFullPath());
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
    if (!file.Create(path, false)) {
        if (error)
            *error = wxString::FromUTF8(std::strerror(errno));
        return Result::Failed;
    }
    m_fd = 0; // claimed; nothing is held open here
    return Result::Claimed;
}

long long OutputClaim::Size() const
{
    const wxString path = FileNameFromBytes(m_path);
    return m_fd >= 0 && wxFileName::FileExists(path) ? wxFileName::GetSize(path).GetValue() : -1;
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
