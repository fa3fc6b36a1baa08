#pragma once

#include <cstddef>
#include <wx/statusbr.h>

class wxGauge;

// The window's status bar: a text, and beside it a gauge while a run lasts.
// The toolkit draws the text itself, out of a screen reader's sight; this
// bar also hands the text of its first field to the screen reader whenever
// it changes, whoever changes it. A new text is drawn with the window's
// next frame, like any other change.
class StatusBar : public wxStatusBar
{
public:
    StatusBar(wxWindow* parent, wxWindowID id, const wxString& name);

    // Shows the gauge, or hides it.
    void ShowGauge(bool shown);
    // How far a run has come: done of files, in hundredths of a file.
    void SetProgress(double done, size_t files);

protected:
    void DoUpdateStatusText(int number) override;

private:
    void PlaceGauge();

    wxGauge* m_gauge = nullptr;
};
