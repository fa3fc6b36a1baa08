#include "files/FileList.h"

#include "base/FileNameBytes.h"

#include <unistd.h>
#include <wx/filename.h>

namespace
{
// Where the extension of the path's file name starts (after its last dot),
// or npos when the name has none, by the platform's rules for names: the
// name follows the last path separator, and a dot that starts the name
// (a hidden file) begins no extension. Splitting by hand instead of with
// wxFileName keeps adding thousands of files fast.
size_t ExtensionStart(const wxString& path)
{
    static const wxString separators = wxFileName::GetPathSeparators();
    const size_t lastSeparator = path.find_last_of(separators);
    const size_t nameStart = lastSeparator == wxString::npos ? 0 : lastSeparator + 1;
    const size_t dot = path.rfind('.');
    if (dot == wxString::npos || dot <= nameStart)
        return wxString::npos;
    return dot + 1;
}

bool IsReadable(const wxString& path)
{
    // The name's own bytes, even where the toolkit's conversion of it fails.
    return access(FileNameBytes(path).c_str(), R_OK) == 0;
}
} // namespace

FileType FileList::TypeOf(const wxString& path)
{
    if (!IsReadable(path))
        return FileType::Unknown;
    const size_t start = ExtensionStart(path);
    if (start == wxString::npos)
        return FileType::NoExtension;
    const wxString ext = path.substr(start).Lower();
    if (ext == wxS("opus"))
        return FileType::Opus;
    if (ext == wxS("wav"))
        return FileType::Wav;
    if (ext == wxS("aiff"))
        return FileType::Aiff;
    return FileType::Unknown;
}

void FileList::AddFile(const wxString& path)
{
    // An empty path names no file; a tool given one would write ".opus"
    // into the working folder.
    if (path.empty())
        return;
    m_entries.push_back({path, TypeOf(path)});
}

void FileList::AddFiles(wxArrayString paths)
{
    m_entries.reserve(m_entries.size() + paths.size());
    for (size_t i = paths.size(); i-- > 0;)
        AddFile(paths[i]);
}

void FileList::RemoveFiles(wxArrayInt positions)
{
    // One pass, so removing thousands of rows stays linear.
    std::vector<bool> doomed(m_entries.size(), false);
    for (int position : positions)
        if (IsValid(position))
            doomed[position] = true;
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!doomed[i])
            m_entries[kept++] = std::move(m_entries[i]);
    m_entries.resize(kept);
}

void FileList::Clear()
{
    m_entries.clear();
}

wxArrayString FileList::GetAllPaths() const
{
    wxArrayString paths;
    paths.reserve(m_entries.size());
    for (const FileEntry& entry : m_entries)
        paths.Add(entry.path);
    return paths;
}

wxString FileList::GetPath(int position) const
{
    return IsValid(position) ? m_entries[position].path : wxString();
}

FileType FileList::GetType(int position) const
{
    return IsValid(position) ? m_entries[position].type : FileType::Unknown;
}
