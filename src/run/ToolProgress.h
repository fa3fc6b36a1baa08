#pragma once

#include <optional>
#include <wx/string.h>

// How far a tool has come with its file, from a line of its progress: the
// encoder's "[|] 42% 00:01:50.96 …" gives 0.42; the decoder's
// "[|] 00:01:50" gives its position against seconds, the file's length,
// when that is known (more than 0). Nothing for any other line.
std::optional<double> ProgressOf(const wxString& row, double seconds);
