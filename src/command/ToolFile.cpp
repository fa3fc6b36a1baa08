#include "command/ToolFile.h"

#include "base/FileNameBytes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool IsRunnableFile(const wxString& path)
{
    return WhyNotRunnable(path) == 0;
}

int WhyNotRunnable(const wxString& path)
{
    // A NUL ends the name the system is given: what is left of it is not the
    // file meant.
    if (path.empty() || path.find(wxUniChar(0)) != wxString::npos)
        return ENOENT;
    const std::string native = FileNameBytes(path);
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EACCES; // what the system says when asked to run one
    return access(native.c_str(), X_OK) == 0 ? 0 : errno;
}
