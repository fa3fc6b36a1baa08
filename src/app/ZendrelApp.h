#pragma once

#include <wx/app.h>

class ZendrelApp : public wxApp
{
public:
    // Builds and shows the main window. The command line is not read.
    bool OnInit() override;
};
