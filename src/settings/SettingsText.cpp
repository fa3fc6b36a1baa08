#include "settings/SettingsText.h"

#include "base/KeyOrder.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
const std::string_view kSeparator = " = ";

// Well-formed UTF-8, where encoded surrogates also count (a lone surrogate
// in a value is saved that way).
bool IsUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        size_t follow = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (*p >= 0xC2 && *p <= 0xDF) {
            follow = 1;
        } else if (*p >= 0xE0 && *p <= 0xEF) {
            follow = 2;
            low = *p == 0xE0 ? 0xA0 : 0x80;
        } else if (*p >= 0xF0 && *p <= 0xF4) {
            follow = 3;
            low = *p == 0xF0 ? 0x90 : 0x80;
            high = *p == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - p) <= follow || p[1] < low || p[1] > high)
            return false;
        for (size_t k = 2; k <= follow; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += follow + 1;
    }
    return true;
}

size_t HighBytes(std::string_view text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

// Widens the lines that are no UTF-8 from Latin-1 to UTF-8, inside the
// string's own storage when its capacity allows: from the back, each line
// moved by what the lines before it gain. growth is what they gain in all.
void WidenLatin1Lines(std::string& text, size_t growth)
{
    size_t from = text.size();
    text.resize(from + growth);
    size_t to = text.size();
    char* const data = text.data();
    // Once nothing before a line grows, the rest stays where it is.
    while (to > from) {
        const size_t end = std::string_view(data, from).find_last_of("\r\n");
        const size_t start = end == std::string_view::npos ? 0 : end + 1;
        const std::string_view line(data + start, from - start);
        if (IsUtf8(line)) {
            to -= line.size();
            std::memmove(data + to, line.data(), line.size());
        } else {
            for (size_t at = from; at-- > start;) {
                const auto c = static_cast<unsigned char>(data[at]);
                if (c < 0x80) {
                    data[--to] = static_cast<char>(c);
                } else {
                    data[--to] = static_cast<char>(0x80 | (c & 0x3F));
                    data[--to] = static_cast<char>(0xC0 | (c >> 6));
                }
            }
        }
        from = start;
        if (from == 0)
            break;
        data[--to] = data[--from]; // the line end
    }
}

uint32_t ReadUnit(const unsigned char* p, size_t width, bool bigEndian)
{
    uint32_t unit = 0;
    for (size_t k = 0; k < width; ++k)
        unit |= static_cast<uint32_t>(p[bigEndian ? width - 1 - k : k]) << (8 * k);
    return unit;
}

// UTF-16 or UTF-32 text after its byte-order mark; a lone surrogate is
// kept, a last incomplete unit dropped.
std::string WideToUtf8(std::string_view bytes, size_t width, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / width * 3);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / width;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = ReadUnit(p + i * width, width, bigEndian);
        if (width == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t low = ReadUnit(p + (i + 1) * width, width, bigEndian);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

void SettingsText::Assign(std::string bytes)
{
    m_index.clear();
    // Offsets are 32 bits wide and decoding at most doubles the text; the
    // file reader refuses files anywhere near this size.
    const size_t most = std::numeric_limits<uint32_t>::max() / 2;
    if (bytes.size() > most)
        bytes.resize(most);
    Decode(std::move(bytes));
    Index();
}

void SettingsText::Decode(std::string bytes)
{
    const std::string_view view(bytes);
    if (StartsWith(view, std::string_view("\x00\x00\xFE\xFF", 4))) {
        m_text = WideToUtf8(view.substr(4), 4, true);
    } else if (StartsWith(view, std::string_view("\xFF\xFE\x00\x00", 4))) {
        m_text = WideToUtf8(view.substr(4), 4, false);
    } else if (StartsWith(view, "\xFE\xFF")) {
        m_text = WideToUtf8(view.substr(2), 2, true);
    } else if (StartsWith(view, "\xFF\xFE")) {
        m_text = WideToUtf8(view.substr(2), 2, false);
    } else {
        // Lines that are no UTF-8 are widened as they are indexed.
        if (StartsWith(view, "\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        m_text = std::move(bytes);
    }
}

void SettingsText::Index()
{
    const std::string_view text(m_text);
    // Room for every line at once: reserved pages that are never written
    // take no memory, and the index never moves while it grows.
    m_index.reserve(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r') + 1);
    // What the Latin-1 lines so far gain when widened: each entry is
    // indexed where it will stand.
    size_t growth = 0;
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        const bool latin1 = !IsUtf8(line);
        if (!line.empty() && line[0] != ';') {
            const size_t separator = line.find(kSeparator);
            if (separator != std::string_view::npos) {
                const size_t keyLength = separator + (latin1 ? HighBytes(line.substr(0, separator)) : 0);
                m_index.push_back({static_cast<uint32_t>(start + growth), static_cast<uint32_t>(keyLength), latin1});
            }
        }
        if (latin1)
            growth += HighBytes(line);
        start = stop + (stop + 1 < text.size() && text[stop] == '\r' && text[stop + 1] == '\n' ? 2 : 1);
    }
    if (growth > 0)
        WidenLatin1Lines(m_text, growth);

    // A file written by the program is sorted already.
    const auto before = [this](const Entry& x, const Entry& y) {
        const int order = CompareKeys(KeyOf(x), KeyOf(y));
        return order < 0 || (order == 0 && x.start < y.start);
    };
    if (!std::is_sorted(m_index.begin(), m_index.end(), before))
        std::sort(m_index.begin(), m_index.end(), before);
    // Of the lines of one key, the last in the file wins.
    size_t kept = 0;
    for (size_t i = 0; i < m_index.size(); ++i) {
        if (i + 1 < m_index.size() && KeyOf(m_index[i]) == KeyOf(m_index[i + 1]))
            continue;
        m_index[kept++] = m_index[i];
    }
    m_index.resize(kept);
}

std::string_view SettingsText::KeyOf(const Entry& entry) const
{
    return std::string_view(m_text).substr(entry.start, entry.keyLength);
}

std::string_view SettingsText::Key(size_t position) const
{
    return KeyOf(m_index[position]);
}

std::string_view SettingsText::LineOf(const Entry& entry) const
{
    const std::string_view text(m_text);
    const size_t stop = text.find_first_of("\r\n", entry.start + entry.keyLength);
    return text.substr(entry.start, stop == std::string_view::npos ? std::string_view::npos : stop - entry.start);
}

std::string_view SettingsText::Value(size_t position) const
{
    const Entry& entry = m_index[position];
    return LineOf(entry).substr(entry.keyLength + kSeparator.size());
}

void SettingsText::AppendAsRead(std::string& out, size_t position) const
{
    const Entry& entry = m_index[position];
    const std::string_view line = LineOf(entry);
    if (!entry.latin1) {
        out.append(line);
        return;
    }
    // Back from UTF-8 to the Latin-1 bytes: two bytes for each of them
    // that was widened.
    for (size_t at = 0; at < line.size(); ++at) {
        const auto c = static_cast<unsigned char>(line[at]);
        out += c < 0x80 ? static_cast<char>(c)
                        : static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(line[++at]) & 0x3F));
    }
}

bool SettingsText::Find(std::string_view key, std::string_view* value) const
{
    const auto it =
        std::lower_bound(m_index.begin(), m_index.end(), key, [this](const Entry& entry, std::string_view wanted) {
            return CompareKeys(KeyOf(entry), wanted) < 0;
        });
    if (it == m_index.end() || KeyOf(*it) != key)
        return false;
    if (value)
        *value = Value(static_cast<size_t>(it - m_index.begin()));
    return true;
}
