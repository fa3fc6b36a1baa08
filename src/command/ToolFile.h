#pragma once

#include <wx/string.h>

// The file name of an outside tool on this platform ("opusenc" here,
// "opusenc.exe" on Windows).
wxString ToolFileName(const wxString& baseName);

// True when path names an existing regular file that may be run.
bool IsRunnableFile(const wxString& path);
// Why path cannot be run, as an errno value (ENOENT, EISDIR, EACCES); 0 when
// it names a runnable file.
int WhyNotRunnable(const wxString& path);
