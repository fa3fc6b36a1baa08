#include "app/ZendrelApp.h"

#include "app/AppIcon.h"
#include "ui/ZendrelFrame.h"

#include <wx/image.h>

wxIMPLEMENT_APP(ZendrelApp);

bool ZendrelApp::OnInit()
{
    wxInitAllImageHandlers();
    auto* frame = new ZendrelFrame(nullptr, wxID_ANY);
    frame->SetIcons(AppIcons());
    frame->Show();
    SetTopWindow(frame);
    return true;
}
