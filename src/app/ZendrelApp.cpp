#include "app/ZendrelApp.h"

#include "app/AppIcon.h"
#include "ui/ZendrelFrame.h"

#include <wx/image.h>

#ifdef ZENDREL_STARTUP_PROBE
#include "PeakMemory.h"
#endif

wxIMPLEMENT_APP(ZendrelApp);

bool ZendrelApp::OnInit()
{
    wxInitAllImageHandlers();
    auto* frame = new ZendrelFrame(nullptr, wxID_ANY);
    frame->SetIcons(AppIcons());
    frame->Show();
    SetTopWindow(frame);
#ifdef ZENDREL_STARTUP_PROBE
    // The benchmark's build of the program: it quits once the window is
    // shown and idle, so that the start-up can be timed.
    Bind(wxEVT_IDLE, [frame](wxIdleEvent&) {
        if (!frame->IsShownOnScreen())
            return;
        ReportPeakMemory();
        frame->Close();
    });
#endif
    return true;
}
