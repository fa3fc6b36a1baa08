#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dataview.h>
#include <wx/dynarray.h>

// The window's list of rows: a view that asks for the rows it draws, each
// of one fixed height, so what the list costs does not grow with the rows it
// holds. Rows wider than the list scroll sideways. Several rows are selected
// with Shift and Ctrl as in any list; the rows themselves are kept here.
//
// The newest rows are kept in view as rows are added, until the user scrolls
// away from the end; scrolling back to the end follows again.
class RowList : public wxDataViewCtrl
{
public:
    RowList(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name);
    ~RowList() override;

    size_t RowCount() const;
    const wxString& Row(size_t row) const;
    wxArrayString Rows() const;

    // Replaces every row, or adds rows at the end, which are taken (rows is
    // left empty).
    void SetRows(const wxArrayString& rows);
    void AppendRows(wxArrayString& rows);
    void ClearRows();

    // The selected rows, from the first.
    std::vector<size_t> SelectedRows() const;
    // Adds a row to the selection.
    void SelectRow(size_t row);
    void SelectNone();
    void SelectAllRows();
    // Selects the rows from first to the last, and only them.
    void SelectRowsFrom(size_t first);
    // The row with the keyboard's cursor, or the first selected one; -1 when
    // there is neither.
    long CurrentRow() const;
    // Scrolls the row into view.
    void ShowRow(size_t row);
    // A point of the list at the row's start, for a menu of the row.
    wxPoint RowPoint(size_t row) const;

    // Follows the end again, as for a list filled anew.
    void FollowEnd() { m_following = true; }
    bool Following() const { return m_following; }

    // The width the rows are drawn in: the widest row seen, or the list's
    // own width when that is wider.
    int RowsWidth() const;

private:
    class Model;

    // Widens the rows for those from that row on, and follows the end.
    void RowsAdded(size_t from);
    // The view lets go of the model and takes it back with all its rows,
    // keeping the selection and the cursor.
    void TakeBackWhole();
    void Scrolled();
    void FitWidth();

    Model* m_model = nullptr; // held by the control too
    wxDataViewColumn* m_column = nullptr;
    int m_widest = 0;         // the widest row measured, in pixels
    size_t m_widestChars = 0; // the characters of the longest row measured
    bool m_following = true;
    unsigned long m_scrollHandler = 0;
    unsigned long m_widthHandler = 0;
};
