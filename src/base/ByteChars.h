#pragma once

#include <wx/defs.h>

// Where a byte that is no text goes in a string: U+100000 + the byte, in the
// supplementary private use area, where the toolkit's UTF-8 file name rule
// puts an undecodable byte. File names and the locale's text both use it, so
// that such a byte goes out again unchanged.
inline constexpr wxUint32 kByteCharBase = 0x100000;

inline bool IsByteChar(wxUint32 c)
{
    return c >= kByteCharBase && c < kByteCharBase + 0x100;
}
