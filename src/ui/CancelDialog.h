#pragma once

class wxDialog;

// Ends a modal dialog that is showing as if its user had cancelled it: its
// ShowModal() returns wxID_CANCEL. wxGTK's message boxes run GTK's own
// dialog loop, which only a GTK response ends; every other dialog runs the
// toolkit's modal loop and is ended with EndModal.
void CancelDialog(wxDialog& dialog);
