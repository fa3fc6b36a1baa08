// The program's start-up, for the benchmark: the real window with its icons,
// opened the way the program opens it. Quits once the window is shown and
// idle and reports the peak memory.
#include "PeakMemory.h"
#include "app/MainWindow.h"
#include "ui/ZendrelFrame.h"

#include <wx/app.h>

class StartupProbe : public wxApp
{
public:
    bool OnInit() override
    {
        ZendrelFrame* frame = OpenMainWindow();
        SetTopWindow(frame);
        Bind(wxEVT_IDLE, [this, frame](wxIdleEvent&) {
            if (m_done || !frame->IsShownOnScreen())
                return;
            m_done = true;
            ReportPeakMemory();
            frame->Close();
        });
        return true;
    }

private:
    bool m_done = false;
};

wxIMPLEMENT_APP(StartupProbe);
