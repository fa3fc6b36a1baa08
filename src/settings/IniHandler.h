#pragma once

#include "app/CodeUnitLess.h"

#include <map>
#include <wx/string.h>

class wxMemoryBuffer;

// The program's settings: key/value pairs held in memory, read from a text
// file once at start and written back once at close.
class IniHandler
{
public:
    IniHandler() = default;
    virtual ~IniHandler() = default;

    // Merges the entries of the file into the map; a missing file changes
    // nothing.
    void Load(const wxString& path);
    // Replaces the file's content with the whole map, sorted by key. The old
    // file stays untouched unless the new content was written completely.
    void Save(const wxString& path) const;

    bool HasKey(const wxString& key) const;
    wxString GetValue(const wxString& key) const;
    void SetValue(const wxString& key, const wxString& value);

    // The file content as it would be saved, and the parsing of a content;
    // Load and Save are these plus the file access.
    std::string Serialize() const;
    void Parse(const wxString& text);

private:
    std::map<wxString, wxString, CodeUnitLess> m_entries;
};
