#include "ui/ListBoxRows.h"

#include <wx/listbox.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void SelectAllRows(wxListBox* listBox)
{
#ifdef __WXGTK__
    // The toolkit's own handler of selection changes walks every row to
    // report the change as an event, which nothing here listens to.
    GtkTreeSelection* selection = gtk_tree_view_get_selection(listBox->m_treeview);
    g_signal_handlers_block_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
    gtk_tree_selection_select_all(selection);
    g_signal_handlers_unblock_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
#else
    const unsigned count = listBox->GetCount();
    for (unsigned row = 0; row < count; ++row)
        listBox->SetSelection(row);
#endif
}
