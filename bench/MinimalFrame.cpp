// The reference for the start-up figure: a bare frame with the same kinds
// and numbers of controls as Zendrel's window, built without any of
// Zendrel's code, that quits once it is shown and idle.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "PeakMemory.h"

// OnInit builds the whole window, shows it and leaves the rest to an idle handler, so the peak is
// read only once the event loop runs and the frame is on screen. The controls have no handlers:
// they are there to be created and laid out. Sizers nest from the innermost rows out to the
// panel's, which is set before the frame is fitted around it.
class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        // Windows belong to their parents and sizers to the window they are set on, so nothing
        // here is deleted by hand.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal");
        auto* panel = new wxPanel(frame);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);

        auto* files = new wxStaticBoxSizer(wxVERTICAL, panel, "Files");
        files->Add(new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(450, 330), 0, nullptr, wxLB_EXTENDED), 1,
                   wxEXPAND);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        for (const char* label : {"Add", "Select", "Info", "Clear", "Remove", "Remove all"})
            buttons->Add(new wxButton(panel, wxID_ANY, label));
        files->Add(buttons);
        columns->Add(files, 1, wxEXPAND);

        auto* options = new wxBoxSizer(wxVERTICAL);
        for (int box = 0; box < 2; ++box) {
            auto* group = new wxStaticBoxSizer(wxVERTICAL, panel, box ? "Decoding" : "Encoding");
            auto* grid = new wxFlexGridSizer(0, 2, 0, 17);
            // Encoding gets 8 rows and Decoding 4. Even rows pair the check box with a text field,
            // odd ones with a choice: 12 check boxes, 6 text fields and 6 choices in all.
            for (int row = 0; row < (box ? 4 : 8); ++row) {
                grid->Add(new wxCheckBox(panel, wxID_ANY, "Option"));
                if (row % 2)
                    grid->Add(new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxSize(100, -1), 0, nullptr));
                else
                    grid->Add(new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(100, 22)));
            }
            group->Add(grid);
            options->Add(group);
        }
        auto* run = new wxBoxSizer(wxHORIZONTAL);
        run->Add(new wxButton(panel, wxID_ANY, "Encode"));
        run->Add(new wxButton(panel, wxID_ANY, "Decode"));
        options->Add(run);
        columns->Add(options);

        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(columns, 1, wxEXPAND);
        auto* args = new wxStaticBoxSizer(wxVERTICAL, panel, "Args");
        args->Add(new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 0, wxEXPAND);
        all->Add(args, 0, wxEXPAND);
        panel->SetSizer(all);

        auto* menuBar = new wxMenuBar();
        auto* fileMenu = new wxMenu();
        fileMenu->Append(wxID_EXIT, "Quit\tAlt-F4");
        menuBar->Append(fileMenu, "&File");
        auto* helpMenu = new wxMenu();
        helpMenu->Append(wxID_ABOUT, "About\tF1");
        menuBar->Append(helpMenu, "Help");
        frame->SetMenuBar(menuBar);
        frame->SetStatusBar(new wxStatusBar(frame));
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(panel, 1, wxEXPAND);
        frame->SetSizerAndFit(frameSizer);
        frame->Show();

        // An idle event can come before the frame is on screen; it is passed over and a later one
        // does the work. The pointer is captured by value because OnInit has returned by then.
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
