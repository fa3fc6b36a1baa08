#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

// The kind of a listed file, decided once when it is added.
enum class FileType
{
    Unknown = 0,
    Opus = 1,
    Wav = 2,
    Aiff = 3,
    NoExtension = 4
};

struct FileEntry
{
    wxString path;
    FileType type;
};

// The audio files the user has chosen, in the order they were added.
class FileList
{
public:
    FileList() = default;
    virtual ~FileList() = default;

    // Appends the path with its type; an empty path is skipped.
    void AddFile(const wxString& path);
    // Appends the paths from the last to the first.
    void AddFiles(wxArrayString paths);
    // Removes the entries at the given ascending positions; positions past
    // the end of the list are skipped.
    void RemoveFiles(wxArrayInt positions);
    void Clear();

    wxArrayString GetAllPaths() const;
    size_t GetCount() const { return m_entries.size(); }
    // Callers check a position against GetCount first; past the end these
    // give an empty path and Unknown.
    wxString GetPath(int position) const;
    FileType GetType(int position) const;

    static FileType TypeOf(const wxString& path);

private:
    bool IsValid(int position) const { return position >= 0 && static_cast<size_t>(position) < m_entries.size(); }

    std::vector<FileEntry> m_entries;
};

// The window's file list (app/Services.h).
extern FileList* fileList;
