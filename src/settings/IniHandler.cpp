#include "settings/IniHandler.h"

#include "base/FileNameBytes.h"
#include "base/SystemError.h"
#include "base/Utf8.h"
#include "settings/FollowLinks.h"
#include "settings/ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
const std::string_view kSeparator = " = ";

enum class FileRead
{
    Missing,
    Read,
    Unreadable
};

// Reads the whole settings file. Only a name that does not exist counts as
// missing; anything else that stops the reading leaves the file unread and
// says why. Opening does not wait, so a pipe in the file's place cannot
// stop the start.
FileRead ReadSettingsFile(const std::string& path, std::string& bytes, wxString& why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileRead::Missing;
        why = SystemErrorText(errno);
        return FileRead::Unreadable;
    }
    FileRead result = FileRead::Read;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        why = SystemErrorText(errno);
        result = FileRead::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        why = _("not a regular file");
        result = FileRead::Unreadable;
    } else if (static_cast<unsigned long long>(st.st_size) > IniHandler::kMaxFileBytes) {
        why = wxString::Format(_("larger than %d MiB"), static_cast<int>(IniHandler::kMaxFileBytes >> 20));
        result = FileRead::Unreadable;
    } else {
        // Room for Latin-1 text to be widened to UTF-8 where it lies.
        bytes.reserve(2 * static_cast<size_t>(st.st_size) + 1);
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {
                if (bytes.size() >= IniHandler::kMaxFileBytes) {
                    why = wxString::Format(_("larger than %d MiB"), static_cast<int>(IniHandler::kMaxFileBytes >> 20));
                    result = FileRead::Unreadable;
                    break;
                }
                bytes.resize(bytes.size() + 4096); // the file grew while being read
            }
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = SystemErrorText(errno);
                result = FileRead::Unreadable;
                break;
            }
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
    }
    close(fd);
    if (result != FileRead::Read)
        bytes.clear();
    return result;
}

// Holds an exclusive lock on the folder of a settings file while it lives,
// so that windows that close at the same moment read and replace their
// settings file one after the other. The folder is that of the file a
// symbolic link ends at, which is the file replaced, so windows that reach
// one file through links in different folders wait for each other too. A
// lock that is not free within a few seconds is not waited for: another
// program holding it must not stop the close.
class FolderLock
{
public:
    explicit FolderLock(const std::string& path)
    {
        const std::string file = FollowLinks(path);
        const size_t slash = file.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
        m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int tries = 0; m_fd >= 0 && tries < 500; ++tries) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
                return;
            usleep(10000);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

wxString FromUtf8(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

void AppendLine(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key);
    out.append(kSeparator);
    out.append(value);
    out.append("\r\n");
}
} // namespace

void IniHandler::Load(const wxString& path)
{
    const std::string file = FileNameBytes(path);
    std::string bytes;
    wxString why;
    switch (ReadSettingsFile(file, bytes, why)) {
    case FileRead::Missing:
        return;
    case FileRead::Unreadable:
        m_unreadable[file] = why;
        return;
    case FileRead::Read:
        break;
    }

    SettingsText loaded;
    loaded.Assign(std::move(bytes));
    if (m_loaded.Count() > 0) {
        // Entries of an earlier load that this file does not hold stay.
        std::string merged;
        for (size_t i = 0; i < m_loaded.Count(); ++i)
            if (!loaded.Find(m_loaded.Key(i), nullptr))
                AppendLine(merged, m_loaded.Key(i), m_loaded.Value(i));
        for (size_t i = 0; i < loaded.Count(); ++i)
            AppendLine(merged, loaded.Key(i), loaded.Value(i));
        loaded.Assign(std::move(merged));
    }
    m_loaded = std::move(loaded);
    // What the file holds replaces what was set before the load.
    for (auto it = m_changes.begin(); it != m_changes.end();)
        it = m_loaded.Find(it->first, nullptr) ? m_changes.erase(it) : std::next(it);
}

std::string IniHandler::Serialize(const SettingsText& current) const
{
    std::string out;
    size_t i = 0;
    auto change = m_changes.begin();
    while (i < current.Count() || change != m_changes.end()) {
        const int order = i == current.Count()        ? 1
                          : change == m_changes.end() ? -1
                                                      : CompareKeys(current.Key(i), change->first);
        if (order < 0) {
            // A line this window did not change goes back as it was read.
            current.AppendAsRead(out, i);
            out.append("\r\n");
            ++i;
            continue;
        }
        if (HoldsLineBreak(change->first) || (change->second && HoldsLineBreak(*change->second))) {
            // SetValue refuses these: written, the text after the break
            // would be read as an entry of its own. The file's line stays.
            ++change;
            continue;
        }
        if (change->second)
            AppendLine(out, change->first, *change->second);
        if (order == 0)
            ++i;
        ++change;
    }
    return out;
}

void IniHandler::Save(const wxString& path) const
{
    const std::string file = FileNameBytes(path);
    const auto refused = m_unreadable.find(file);
    if (refused != m_unreadable.end()) {
        wxLogWarning(_("The settings file \"%s\" could not be read when Zendrel started (%s). It is left as it "
                       "is, and the settings changed since then are not saved."),
                     DisplayFileName(path), refused->second);
        return;
    }

    // Another window may have saved since the load: its keys are kept.
    FolderLock lock(file);
    std::string bytes;
    wxString why;
    SettingsText current;
    switch (ReadSettingsFile(file, bytes, why)) {
    case FileRead::Unreadable:
        wxLogWarning(_("The settings file \"%s\" cannot be read (%s). It is left as it is, and the settings "
                       "changed since the start are not saved."),
                     DisplayFileName(path), why);
        return;
    case FileRead::Read:
        current.Assign(std::move(bytes));
        break;
    case FileRead::Missing:
        break;
    }
    if (!ReplaceFile(path, Serialize(current)))
        wxLogError(_("The settings could not be saved to \"%s\"."), DisplayFileName(path));
}

bool IniHandler::HasKey(const wxString& key) const
{
    const std::string wanted = ToUtf8(key);
    const auto change = m_changes.find(wanted);
    if (change != m_changes.end())
        return change->second.has_value();
    return m_loaded.Find(wanted, nullptr);
}

wxString IniHandler::GetValue(const wxString& key) const
{
    const std::string wanted = ToUtf8(key);
    const auto change = m_changes.find(wanted);
    if (change != m_changes.end())
        return change->second ? FromUtf8(*change->second) : wxString();
    std::string_view value;
    return m_loaded.Find(wanted, &value) ? FromUtf8(value) : wxString();
}

bool IniHandler::SetValue(const wxString& key, const wxString& value)
{
    std::string utf8Key = ToUtf8(key);
    std::string utf8Value = ToUtf8(value);
    if (HoldsLineBreak(utf8Key) || HoldsLineBreak(utf8Value))
        return false;
    m_changes[std::move(utf8Key)] = std::move(utf8Value);
    return true;
}

bool IniHandler::CanHold(const wxString& value)
{
    return value.find_first_of(wxS("\r\n")) == wxString::npos;
}

void IniHandler::RemoveKey(const wxString& key)
{
    m_changes[ToUtf8(key)] = std::nullopt;
}
