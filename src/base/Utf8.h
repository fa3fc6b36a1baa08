#pragma once

#include <cstdint>
#include <string>
#include <wx/string.h>

// Appends the UTF-8 bytes of the code point c. Lone surrogates are written
// as three bytes, as the toolkit writes them, so that they survive a round
// trip; nothing above U+10FFFF is written (U+FFFD stands for it).
void AppendUtf8(std::string& out, uint32_t c);

// The UTF-8 bytes of the text, each character written by AppendUtf8.
std::string ToUtf8(const wxString& text);
