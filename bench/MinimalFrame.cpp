// The smallest window program: an empty frame that quits once it is shown
// and idle. The reference for the start-up figure.
#include <wx/app.h>
#include <wx/frame.h>

#include "PeakMemory.h"

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal");
        frame->Show();
        Bind(wxEVT_IDLE, [frame](wxIdleEvent&) {
            if (!frame->IsShownOnScreen())
                return;
            ReportPeakMemory();
            frame->Close();
        });
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
