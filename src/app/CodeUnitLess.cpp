#include "app/CodeUnitLess.h"

#include <algorithm>

namespace
{
// Maps a code point to a key that sorts the way its first UTF-16 code unit
// does: characters above U+FFFF are written with surrogates (D800-DFFF) and
// so sort before U+E000-U+FFFF.
unsigned long Utf16Key(wxUniChar c)
{
    const unsigned long cp = c.GetValue();
    if (cp < 0xD800)
        return cp;
    if (cp >= 0xE000 && cp <= 0xFFFF)
        return cp + 0x100000;
    return cp < 0xE000 ? cp : 0xD800 + (cp - 0x10000);
}
} // namespace

bool CodeUnitLess::operator()(const wxString& a, const wxString& b) const
{
    const size_t n = std::min(a.length(), b.length());
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar ca = a[i];
        const wxUniChar cb = b[i];
        if (ca != cb)
            return Utf16Key(ca) < Utf16Key(cb);
    }
    return a.length() < b.length();
}
