#include "app/MainWindow.h"

#include "app/AppIcon.h"
#include "app/Services.h"
#include "app/StderrLog.h"
#include "ui/ZendrelFrame.h"

#include <wx/image.h>

ZendrelFrame* NewMainFrame()
{
    CreateServices();
    // Nothing here handles idle or update-UI events: the toolkit need not
    // send them to every control after each event it handles, which while
    // tools run is after each of their exits and outputs. A control that
    // needs them (wxComboCtrl and what is built on it, for one) must then
    // ask with wxWS_EX_PROCESS_IDLE or wxWS_EX_PROCESS_UI_UPDATES.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    auto* frame = new ZendrelFrame(nullptr, wxID_ANY);
    // Sent by the frame's base once ZendrelFrame's own destructor is done.
    frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame)
            DestroyServices();
        event.Skip();
    });
    return frame;
}

ZendrelFrame* OpenMainWindow()
{
    // The program's few log messages are about saving the settings, which
    // happens as the window goes: they go to standard error, not into a box
    // that would hold the closing program open, and never wait for it.
    delete wxLog::SetActiveTarget(new StderrLog);
    wxInitAllImageHandlers();
    ZendrelFrame* frame = NewMainFrame();
    frame->SetIcons(AppIcons());
    frame->Show();
    return frame;
}
