#pragma once

#include "app/CodeUnitLess.h"

#include <map>
#include <string>
#include <wx/string.h>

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

private:
    // The file content as it is saved, and the reading of a decoded content.
    std::string Serialize() const;
    void Parse(const wxString& text);

    std::map<wxString, wxString, CodeUnitLess> m_entries;
};
