#include "run/ToolProgress.h"

#include <algorithm>

namespace
{
bool Digit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Digits from at on as a number; at moves past them. False when there are
// none or too many.
bool Number(const wxString& text, size_t& at, unsigned& value)
{
    const size_t start = at;
    value = 0;
    while (at < text.length() && Digit(text[at]) && at - start < 9)
        value = value * 10 + static_cast<unsigned>(text[at++].GetValue() - '0');
    return at > start && (at == text.length() || !Digit(text[at]));
}
} // namespace

std::optional<double> ProgressOf(const wxString& row, double seconds)
{
    // "[" spinner "]", then spaces.
    if (row.length() < 5 || row[0] != '[' || row[2] != ']' || row[3] != ' ')
        return std::nullopt;
    size_t at = 3;
    while (at < row.length() && row[at] == ' ')
        ++at;
    unsigned first = 0;
    if (!Number(row, at, first) || at >= row.length())
        return std::nullopt;
    if (row[at] == '%')
        return std::min(first, 100u) / 100.0;
    // hh:mm:ss, the seconds perhaps with a fraction.
    unsigned minutes = 0;
    unsigned wholeSeconds = 0;
    if (row[at] != ':' || !Number(row, ++at, minutes) || at >= row.length() || row[at] != ':' ||
        !Number(row, ++at, wholeSeconds) || seconds <= 0)
        return std::nullopt;
    const double position = first * 3600.0 + minutes * 60.0 + wholeSeconds;
    return std::clamp(position / seconds, 0.0, 1.0);
}
