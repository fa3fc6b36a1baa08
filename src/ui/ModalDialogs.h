#pragma once

#include <functional>
#include <vector>
#include <wx/modalhook.h>

// Follows the modal dialogs the toolkit shows, message boxes and file
// dialogs included, so that they can be ended from outside. changed is
// called whenever one opens or closes, from inside the toolkit's own
// ShowModal(): what it does is best done later.
class ModalDialogs : public wxModalDialogHook
{
public:
    // Registers itself with the toolkit.
    explicit ModalDialogs(std::function<void()> changed);

    bool AnyOpen() const { return !m_open.empty(); }
    // Ends the innermost dialog as cancelled, unless that was done already;
    // the one around it is open until this one has closed.
    void CancelInnermost();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Open
    {
        wxDialog* dialog;
        int depth; // a file dialog's ShowModal() enters twice
        bool cancelled;
    };

    std::vector<Open> m_open; // innermost last
    std::function<void()> m_changed;
};
