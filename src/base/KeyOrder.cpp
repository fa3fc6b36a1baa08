#include "base/KeyOrder.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The UTF-16 code units of UTF-8 text, one at a time.
class Utf16Units
{
public:
    explicit Utf16Units(std::string_view text) : m_text(text) {}

    bool Next(uint32_t& unit)
    {
        if (m_low) {
            unit = m_low;
            m_low = 0;
            return true;
        }
        if (m_at >= m_text.size())
            return false;
        uint32_t c = NextCodePoint();
        if (c >= 0x10000) {
            c -= 0x10000;
            unit = 0xD800 + (c >> 10);
            m_low = 0xDC00 + (c & 0x3FF);
        } else {
            unit = c;
        }
        return true;
    }

private:
    uint32_t NextCodePoint()
    {
        const auto lead = static_cast<unsigned char>(m_text[m_at++]);
        const size_t follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t c = follow == 3 ? lead & 0x07 : follow == 2 ? lead & 0x0F : follow == 1 ? lead & 0x1F : lead;
        for (size_t k = 0; k < follow && m_at < m_text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(m_text[m_at++]) & 0x3F);
        return c;
    }

    std::string_view m_text;
    size_t m_at = 0;
    uint32_t m_low = 0;
};
} // namespace

int CompareKeys(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    size_t at = 0;
    while (at < common && a[at] == b[at])
        ++at;
    if (at == common)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;

    const auto x = static_cast<unsigned char>(a[at]);
    const auto y = static_cast<unsigned char>(b[at]);
    // Both differ inside one character that starts at the same place.
    size_t start = at;
    while (start > 0 && (static_cast<unsigned char>(a[start]) & 0xC0) == 0x80)
        --start;
    // Below U+D000 the bytes sort as the code units do. Above it UTF-16
    // puts the characters beyond U+FFFF (surrogate pairs) before U+E000 to
    // U+FFFF, so the code units themselves are compared.
    if (static_cast<unsigned char>(a[start]) < 0xED || static_cast<unsigned char>(b[start]) < 0xED)
        return x < y ? -1 : 1;
    Utf16Units left(a.substr(start)), right(b.substr(start));
    for (;;) {
        uint32_t l = 0, r = 0;
        const bool hasLeft = left.Next(l);
        const bool hasRight = right.Next(r);
        if (!hasLeft || !hasRight)
            return hasLeft ? 1 : hasRight ? -1 : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
}
