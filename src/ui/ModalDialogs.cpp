/*
 * Keeps a stack of the open modal dialogs, fed by the toolkit's Enter and Exit calls, so the
 * innermost can be cancelled from outside.
 */
#include "ui/ModalDialogs.h"

#include "ui/CancelDialog.h"

#include <iterator>
#include <wx/defs.h>

ModalDialogs::ModalDialogs(std::function<void()> changed) : m_changed(std::move(changed))
{
    Register();
}

void ModalDialogs::CancelInnermost()
{
    if (m_open.empty() || m_open.back().cancelled)
        return;
    m_open.back().cancelled = true;
    CancelDialog(*m_open.back().dialog);
}

int ModalDialogs::Enter(wxDialog* dialog)
{
    if (!m_open.empty() && m_open.back().dialog == dialog)
        ++m_open.back().depth;
    else
        m_open.push_back({dialog, 1, false});
    m_changed();
    return wxID_NONE;
}

void ModalDialogs::Exit(wxDialog* dialog)
{
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        if (open->dialog != dialog)
            continue;
        // base() lies one past a reverse iterator's element, so next(open).base() is this entry;
        // the loop must end after erasing it.
        if (--open->depth == 0)
            m_open.erase(std::next(open).base());
        break;
    }
    m_changed();
}
