/*
 * Adds or removes GTK's error style class on a field's widget; the tooltip is set either way, and
 * a null field is ignored.
 */
#include "ui/FieldMark.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void MarkWrongValue(wxWindow* field, bool wrong, const wxString& takes)
{
    if (!field)
        return;
    GtkStyleContext* style = gtk_widget_get_style_context(field->GetHandle());
    if (wrong)
        gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
    else
        gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
    field->SetToolTip(takes);
}
