#pragma once

#include <cstddef>
#include <string>
#include <wx/string.h>

// Text as a terminal or a pipe takes it from the program without a window:
// in the character set of the locale (LC_CTYPE), or UTF-8 where that is
// ASCII alone ("C"), as GLib reads names there. Lossless for bytes: a byte
// that is no text in that set becomes the private-use character
// U+100000 + byte, as in a file name (base/FileNameBytes.h), and goes out
// again as that byte.

// The text's bytes. A character the set does not have is written as the
// system spells it there ("„" as '"' in ISO-8859-1), else as '?'.
std::string LocaleBytes(const wxString& text);

// The text of bytes in that set, such that LocaleBytes gives them back.
wxString TextFromLocaleBytes(const char* data, size_t size);
