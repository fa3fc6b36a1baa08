#pragma once

class wxListBox;

// Selects every row of a multiple-selection list box. wxGTK selects rows
// one at a time in quadratic time, so there the native list selects them
// all in one call.
void SelectAllRows(wxListBox* listBox);
