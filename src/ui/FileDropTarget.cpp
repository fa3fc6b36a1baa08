#include "ui/FileDropTarget.h"

wxDragResult FileDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    return OnDragOver(x, y, def);
}

wxDragResult FileDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult)
{
    // Always a copy: a move would let the file manager delete the files.
    return m_busy() ? wxDragNone : wxDragCopy;
}

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    if (m_busy())
        return false;
    m_add(names);
    return true;
}
