#pragma once

#include <wx/string.h>

// True when path names an existing regular file that may be run.
bool IsRunnableFile(const wxString& path);
// Why path cannot be run, as an errno value (ENOENT, EISDIR, EACCES); 0 when
// it names a runnable file.
int WhyNotRunnable(const wxString& path);
