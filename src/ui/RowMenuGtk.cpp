// What the row menu asks of GTK: a folder opens through GIO, in the
// application the desktop gives folders to.
#include "ui/RowMenu.h"

#include "base/FileNameBytes.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <wx/menu.h>

void PopDown(wxMenu& menu)
{
    gtk_menu_popdown(GTK_MENU(menu.m_menu));
}

wxString OpenFolder(const wxString& folder)
{
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(FileNameBytes(folder).c_str(), nullptr, &error);
    if (uri && g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
        g_free(uri);
        return wxString();
    }
    g_free(uri);
    const wxString why = error ? wxString::FromUTF8(error->message) : wxString();
    if (error)
        g_error_free(error);
    return why;
}
