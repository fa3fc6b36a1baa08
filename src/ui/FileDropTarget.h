#pragma once

#include <wx/dnd.h>

class ZendrelFrame;

// Takes files and folders dropped from a file manager onto the list and
// adds them as the command line does. A drop is refused while a run goes.
class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(ZendrelFrame* frame) : m_frame(frame) {}

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    ZendrelFrame* m_frame;
};
