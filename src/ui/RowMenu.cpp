/*
 * Shows a row's menu, waits for the choice, and acts on it once the menu is gone. While the menu
 * is up, a pointer shared within the file lets CloseRowMenu, called from an event handled
 * meanwhile, take it down. ShowRowMenu then gets no item back and returns an empty text.
 */
#include "ui/RowMenu.h"

#include "base/FileNameBytes.h"

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace
{
enum RowMenuItem
{
    kOpenFolder = wxID_HIGHEST + 1,
    kCopyCommand
};

// Points at a local of ShowRowMenu, so it must be null again before that function returns.
wxMenu* openMenu = nullptr;

// The output when it is there, else the file.
wxString ShownFile(const RowSource& source)
{
    // An output that is named but not on disk, as before its run, falls back to the listed file.
    if (!source.output.empty() && wxFileName::Exists(source.output))
        return source.output;
    return source.file;
}
} // namespace

wxString ShowRowMenu(wxWindow* list, const wxPoint& at, const RowSource& source)
{
    wxMenu menu;
    menu.Append(kOpenFolder, _("Open Containing Folder"));
    menu.Append(kCopyCommand, _("Copy Command"));
    menu.Enable(kCopyCommand, !source.command.empty());
    openMenu = &menu;
    const int chosen = list->GetPopupMenuSelectionFromUser(menu, at);
    openMenu = nullptr;
    switch (chosen) {
    case kOpenFolder: {
        const wxString folder = wxFileName(ShownFile(source)).GetPath();
        const wxString why = OpenFolder(folder);
        if (why.empty())
            return wxString();
        return wxString::Format(_("The folder \"%s\" cannot be opened: %s"), DisplayFileName(folder), why);
    }
    case kCopyCommand:
        if (wxTheClipboard->Open()) {
            // The clipboard takes ownership of the data object, so it is not deleted here.
            wxTheClipboard->SetData(new wxTextDataObject(source.command));
            wxTheClipboard->Close();
        }
        return wxString();
    default:
        return wxString();
    }
}

bool CloseRowMenu()
{
    if (!openMenu)
        return false;
    PopDown(*openMenu);
    return true;
}
