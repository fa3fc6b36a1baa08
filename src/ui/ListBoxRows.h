#pragma once

class wxListBox;

// Selects every row of a multiple-selection list box. wxGTK selects rows
// one at a time in quadratic time, so there the native list selects them
// all in one call.
void SelectAllRows(wxListBox* listBox);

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
