#include "ui/WindowMenus.h"

#include "ui/Controls.h"

#include <wx/intl.h>
#include <wx/menu.h>

wxMenuBar* NewMenuBar()
{
    auto* menuBar = new wxMenuBar();
    auto* fileMenu = new wxMenu();
    // The ellipsis (a dialog follows) and the keys are the same in every
    // language.
    fileMenu->Append(new wxMenuItem(fileMenu, MenuId(MenuItem::AddFolder),
                                    _("Add &Folder") + wxS("\u2026\tCtrl+Shift+O"),
                                    _("Add the audio files inside a folder"), wxITEM_NORMAL));
    // Escape stops a run wherever the keyboard focus is, or when no control
    // has it.
    fileMenu->Append(MenuId(MenuItem::Stop), _("&Stop") + wxS("\tEsc"), _("Stop the running operation"));
    fileMenu->Enable(MenuId(MenuItem::Stop), false);
    // Enabled while a run goes, as the options themselves are.
    fileMenu->Append(MenuId(MenuItem::ResetOptions), _("&Reset Options"), _("Bring every option back to its default"));
    fileMenu->AppendSeparator();
    fileMenu->Append(new wxMenuItem(fileMenu, MenuId(MenuItem::Quit), _("&Quit") + wxS("\tAlt-F4"),
                                    _("Quit the application"), wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));
    auto* helpMenu = new wxMenu();
    helpMenu->Append(new wxMenuItem(helpMenu, MenuId(MenuItem::About), _("&About") + wxS("\tF1"),
                                    _("Show info about this application"), wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("&Help"));
    return menuBar;
}
