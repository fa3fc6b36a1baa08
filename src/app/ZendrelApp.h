#pragma once

#include <wx/app.h>

class ZendrelApp : public wxApp
{
public:
    // Builds and shows the main window and lists the files named on the
    // command line.
    bool OnInit() override;
    // Ends what finished tools left running.
    int OnExit() override;
};
