// The list of rows on GTK: a tree view in fixed-height mode over a model that
// hands out the rows it is asked for.
#include "ui/RowList.h"

#include <algorithm>
#include <deque>
#include <gtk/gtk.h>

class RowList::Model : public wxDataViewVirtualListModel
{
public:
    // Rows are never moved as more come: a string's move may throw, so a
    // vector that grows would copy every row it holds.
    std::deque<wxString> rows;

    void GetValueByRow(wxVariant& value, unsigned row, unsigned) const override
    {
        value = row < rows.size() ? rows[row] : wxString();
    }
    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }
};

namespace
{

GtkTreeView* TreeView(const RowList* list)
{
    return GTK_TREE_VIEW(const_cast<RowList*>(list)->GtkGetTreeView());
}

GtkTreeSelection* Selection(const RowList* list)
{
    return gtk_tree_view_get_selection(TreeView(list));
}

struct Path
{
    explicit Path(size_t row) : path(gtk_tree_path_new_from_indices(static_cast<gint>(row), -1)) {}
    ~Path() { gtk_tree_path_free(path); }
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    GtkTreePath* path;
};

// Rows measured per addition, the longest first: a row is measured only when
// it may be the widest, and the cost of one addition stays bounded.
constexpr size_t kMeasuredPerAddition = 8;

} // namespace

RowList::RowList(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name)
    : wxDataViewCtrl(parent, id, wxDefaultPosition, size, wxDV_MULTIPLE | wxDV_NO_HEADER, wxDefaultValidator, name),
      m_model(new Model)
{
    AssociateModel(m_model);
    m_model->DecRef(); // the control holds it
    m_column = AppendTextColumn(wxString(), 0, wxDATAVIEW_CELL_INERT, 0, wxALIGN_NOT, 0);
    GtkTreeView* view = TreeView(this);
    // Typing selects by the first letters in no list of this window.
    gtk_tree_view_set_enable_search(view, FALSE);
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    // Scrolling by the user, and by ShowRow, moves the view; rows added below
    // it do not.
    m_scrollHandler = g_signal_connect_swapped(adjustment, "value-changed",
                                               G_CALLBACK(+[](RowList* self) { self->Scrolled(); }), this);
    // The rows are at least as wide as the list shows them.
    m_widthHandler = g_signal_connect_swapped(gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view)), "notify::page-size",
                                              G_CALLBACK(+[](RowList* self) { self->FitWidth(); }), this);
    FitWidth();
}

RowList::~RowList()
{
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(TreeView(this)));
    if (m_scrollHandler && adjustment)
        g_signal_handler_disconnect(adjustment, m_scrollHandler);
    GtkAdjustment* sideways = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(TreeView(this)));
    if (m_widthHandler && sideways)
        g_signal_handler_disconnect(sideways, m_widthHandler);
}

size_t RowList::RowCount() const
{
    return m_model->rows.size();
}

const wxString& RowList::Row(size_t row) const
{
    return m_model->rows.at(row);
}

wxArrayString RowList::Rows() const
{
    wxArrayString rows;
    rows.Alloc(m_model->rows.size());
    for (const wxString& row : m_model->rows)
        rows.Add(row);
    return rows;
}

void RowList::SetRows(const wxArrayString& rows)
{
    SelectionEventsSuppressor quiet(this);
    m_model->rows.assign(rows.begin(), rows.end());
    m_widest = 0;
    m_widestChars = 0;
    // The view lets go of the model and takes it back whole, rather than
    // following the change of each row.
    m_model->Reset(static_cast<unsigned>(m_model->rows.size()));
    RowsAdded(0);
}

void RowList::AppendRows(wxArrayString& rows)
{
    if (rows.empty())
        return;
    const size_t from = m_model->rows.size();
    const size_t added = rows.size();
    for (wxString& row : rows)
        m_model->rows.push_back(std::move(row));
    rows.clear();
    // The view follows each new row at a cost several times that of taking
    // a row back with all the others: with at least as many rows added as
    // there were, and the view at the end, it takes the model back whole.
    if (added >= from && m_following)
        TakeBackWhole();
    else
        for (size_t i = from; i < m_model->rows.size(); ++i)
            m_model->RowAppended();
    RowsAdded(from);
}

void RowList::TakeBackWhole()
{
    SelectionEventsSuppressor quiet(this);
    const std::vector<size_t> selected = SelectedRows();
    GtkTreePath* cursor = nullptr;
    gtk_tree_view_get_cursor(TreeView(this), &cursor, nullptr);
    m_model->Reset(static_cast<unsigned>(m_model->rows.size()));
    // The keyboard's place and the selection stay as they were. Placing the
    // cursor selects its row alone.
    if (cursor) {
        gtk_tree_view_set_cursor(TreeView(this), cursor, nullptr, FALSE);
        gtk_tree_path_free(cursor);
    }
    GtkTreeSelection* selection = Selection(this);
    gtk_tree_selection_unselect_all(selection);
    for (size_t row : selected)
        gtk_tree_selection_select_path(selection, Path(row).path);
}

