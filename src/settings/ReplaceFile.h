#pragma once

#include <string>
#include <wx/string.h>

// Replaces the content of the file at path with bytes in one step: the bytes
// go to a new file beside the target, which is flushed to disk and then
// renamed over the target. On any failure the target keeps its old content
// and no stray file is left. A symbolic link is followed, so the file it
// points to is replaced and the link stays a link.
bool ReplaceFile(const wxString& path, const std::string& bytes);
