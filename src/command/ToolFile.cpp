#include "command/ToolFile.h"

#include "base/FileNameBytes.h"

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
    const std::string native = FileNameBytes(path);
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native.c_str(), X_OK) == 0;
#else
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
#endif
}
