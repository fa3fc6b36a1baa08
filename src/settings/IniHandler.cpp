#include "settings/IniHandler.h"

#include "settings/ReplaceFile.h"

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
const wxString kSeparator = wxS(" = ");

// Decodes the file's bytes: a byte-order mark selects UTF-8, -16 or -32;
// without one the bytes are UTF-8, and text that is not valid UTF-8 (written
// by an older editor in a legacy code page) is taken as Latin-1 so that its
// entries survive.
wxString DecodeSettings(const char* data, size_t size)
{
    if (size == 0)
        return wxString();
    wxConvAuto conv(wxFONTENCODING_ISO8859_1);
    return wxString(data, conv, size);
}
} // namespace

void IniHandler::Load(const wxString& path)
{
    if (!wxFileExists(path))
        return;
    wxFile file(path);
    if (!file.IsOpened())
        return;
    const wxFileOffset size = file.Length();
    if (size <= 0)
        return;
    std::string bytes(static_cast<size_t>(size), '\0');
    const ssize_t got = file.Read(bytes.data(), bytes.size());
    if (got <= 0)
        return;
    Parse(DecodeSettings(bytes.data(), static_cast<size_t>(got)));
}

void IniHandler::Parse(const wxString& text)
{
    size_t start = 0;
    const size_t length = text.length();
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n' && text[end] != '\r')
            ++end;
        const wxString line = text.substr(start, end - start);
        if (end < length && text[end] == '\r' && end + 1 < length && text[end + 1] == '\n')
            ++end;
        start = end + 1;

        const size_t sep = line.find(kSeparator);
        if (sep == wxString::npos || line.StartsWith(";"))
            continue;
        SetValue(line.substr(0, sep), line.substr(sep + kSeparator.length()));
    }
}

std::string IniHandler::Serialize() const
{
    std::string out;
    for (const auto& [key, value] : m_entries) {
        const wxString line = key + kSeparator + value + wxS("\r\n");
        const wxScopedCharBuffer utf8 = line.utf8_str();
        out.append(utf8.data(), utf8.length());
    }
    return out;
}

void IniHandler::Save(const wxString& path) const
{
    if (!ReplaceFile(path, Serialize()))
        wxLogError(_("The settings could not be saved to \"%s\"."), path);
}

bool IniHandler::HasKey(const wxString& key) const
{
    return m_entries.find(key) != m_entries.end();
}

wxString IniHandler::GetValue(const wxString& key) const
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? wxString() : it->second;
}

void IniHandler::SetValue(const wxString& key, const wxString& value)
{
    m_entries[key] = value;
}