void RowList::ClearRows()
{
    SetRows(wxArrayString());
}

void RowList::RowsAdded(size_t from)
{
    // The longest rows by characters are measured; the others are taken to
    // be no wider than the widest measured.
    const std::deque<wxString>& rows = m_model->rows;
    std::vector<size_t> longest;
    for (size_t i = from; i < rows.size(); ++i) {
        if (rows[i].length() * 4 < m_widestChars * 3)
            continue;
        longest.push_back(i);
    }
    const auto byLength = [&rows](size_t a, size_t b) { return rows[a].length() > rows[b].length(); };
    if (longest.size() > kMeasuredPerAddition) {
        std::partial_sort(longest.begin(), longest.begin() + kMeasuredPerAddition, longest.end(), byLength);
        longest.resize(kMeasuredPerAddition);
    }
    for (size_t i : longest) {
        m_widest = std::max(m_widest, GetTextExtent(rows[i]).GetWidth());
        m_widestChars = std::max(m_widestChars, rows[i].length());
    }
    FitWidth();
    if (m_following && !rows.empty() && from < rows.size())
        ShowRow(rows.size() - 1);
}

int RowList::RowsWidth() const
{
    return m_column->GetWidth();
}

void RowList::FitWidth()
{
    // The cell's own padding on both sides, and a little room after the text.
    const int rowsWidth = m_widest > 0 ? m_widest + FromDIP(12) : 0;
    // As wide as what the list shows of its rows, when they are narrower.
    GtkAdjustment* sideways = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(TreeView(this)));
    const int shown = static_cast<int>(gtk_adjustment_get_page_size(sideways));
    const int width = std::max(rowsWidth, shown > 0 ? shown : GetClientSize().GetWidth());
    if (width > 0 && width != m_column->GetWidth())
        m_column->SetWidth(width);
}

std::vector<size_t> RowList::SelectedRows() const
{
    std::vector<size_t> rows;
    GList* paths = gtk_tree_selection_get_selected_rows(Selection(this), nullptr);
    for (GList* item = paths; item; item = item->next) {
        const gint* indices = gtk_tree_path_get_indices(static_cast<GtkTreePath*>(item->data));
        if (indices && indices[0] >= 0)
            rows.push_back(static_cast<size_t>(indices[0]));
    }
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowList::SelectRow(size_t row)
{
    if (row < m_model->rows.size())
        gtk_tree_selection_select_path(Selection(this), Path(row).path);
}

void RowList::SelectNone()
{
    gtk_tree_selection_unselect_all(Selection(this));
}

void RowList::SelectAllRows()
{
    SelectionEventsSuppressor quiet(this);
    gtk_tree_selection_select_all(Selection(this));
}

void RowList::SelectRowsFrom(size_t first)
{
    SelectionEventsSuppressor quiet(this);
    GtkTreeSelection* selection = Selection(this);
    gtk_tree_selection_unselect_all(selection);
    const size_t count = m_model->rows.size();
    if (first >= count)
        return;
    // The keyboard goes on from the first of them; placing the cursor
    // selects its row alone.
    gtk_tree_view_set_cursor(TreeView(this), Path(first).path, nullptr, FALSE);
    gtk_tree_selection_select_range(selection, Path(first).path, Path(count - 1).path);
}

long RowList::CurrentRow() const
{
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(TreeView(this), &path, nullptr);
    long row = -1;
    if (path) {
        const gint* indices = gtk_tree_path_get_indices(path);
        if (indices && indices[0] >= 0 && static_cast<size_t>(indices[0]) < m_model->rows.size())
            row = indices[0];
        gtk_tree_path_free(path);
    }
    if (row < 0 || !gtk_tree_selection_path_is_selected(Selection(this), Path(static_cast<size_t>(row)).path)) {
        const std::vector<size_t> selected = SelectedRows();
        if (!selected.empty())
            row = static_cast<long>(selected.front());
    }
    return row;
}

void RowList::ShowRow(size_t row)
{
    if (row < m_model->rows.size())
        gtk_tree_view_scroll_to_cell(TreeView(this), Path(row).path, nullptr, FALSE, 0, 0);
}

wxPoint RowList::RowPoint(size_t row) const
{
    GdkRectangle cell{};
    if (row < m_model->rows.size())
        gtk_tree_view_get_cell_area(TreeView(this), Path(row).path, nullptr, &cell);
    int x = 0;
    int y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(TreeView(this), cell.x, cell.y + cell.height, &x, &y);
    const wxSize size = GetClientSize();
    return wxPoint(std::clamp(x + FromDIP(16), 0, std::max(0, size.GetWidth() - 1)),
                   std::clamp(y, 0, std::max(0, size.GetHeight() - 1)));
}

void RowList::Scrolled()
{
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(TreeView(this)));
    const double end = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    m_following = gtk_adjustment_get_value(adjustment) >= end - 1;
}
