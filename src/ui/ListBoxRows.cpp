#include "ui/ListBoxRows.h"

#include <wx/listbox.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void SelectAllRows(wxListBox* listBox)
{
#ifdef __WXGTK__
    gtk_tree_selection_select_all(gtk_tree_view_get_selection(listBox->m_treeview));
#else
    const unsigned count = listBox->GetCount();
    for (unsigned row = 0; row < count; ++row)
        listBox->SetSelection(row);
#endif
}
