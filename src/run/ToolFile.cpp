/*
 * Gives a tool's file name on the platform and tells whether a path can be run as a program.
 */
#include "run/ToolFile.h"

#include <wx/filename.h>

#ifdef __UNIX__
#include <sys/stat.h>
#include <unistd.h>
#endif

wxString ToolFileName(const wxString& baseName)
{
#ifdef __WINDOWS__
    return baseName + wxS(".exe");
#else
    return baseName;
#endif
}

bool IsRunnableFile(const wxString& path)
{
    if (path.empty())
        return false;
#ifdef __UNIX__
    const wxCharBuffer native = path.fn_str();
    struct stat st;
    // A directory may have execute permission too, hence the test for a regular file.
    return stat(native.data(), &st) == 0 && S_ISREG(st.st_mode) && access(native.data(), X_OK) == 0;
#else
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
#endif
}
