#include "base/LocaleText.h"

#include "base/ByteChars.h"
#include "base/Utf8.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <wx/strconv.h>

namespace
{
// The locale's character set as iconv names it, or empty for UTF-8 (and
// for ASCII, which UTF-8 writes alike).
std::string LocaleCharset()
{
    const char* name = nl_langinfo(CODESET);
    const std::string charset = name ? name : "";
    if (charset.empty() || charset == "UTF-8" || charset == "ANSI_X3.4-1968" || charset == "ASCII")
        return std::string();
    return charset;
}

// An iconv descriptor from one set to another, opened again when the
// locale's set changes.
class Conversion
{
public:
    explicit Conversion(bool toLocale) : m_toLocale(toLocale) {}
    ~Conversion() { Close(); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // Null when the system cannot convert between them.
    iconv_t For(const std::string& charset)
    {
        if (charset != m_charset) {
            Close();
            m_charset = charset;
            m_cd = m_toLocale ? iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8")
                              : iconv_open("UTF-8", charset.c_str());
        }
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // the initial state
        return m_cd;
    }

private:
    void Close()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
        m_cd = reinterpret_cast<iconv_t>(-1);
    }

    bool m_toLocale;
    std::string m_charset;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

// Converts in as far as it can; at a sequence it cannot, gives false with in
// at that sequence, after what was converted before it.
bool Convert(iconv_t cd, const char*& in, size_t& left, std::string& out)
{
    char buffer[1024];
    while (left > 0) {
        char* to = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(cd, const_cast<char**>(&in), &left, &to, &room);
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    char* to = buffer;
    size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &room); // back to the initial shift state
    out.append(buffer, static_cast<size_t>(to - buffer));
    return true;
}

// UTF-8 text in the locale's set; '?' for a character it cannot spell.
void AppendInLocale(const std::string& charset, const std::string& utf8, std::string& out)
{
    static Conversion toLocale(true);
    const iconv_t cd = toLocale.For(charset);
    if (!cd) {
        out += utf8;
        return;
    }
    const char* in = utf8.data();
    size_t left = utf8.size();
    while (!Convert(cd, in, left, out)) {
        out += '?';
        size_t skip = 1;
        while (skip < left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
            ++skip;
        in += skip;
        left -= skip;
    }
}

// The bytes as characters of their own: ASCII as it is, every other byte
// as its private-use character.
wxString ByteChars(const char* data, size_t size)
{
    wxString text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        text += wxUniChar(b < 0x80 ? b : kByteCharBase + b);
    }
    return text;
}
} // namespace

std::string LocaleBytes(const wxString& text)
{
    const std::string charset = LocaleCharset();
    std::string out;
    out.reserve(text.length());
    std::string run; // UTF-8 up to the next byte character
    for (const wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (!IsByteChar(code)) {
            AppendUtf8(charset.empty() ? out : run, code);
            continue;
        }
        if (!run.empty()) {
            AppendInLocale(charset, run, out);
            run.clear();
        }
        out += static_cast<char>(code - kByteCharBase);
    }
    if (!run.empty())
        AppendInLocale(charset, run, out);
    return out;
}

wxString TextFromLocaleBytes(const char* data, size_t size)
{
    const std::string charset = LocaleCharset();
    wxString text;
    if (charset.empty()) {
        text = wxString(data, wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA), size);
    } else {
        static Conversion fromLocale(false);
        const iconv_t cd = fromLocale.For(charset);
        if (!cd)
            return ByteChars(data, size);
        const char* in = data;
        size_t left = size;
        std::string utf8;
        while (!Convert(cd, in, left, utf8)) {
            text += wxString::FromUTF8(utf8.data(), utf8.size());
            utf8.clear();
            text += wxUniChar(kByteCharBase + static_cast<unsigned char>(*in));
            ++in;
            --left;
            fromLocale.For(charset);
        }
        text += wxString::FromUTF8(utf8.data(), utf8.size());
    }
    // A character read that does not go back to its bytes (a private-use
    // character written out in UTF-8, a stateful set) leaves them as bytes.
    if (LocaleBytes(text) != std::string(data, size))
        return ByteChars(data, size);
    return text;
}
