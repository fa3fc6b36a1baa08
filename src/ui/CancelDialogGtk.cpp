/*
 * Tries EndModal first; a dialog that is not modal to wxWidgets gets GTK's cancel response if it
 * is a GtkDialog.
 */
#include "ui/CancelDialog.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>

void CancelDialog(wxDialog& dialog)
{
    if (dialog.IsModal()) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    GtkWidget* widget = dialog.GetHandle();
    if (widget && GTK_IS_DIALOG(widget))
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
}
