#include "run/ToolOutput.h"

#include "base/LocaleText.h"

#include <algorithm>
#include <wx/convauto.h>
#include <wx/strconv.h>

namespace
{
bool IsTrailingSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The bytes of a line that can hold a row of kMaxRowChars characters and a
// little white space after it.
constexpr size_t kLinePrefixBytes = 4 * (kMaxRowChars + 16);

// The first bytes of a line that can hold a row, ending on a character's
// start.
size_t RowPrefix(const char* data, size_t size)
{
    const size_t most = kLinePrefixBytes;
    if (size <= most)
        return size;
    size_t end = most;
    while (end > most - 4 && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

bool linesInLocale = false;

wxString DecodeLine(const char* data, size_t size)
{
    if (linesInLocale)
        return TextFromLocaleBytes(data, size);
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
    ToolLines lines;
    lines.Follow(rows);
    lines.Add(bytes.data(), bytes.size());
    const bool cut = lines.Finish();
    lines.TakeRows(rows);
    return cut;
}

void ToolLines::Follow(wxArrayString& rows)
{
    m_rows.swap(rows);
    m_room = m_rows.size();
}

void ToolLines::TakeRows(wxArrayString& rows)
{
    rows.swap(m_rows);
    m_rows.clear();
    m_room = 0;
}

bool ToolLines::Done() const
{
    return m_added == kMaxToolRows && m_cut;
}

void ToolLines::Add(const char* data, size_t size)
{
    if (m_reading == Reading::Undecided) {
        // A byte-order mark is at most four bytes long.
        m_pending.append(data, size);
        if (m_pending.size() < 4)
            return;
        m_reading = HasByteOrderMark(m_pending) ? Reading::Whole : Reading::ByLine;
        if (m_reading == Reading::ByLine) {
            std::string first;
            first.swap(m_pending);
            AddLines(first.data(), first.size());
        }
        return;
    }
    if (m_reading == Reading::Whole)
        m_pending.append(data, size);
    else
        AddLines(data, size);
}

void ToolLines::AddLines(const char* data, size_t size)
{
    if (Done())
        return;
    const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    const char* end = data + size;
    const char* lastBreak = end;
    while (lastBreak != data && !isBreak(lastBreak[-1]))
        --lastBreak;
    if (lastBreak == data) {
        KeepPending(data, size);
        return;
    }
    // Room for this part's rows at once, and for as many again: grown
    // step by step, the array would copy its rows again and again.
    const size_t breaks = static_cast<size_t>(std::count_if(data, lastBreak, isBreak));
    const size_t needed = std::min(m_added + breaks, kMaxToolRows) + m_rows.size() - m_added;
    if (needed > m_room) {
        m_room = std::max(needed, 2 * m_room);
        m_rows.Alloc(m_room);
    }
    const char* start = data;
    if (!m_pending.empty()) {
        // The line begun in an earlier part ends here.
        const char* lineEnd = std::find_if(data, lastBreak, isBreak);
        KeepPending(data, static_cast<size_t>(lineEnd - data));
        AddLine(m_pending.data(), m_pending.size());
        m_pending.clear();
        start = lineEnd;
    }
    ForEachLine(start, static_cast<size_t>(lastBreak - start), [this](const char* line, size_t n) {
        AddLine(line, n);
        return !Done();
    });
    if (!Done())
        KeepPending(lastBreak, static_cast<size_t>(end - lastBreak));
}

void ToolLines::KeepPending(const char* data, size_t size)
{
    // Only as much of a line is kept as its row can show, and a byte more
    // to tell that the line goes on.
    const size_t most = kLinePrefixBytes + 1;
    const size_t room = most - std::min(m_pending.size(), most);
    m_pending.append(data, std::min(size, room));
}

void ToolLines::AddLine(const char* line, size_t size)
{
    // Each line is decoded alone, and only as much of it as a row shows.
    const size_t prefix = RowPrefix(line, size);
    AddRow(DecodeLine(line, prefix));
    if (prefix < size)
        m_cut = true;
}

void ToolLines::AddRow(wxString line)
{
    size_t end = line.length();
    while (end > 0 && IsTrailingSpace(line[end - 1]))
        --end;
    if (end == 0)
        return;
    if (m_added == kMaxToolRows) {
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
    // The list would show the row only up to its first NUL.
    if (line.find(wxUniChar(0)) != wxString::npos)
        line.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    m_rows.Add(line);
    ++m_added;
    if (m_watch)
        m_watch(m_rows.Last());
}

bool ToolLines::Finish()
{
    if (m_reading != Reading::ByLine && HasByteOrderMark(m_pending)) {
        wxConvAuto conv;
        const wxString text(m_pending.data(), conv, m_pending.size());
        ForEachLine(text.wc_str(), text.length(), [this](const wchar_t* line, size_t n) {
            AddRow(wxString(line, std::min(n, kMaxRowChars + 16)));
            if (n > kMaxRowChars + 16)
                m_cut = true;
            return !Done();
        });
    } else if (!Done() && !m_pending.empty()) {
        // The last line, ended by the end of the output. Undecided output
        // of fewer than four bytes has no byte-order mark: it is lines.
        std::string rest;
        rest.swap(m_pending);
        AddLines(rest.data(), rest.size());
        if (!m_pending.empty())
            AddLine(m_pending.data(), m_pending.size());
    }
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_reading = Reading::ByLine;
    return m_cut;
}

void ReadToolLinesInLocale()
{
    linesInLocale = true;
}
