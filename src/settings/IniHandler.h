#pragma once

#include "base/KeyOrder.h"
#include "settings/SettingsText.h"

#include <map>
#include <optional>
#include <string>
#include <wx/string.h>

// The program's settings: key/value pairs read from a text file once at
// start, changed in memory, and written back once at close. Several windows
// may share one file: each writes back only the keys it changed.
class IniHandler
{
public:
    IniHandler() = default;
    virtual ~IniHandler() = default;

    // Files larger than this are not read: such a file is no settings file
    // the program wrote, and reading it would cost memory of its size.
    static constexpr size_t kMaxFileBytes = 128 * 1024 * 1024;

    // Merges the entries of the file into the settings; a missing file
    // changes nothing. A file that exists but cannot be read (no
    // permission, not a regular file, larger than kMaxFileBytes) gives no
    // entries, and Save leaves it alone.
    void Load(const wxString& path);
    // Reads the file again and writes back what it holds now with the keys
    // set or removed since Load applied over it, sorted by key, each line
    // ended by CR LF, replacing the file in one step. A missing file is
    // created. A file that could not be read at Load, or cannot be read
    // now, is left as it is, and the log says so once.
    void Save(const wxString& path) const;

    bool HasKey(const wxString& key) const;
    wxString GetValue(const wxString& key) const;
    // False, and the setting keeps what it held, when the key or the value
    // holds a line break (CR or LF): the file has one entry a line, so the
    // text after the break would be read as an entry of its own.
    bool SetValue(const wxString& key, const wxString& value);
    // Whether SetValue takes the text as a value: false for a line break.
    static bool CanHold(const wxString& value);
    void RemoveKey(const wxString& key);

private:
    std::string Serialize(const SettingsText& current) const;

    SettingsText m_loaded;
    // What was set (a value) or removed (none) since the load, by key.
    std::map<std::string, std::optional<std::string>, KeyLess> m_changes;
    // The files that could not be read at Load, with the reason.
    std::map<std::string, wxString> m_unreadable;
};

// The program's settings (app/Services.h).
extern IniHandler* iniHandler;
