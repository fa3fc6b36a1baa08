#include "ui/FileDropTarget.h"

#include "ui/ZendrelFrame.h"

wxDragResult FileDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    return OnDragOver(x, y, def);
}

wxDragResult FileDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult)
{
    // Always a copy: a move would let the file manager delete the files.
    return m_frame->IsRunning() ? wxDragNone : wxDragCopy;
}

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    if (m_frame->IsRunning())
        return false;
    // Added once the drop is over, so that a message about it does not
    // keep the file manager waiting.
    ZendrelFrame* frame = m_frame;
    frame->CallAfter([frame, names] { frame->AddPaths(names); });
    return true;
}
