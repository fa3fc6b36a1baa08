#pragma once

#include <wx/string.h>

// The file name of an outside tool on this platform ("opusenc" here,
// "opusenc.exe" on Windows).
wxString ToolFileName(const wxString& baseName);

// True when path names an existing regular file that may be run.
bool IsRunnableFile(const wxString& path);
