/*
 * Picks the way to cancel by the loop the dialog runs: EndModal when IsModal() holds, otherwise a
 * GTK response.
 */
#include "ui/CancelDialog.h"

#include <wx/dialog.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void CancelDialog(wxDialog& dialog)
{
    if (dialog.IsModal()) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
#ifdef __WXGTK__
    GtkWidget* widget = dialog.GetHandle();
    if (widget && GTK_IS_DIALOG(widget))
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
#endif
}
