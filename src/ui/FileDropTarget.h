#pragma once

#include <functional>
#include <wx/dnd.h>

// Takes files and folders dropped from a file manager onto the list and
// hands them to add, which should add them once the drop is over, so that a
// message about them does not keep the file manager waiting. A drop is
// refused while busy says so (a run goes).
class FileDropTarget : public wxFileDropTarget
{
public:
    FileDropTarget(std::function<bool()> busy, std::function<void(const wxArrayString& names)> add)
        : m_busy(std::move(busy)), m_add(std::move(add))
    {
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    std::function<bool()> m_busy;
    std::function<void(const wxArrayString& names)> m_add;
};
