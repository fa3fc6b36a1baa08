#include "base/FileNameBytes.h"

#include "base/ByteChars.h"
#include "base/Utf8.h"

#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/utils.h>

namespace
{
// The bytes of one character by the rule; empty when the rule cannot
// encode it.
std::string RuleBytes(wxUint32 c)
{
    if (IsByteChar(c))
        return std::string(1, static_cast<char>(c - kByteCharBase));
    const wchar_t wide[1] = {static_cast<wchar_t>(c)};
    const size_t length = wxConvFileName->FromWChar(nullptr, 0, wide, 1);
    if (length == wxCONV_FAILED || length == 0)
        return std::string();
    std::string bytes(length, '\0');
    if (wxConvFileName->FromWChar(bytes.data(), length, wide, 1) != length)
        return std::string();
    return bytes;
}

std::string CharBytes(wxUint32 c)
{
    std::string bytes = RuleBytes(c);
    if (bytes.empty())
        AppendUtf8(bytes, c);
    return bytes;
}

// The one character that the rule decodes from exactly these bytes and
// encodes back into them, or 0.
wxUint32 DecodeOneChar(const char* bytes, size_t length)
{
    wchar_t wide[4];
    const size_t count = wxConvFileName->ToWChar(wide, 4, bytes, length);
    if (count != 1)
        return 0;
    const wxUint32 c = static_cast<wxUint32>(wide[0]);
    if (c == 0 || IsByteChar(c) || RuleBytes(c) != std::string(bytes, length))
        return 0;
    return c;
}

// Controls, lone surrogates, undecodable bytes and the marks that reorder
// the rest of a line.
bool NeedsEscape(wxUint32 c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || IsByteChar(c) ||
           c > 0x10FFFF || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
} // namespace

wxString FileNameFromBytes(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    size_t length = 0;
    const wxWCharBuffer whole = wxConvFileName->cMB2WC(bytes.data(), bytes.size(), &length);
    if (whole.data() && length != wxCONV_FAILED) {
        wxString name(whole.data(), length);
        if (FileNameBytes(name) == bytes)
            return name;
    }
    // Some character sets refuse a whole name for one bad byte; then each
    // character is decoded on its own and each bad byte kept as it is.
    wxString name;
    for (size_t at = 0; at < bytes.size();) {
        wxUint32 c = 0;
        size_t used = 1;
        for (size_t n = 1; n <= 4 && at + n <= bytes.size() && c == 0; ++n) {
            c = DecodeOneChar(bytes.data() + at, n);
            used = n;
        }
        if (c == 0) {
            c = kByteCharBase + static_cast<unsigned char>(bytes[at]);
            used = 1;
        }
        name += wxUniChar(c);
        at += used;
    }
    return name;
}

std::string FileNameBytes(const wxString& name)
{
    if (name.empty())
        return std::string();
    size_t length = 0;
    const wxCharBuffer whole = wxConvFileName->cWC2MB(name.wc_str(), name.length(), &length);
    if (whole.data() && length != wxCONV_FAILED && length > 0)
        return std::string(whole.data(), length);
    std::string bytes;
    for (const wxUniChar c : name)
        bytes += CharBytes(c.GetValue());
    return bytes;
}

wxString DisplayFileName(const wxString& name)
{
    bool plain = true;
    for (const wxUniChar c : name)
        plain = plain && !NeedsEscape(c.GetValue());
    if (plain)
        return name;

    static const char kHex[] = "0123456789ABCDEF";
    wxString shown;
    shown.reserve(name.length() + 8);
    for (const wxUniChar c : name) {
        if (!NeedsEscape(c.GetValue())) {
            shown += c;
            continue;
        }
        for (const char byte : CharBytes(c.GetValue())) {
            const auto b = static_cast<unsigned char>(byte);
            shown << wxS("\\x") << kHex[b >> 4] << kHex[b & 0xF];
        }
    }
    return shown;
}

void UseToolkitFileNameRule()
{
    // G_FILENAME_ENCODING's first entry, unless it asks for the locale's;
    // else the locale's character set when it is more than ASCII; else
    // UTF-8: the order in which GLib, and the GTK port after it, read names.
    wxString encoding = wxString(wxGetenv(wxS("G_FILENAME_ENCODING"))).BeforeFirst(',');
    if (encoding.CmpNoCase(wxS("@locale")) == 0)
        encoding.clear();
    encoding.MakeUpper();
    if (encoding.empty()) {
        encoding = wxLocale::GetSystemEncodingName().Upper();
        if (encoding == wxS("US-ASCII") || encoding == wxS("ANSI_X3.4-1968"))
            encoding.clear();
    }
    if (encoding.empty() || encoding == wxS("UTF8"))
        encoding = wxS("UTF-8");
    static wxConvBrokenFileNames rule(encoding);
    wxConvFileName = &rule;
}
