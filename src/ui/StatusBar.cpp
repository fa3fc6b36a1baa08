#include "ui/StatusBar.h"

#include "ui/Accessible.h"

#include <algorithm>
#include <wx/gauge.h>

namespace
{
constexpr int kStepsPerFile = 100;
} // namespace

StatusBar::StatusBar(wxWindow* parent, wxWindowID id, const wxString& name) : wxStatusBar(parent, id, 0, name)
{
    SetAccessibleStatus(this, wxString());
    const int widths[] = {-1, FromDIP(160)};
    const int styles[] = {wxSB_NORMAL, wxSB_NORMAL};
    SetFieldsCount(2, widths);
    SetStatusStyles(2, styles);
    m_gauge = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_gauge->Hide();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceGauge();
        event.Skip();
    });
}

void StatusBar::ShowGauge(bool shown)
{
    m_gauge->Show(shown);
    if (shown)
        PlaceGauge();
}

void StatusBar::SetProgress(double done, size_t files)
{
    // Within each file too, as its tool tells how far it is.
    m_gauge->SetRange(static_cast<int>(std::max<size_t>(1, files)) * kStepsPerFile);
    m_gauge->SetValue(static_cast<int>(done * kStepsPerFile));
}

void StatusBar::PlaceGauge()
{
    wxRect field;
    if (GetFieldRect(1, field))
        m_gauge->SetSize(field.Deflate(2));
}

void StatusBar::DoUpdateStatusText(int number)
{
    // The toolkit's own bar paints itself at once, for a text shown before
    // a long step that holds up the event loop; nothing here does that, and
    // a run's progress would pay for the paint many times a second.
    wxRect field;
    if (GetFieldRect(number, field))
        RefreshRect(field);
    if (number == 0)
        SetAccessibleStatus(this, GetStatusText(0));
}
