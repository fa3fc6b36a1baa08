/*
 * Turns off GTK's overlay scrolling where the window's widget is a scrolled window.
 */
#include "ui/ScreenFit.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void KeepScrollbarsShown(wxWindow* window)
{
    if (GTK_IS_SCROLLED_WINDOW(window->m_widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(window->m_widget), FALSE);
}
