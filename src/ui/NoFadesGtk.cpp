#include "ui/NoFades.h"

#include <gtk/gtk.h>
#include <string>
#include <wx/toplevel.h>

namespace
{
const char kStillClass[] = "zendrel-still";
} // namespace

void LeaveOutFades(wxTopLevelWindow* window)
{
    // One sheet for the whole screen, made once, that applies to what is
    // inside a window marked with the class.
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* sheet = gtk_css_provider_new();
        const std::string css = std::string(".") + kStillClass + " * { transition: none; }";
        gtk_css_provider_load_from_data(sheet, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(sheet),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return sheet;
    }();
    (void)provider;
    gtk_style_context_add_class(gtk_widget_get_style_context(window->m_widget), kStillClass);
}
