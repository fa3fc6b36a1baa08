#pragma once

#include <wx/msgdlg.h>
#include <wx/testing.h>

// Answers a message box with OK and keeps its text, for wxTEST_DIALOG.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog>
{
public:
    mutable wxString message;

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        message = dialog->GetMessage();
        return wxID_OK;
    }
};
