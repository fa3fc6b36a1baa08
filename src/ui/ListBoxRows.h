#pragma once

class wxListBox;
class wxArrayString;

// Selects every row of a multiple-selection list box. wxGTK selects rows
// one at a time in quadratic time, so there the native list selects them
// all in one call.
void SelectAllRows(wxListBox* listBox);
// Selects the rows from first to the last, and only them, in one call too.
void SelectRowsFrom(wxListBox* listBox, unsigned first);

// Adds rows at the end of a list box. wxGTK reads the selection of every row
// after each insertion into a multiple-selection list, to tell later
// selection changes apart; rows added a few at a time to a list of
// thousands would each time cost time in proportion to all of them. Here
// the rows go in without that reading: the list's selection events may then
// be told against an older selection, so this is for lists whose selection
// events nobody handles.
void AppendRows(wxListBox* listBox, const wxArrayString& rows);

// Removes every row of a list box, and fills it anew with rows. A GTK list
// view follows the removal of each row of its model, in time that grows with
// the rows left: a list of a hundred thousand rows took most of a minute to
// empty. Here the view lets go of its model while the rows go.
void ClearRows(wxListBox* listBox);
void SetRows(wxListBox* listBox, const wxArrayString& rows);

// Keeps the newest rows of a list in view as rows are added, until the user
// scrolls away from the end; scrolling back to the end follows again.
class FollowListEnd
{
public:
    explicit FollowListEnd(wxListBox* listBox);
    ~FollowListEnd();
    FollowListEnd(const FollowListEnd&) = delete;
    FollowListEnd& operator=(const FollowListEnd&) = delete;

    // Follows again, as for a list filled anew.
    void Restart() { m_following = true; }
    // Brings the last row into view when following.
    void RowsAdded();
    bool Following() const { return m_following; }

private:
    void Scrolled();

    wxListBox* m_listBox;
    bool m_following = true;
    unsigned long m_handler = 0;
};
