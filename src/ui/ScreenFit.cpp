/*
 * Caps a window's fitted size at the work area of its display, and centres it there only when it
 * had to shrink.
 */
#include "ui/ScreenFit.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/toplevel.h>

void FitToScreen(wxTopLevelWindow* window, const std::function<void()>& allowShrinking, wxWindow* scrolled)
{
    const wxSize fitted = window->GetSize();
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    allowShrinking();
    scrolled->SetMinSize(window->FromDIP(wxSize(120, 120)));
    // A fitted 900x800 on a 1280x720 area becomes 900x720, placed 190 pixels from the area's left
    // edge.
    const wxSize size(std::min(fitted.GetWidth(), area.GetWidth()), std::min(fitted.GetHeight(), area.GetHeight()));
    window->SetMinSize(size);
    window->SetSize(size);
    if (size != fitted)
        window->SetPosition(area.GetPosition() + (area.GetSize() - size) / 2);
    window->Layout();
}
