#pragma once

#include <wx/string.h>

// The full path of the first runnable file called fileName in the folders
// of searchPath (a PATH value: folders separated by ':'), or an empty string.
// Empty and relative folders are skipped: a tool's stored path must mean
// the same thing whatever folder Zendrel is started from.
wxString FindOnPath(const wxString& fileName, const wxString& searchPath);
