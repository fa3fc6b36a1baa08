#include "run/ToolOutput.h"

#include <wx/convauto.h>
#include <wx/strconv.h>

namespace
{
bool IsTrailingSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void AppendLine(wxArrayString& rows, wxString line)
{
    size_t end = line.length();
    while (end > 0 && IsTrailingSpace(line[end - 1]))
        --end;
    if (end == 0)
        return;
    line.Truncate(end);
    rows.Add(line);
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

// Calls lineFn(begin, length) for each line of a sequence of T.
template <typename T, typename LineFn> void ForEachLine(const T* data, size_t size, LineFn lineFn)
{
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        lineFn(data + start, end - start);
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void AppendTextLines(wxArrayString& rows, const wxString& text)
{
    ForEachLine(text.wc_str(), text.length(),
                [&rows](const wchar_t* line, size_t n) { AppendLine(rows, wxString(line, n)); });
}
} // namespace

void AppendToolLines(wxArrayString& rows, const std::string& bytes)
{
    if (HasByteOrderMark(bytes)) {
        wxConvAuto conv;
        AppendTextLines(rows, wxString(bytes.data(), conv, bytes.size()));
        return;
    }
    // Tools almost always write valid UTF-8: decode it in one pass, and line
    // by line only when it is not.
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty()) {
        AppendTextLines(rows, text);
        return;
    }
    ForEachLine(bytes.data(), bytes.size(),
                [&rows](const char* line, size_t n) { AppendLine(rows, DecodeLine(line, n)); });
}
