/*
 * Polls a predicate and dispatches wxWidgets events between checks, so that event handlers can
 * make it true.
 */
#include "support/ConsoleLoop.h"

#include <chrono>
#include <memory>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

bool ConsoleWaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    std::unique_ptr<wxEventLoopBase> own;
    std::unique_ptr<wxEventLoopActivator> activate;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The activator is declared after the loop it activates, so it is destroyed first, while that
    // loop still exists.
    if (!loop) {
        own.reset(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
        activate = std::make_unique<wxEventLoopActivator>(own.get());
        loop = own.get();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop->DispatchTimeout(5);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    return true;
}
