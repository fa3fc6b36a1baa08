#include "app/MainWindow.h"

#include "app/AppIcon.h"
#include "app/StderrLog.h"
#include "ui/ZendrelFrame.h"

#include <wx/image.h>

ZendrelFrame* OpenMainWindow()
{
    // The program's few log messages are about saving the settings, which
    // happens as the window goes: they go to standard error, not into a box
    // that would hold the closing program open, and never wait for it.
    delete wxLog::SetActiveTarget(new StderrLog);
    wxInitAllImageHandlers();
    auto* frame = new ZendrelFrame(nullptr, wxID_ANY);
    frame->SetIcons(AppIcons());
    frame->Show();
    return frame;
}
