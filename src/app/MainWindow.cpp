#include "app/MainWindow.h"

#include "app/AppIcon.h"
#include "ui/ZendrelFrame.h"

#include <wx/image.h>
#include <wx/log.h>

ZendrelFrame* OpenMainWindow()
{
    // The program's few log messages are about saving the settings, which
    // happens as the window goes: they go to standard error, not into a box
    // that would hold the closing program open.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    auto* frame = new ZendrelFrame(nullptr, wxID_ANY);
    frame->SetIcons(AppIcons());
    frame->Show();
    return frame;
}
