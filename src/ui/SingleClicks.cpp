/*
 * Drops the second click of a double click, using state shared by the watched buttons: a
 * double-click press sets a flag, and the next click is dropped if it has the last counted click's
 * id and comes soon enough after it.
 */
#include "ui/SingleClicks.h"

#include <wx/button.h>
#include <wx/settings.h>

namespace
{
// The time within which a second click makes a double click.
int DoubleClickMs()
{
    const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return ms > 0 ? ms : 500;
}
} // namespace

void SingleClicks::Watch(wxButton* button, std::function<void()> clicked)
{
    button->Bind(wxEVT_BUTTON, [this, clicked = std::move(clicked)](wxCommandEvent& event) {
        const auto now = std::chrono::steady_clock::now();
        const bool second =
            m_secondClick && event.GetId() == m_lastId && now - m_last < std::chrono::milliseconds(DoubleClickMs());
        m_secondClick = false;
        if (second)
            return;
        m_lastId = event.GetId();
        m_last = now;
        clicked();
    });
    button->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        m_secondClick = true;
        event.Skip();
    });
    button->Bind(wxEVT_LEFT_UP, [this, button](wxMouseEvent& event) {
        // The click's own event may still follow this release, so the flag is cleared later, from
        // the event loop.
        if (m_secondClick)
            button->CallAfter([this] { m_secondClick = false; });
        event.Skip();
    });
}
