#pragma once

#include <cstddef>
#include <string>
#include <wx/arrstr.h>

// How much of a tool's output becomes rows: far more than any real tool
// prints, little enough for the list to stay quick.
constexpr size_t kMaxToolRows = 100000;
constexpr size_t kMaxRowChars = 4096;

// Appends what a tool wrote on one channel to rows, one row per line: CR LF,
// LF and a lone CR each end a line, trailing white space is removed and
// lines left empty are dropped. A byte-order mark selects UTF-8, -16 or -32;
// otherwise each line is read as UTF-8, or as Latin-1 where it is not valid
// UTF-8, so no line is lost. At most kMaxToolRows rows are added, each of at
// most kMaxRowChars characters (a longer line is cut and ends in "…"). True
// when anything was left out or cut.
bool AppendToolLines(wxArrayString& rows, const std::string& bytes);
