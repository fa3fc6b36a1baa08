#pragma once

#include <string>
#include <wx/arrstr.h>

// Appends what a tool wrote on one channel to rows, one row per line: CR LF,
// LF and a lone CR each end a line, trailing white space is removed and
// lines left empty are dropped. A byte-order mark selects UTF-8, -16 or -32;
// otherwise each line is read as UTF-8, or as Latin-1 where it is not valid
// UTF-8, so no line is lost.
void AppendToolLines(wxArrayString& rows, const std::string& bytes);
