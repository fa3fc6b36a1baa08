#include "run/ToolOutput.h"

#include <algorithm>
#include <wx/convauto.h>
#include <wx/strconv.h>

namespace
{
bool IsTrailingSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Collects rows up to the limits and notes what did not fit.
class RowSink
{
public:
    RowSink(wxArrayString& rows) : m_rows(rows) {}

    bool Full() const { return m_added == kMaxToolRows; }
    bool Cut() const { return m_cut; }
    void NoteCut() { m_cut = true; }

    void Add(wxString line)
    {
        size_t end = line.length();
        while (end > 0 && IsTrailingSpace(line[end - 1]))
            --end;
        if (end == 0)
            return;
        if (Full()) {
            m_cut = true; // a line that would have been a row is left out
            return;
        }
        if (end > kMaxRowChars) {
            end = kMaxRowChars - 1;
            line.Truncate(end);
            line << wxUniChar(0x2026);
            m_cut = true;
        } else {
            line.Truncate(end);
        }
        m_rows.Add(line);
        ++m_added;
    }

private:
    wxArrayString& m_rows;
    size_t m_added = 0;
    bool m_cut = false;
};

// The first bytes of a line that can hold a row of kMaxRowChars characters
// and a little white space after it, ending on a character's start.
size_t RowPrefix(const char* data, size_t size)
{
    const size_t most = 4 * (kMaxRowChars + 16);
    if (size <= most)
        return size;
    size_t end = most;
    while (end > most - 4 && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

wxString DecodeLine(const char* data, size_t size)
{
    const wxString utf8 = wxString::FromUTF8(data, size);
    if (!utf8.empty() || size == 0)
        return utf8;
    return wxString(data, wxConvISO8859_1, size);
}

bool HasByteOrderMark(const std::string& bytes)
{
    static const std::string marks[] = {"\xEF\xBB\xBF", std::string("\xFF\xFE", 2), std::string("\xFE\xFF", 2),
                                        std::string("\x00\x00\xFE\xFF", 4)};
    for (const std::string& mark : marks)
        if (bytes.compare(0, mark.size(), mark) == 0)
            return true;
    return false;
}

// Calls lineFn(begin, length) for each line of a sequence of T until it
// gives false.
template <typename T, typename LineFn> void ForEachLine(const T* data, size_t size, LineFn lineFn)
{
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (!lineFn(data + start, end - start))
            return;
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}
} // namespace

bool AppendToolLines(wxArrayString& rows, const std::string& bytes)
{
    RowSink sink(rows);
    if (HasByteOrderMark(bytes)) {
        wxConvAuto conv;
        const wxString text(bytes.data(), conv, bytes.size());
        ForEachLine(text.wc_str(), text.length(), [&sink](const wchar_t* line, size_t n) {
            sink.Add(wxString(line, std::min(n, kMaxRowChars + 16)));
            if (n > kMaxRowChars + 16)
                sink.NoteCut();
            return !(sink.Full() && sink.Cut());
        });
    } else {
        // Room for every row at once: grown step by step, the array would
        // copy its rows again and again.
        const size_t breaks = static_cast<size_t>(
            std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; }));
        rows.Alloc(rows.size() + std::min(breaks + 1, kMaxToolRows));
        // Each line is decoded alone, and only as much of it as a row shows.
        ForEachLine(bytes.data(), bytes.size(), [&sink](const char* line, size_t n) {
            const size_t prefix = RowPrefix(line, n);
            sink.Add(DecodeLine(line, prefix));
            if (prefix < n)
                sink.NoteCut();
            return !(sink.Full() && sink.Cut());
        });
    }
    return sink.Cut();
}
