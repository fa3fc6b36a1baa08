/*
 * Changes rows and selections of long list boxes in bulk, by working on the GTK tree view under
 * the toolkit's list box; other platforms use the plain toolkit calls. The GTK paths hold back the
 * toolkit's selection handling while they work and then restore it, so each early exit has to
 * restore it too. FollowListEnd listens to the view's vertical adjustment to decide whether
 * RowsAdded, called after rows are appended, should scroll to the end.
 */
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
    // Matches handlers by their user data, the list box, so handlers connected with other data
    // still run. The unblock below must use the same match, or the toolkit would stay deaf to
    // selection changes.
    g_signal_handlers_block_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
    gtk_tree_selection_select_all(selection);
    g_signal_handlers_unblock_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
#else
    const unsigned count = listBox->GetCount();
    for (unsigned row = 0; row < count; ++row)
        listBox->SetSelection(row);
#endif
}

void SelectRowsFrom(wxListBox* listBox, unsigned first)
{
    const unsigned count = listBox->GetCount();
#ifdef __WXGTK__
    GtkTreeSelection* selection = gtk_tree_view_get_selection(listBox->m_treeview);
    g_signal_handlers_block_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
    gtk_tree_selection_unselect_all(selection);
    // Also keeps count - 1 from wrapping round on an empty list. With first 3 and count 5, rows 3
    // and 4 are selected; with first 5, the selection is just cleared.
    if (first < count) {
        GtkTreePath* start = gtk_tree_path_new_from_indices(static_cast<gint>(first), -1);
        GtkTreePath* end = gtk_tree_path_new_from_indices(static_cast<gint>(count - 1), -1);
        gtk_tree_selection_select_range(selection, start, end);
        gtk_tree_path_free(start);
        gtk_tree_path_free(end);
    }
    g_signal_handlers_unblock_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
#else
    listBox->SetSelection(wxNOT_FOUND);
    for (unsigned row = first; row < count; ++row)
        listBox->SetSelection(row);
#endif
}

void AppendRows(wxListBox* listBox, const wxArrayString& rows)
{
#ifdef __WXGTK__
    const long style = listBox->GetWindowStyleFlag();
    // Without the multiple-selection flags the append skips the reading of every row's selection.
    // The full style goes back right after it, as the list must still allow several selected rows.
    listBox->SetWindowStyleFlag(style & ~(wxLB_MULTIPLE | wxLB_EXTENDED));
    listBox->Append(rows);
    listBox->SetWindowStyleFlag(style);
#else
    listBox->Append(rows);
#endif
}

void ClearRows(wxListBox* listBox)
{
#ifdef __WXGTK__
    GtkTreeView* view = listBox->m_treeview;
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    if (model && gtk_tree_model_iter_n_children(model, nullptr) > 0) {
        // Letting go of the model changes the selection: the toolkit's
        // handler would then read the selection of every row of a model
        // that is not shown.
        GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
        g_signal_handlers_block_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
        // The view drops its reference when the model is taken away, so this one keeps the model
        // alive until it is set again.
        g_object_ref(model);
        gtk_tree_view_set_model(view, nullptr);
        listBox->Clear();
        gtk_tree_view_set_model(view, model);
        g_object_unref(model);
        g_signal_handlers_unblock_matched(selection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, listBox);
        return;
    }
#endif
    listBox->Clear();
}

void SetRows(wxListBox* listBox, const wxArrayString& rows)
{
    ClearRows(listBox);
    listBox->Append(rows);
}

FollowListEnd::FollowListEnd(wxListBox* listBox) : m_listBox(listBox)
{
#ifdef __WXGTK__
    // Scrolling by the user, and by RowsAdded, moves the view; rows added
    // below it do not.
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(listBox->m_treeview));
    // Swapped, so that the handler gets this object as its first argument; the destructor must
    // disconnect it before the pointer goes stale.
    m_handler = g_signal_connect_swapped(adjustment, "value-changed",
                                         G_CALLBACK(+[](FollowListEnd* self) { self->Scrolled(); }), this);
#endif
}

FollowListEnd::~FollowListEnd()
{
#ifdef __WXGTK__
    // The list box is read here, so it must outlive this object.
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(m_listBox->m_treeview));
    if (m_handler && adjustment)
        g_signal_handler_disconnect(adjustment, m_handler);
#endif
}

void FollowListEnd::Scrolled()
{
#ifdef __WXGTK__
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(m_listBox->m_treeview));
    // The largest value the adjustment can take: with upper 1000 and a page of 200 the end is 800,
    // and from 799 on the view counts as being at the end. The one unit of slack absorbs
    // fractional positions.
    const double end = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    m_following = gtk_adjustment_get_value(adjustment) >= end - 1;
#endif
}

void FollowListEnd::RowsAdded()
{
    const unsigned count = m_listBox->GetCount();
    if (m_following && count > 0)
        m_listBox->EnsureVisible(static_cast<int>(count) - 1);
}
