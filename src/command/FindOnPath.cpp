/*
 * Tries the folders from left to right, so an earlier one wins over a later one.
 */
#include "command/FindOnPath.h"

#include "command/ToolFile.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

wxString FindOnPath(const wxString& fileName, const wxString& searchPath)
{
    wxStringTokenizer folders(searchPath, wxS(":"), wxTOKEN_RET_EMPTY_ALL);
    while (folders.HasMoreTokens()) {
        const wxString folder = folders.GetNextToken();
        // Of ".::/usr/bin", just /usr/bin is tried: "." is relative and the second folder is
        // empty.
        if (folder.empty() || !wxIsAbsolutePath(folder))
            continue;
        const wxString candidate = wxFileName(folder, fileName).GetFullPath();
        if (IsRunnableFile(candidate))
            return candidate;
    }
    return wxString();
}
