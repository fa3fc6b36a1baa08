#include "run/FdWatch.h"

#include "run/LoopWatches.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <unistd.h>

namespace
{
// The loop to add watches with. The toolkit's loops share one set of
// sources, so a watch added now is served by whichever loop runs later.
wxEventLoopBase& SourceLoop()
{
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive())
        return *active;
    // Kept to the end: it is only a handle for adding sources.
    static wxEventLoopBase* const idle = wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop();
    return *idle;
}

LoopWatches* loopWatches = nullptr;
} // namespace

void LoopWatches::Use(LoopWatches* watches)
{
    loopWatches = watches;
}

FdWatch::FdWatch(int fd, std::function<void()> onReady) : m_fd(fd), m_onReady(std::move(onReady))
{
    // The loop's own way serves the window's loop, where a watch can end at
    // once; the console loop keeps the toolkit's.
    if (loopWatches && CanPause()) {
        m_handle = loopWatches->Add(fd, &FdWatch::Ready, this);
        return;
    }
    m_relay = std::make_shared<Relay>(this);
    m_source.reset(SourceLoop().AddSourceForFD(fd, m_relay.get(), wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
}

FdWatch::~FdWatch()
{
    if (m_handle)
        loopWatches->Remove(m_handle);
    if (m_relay)
        m_relay->owner = nullptr;
}

void FdWatch::Ready(void* watch)
{
    static_cast<FdWatch*>(watch)->m_onReady();
}

bool FdWatch::CanPause()
{
    return wxAppConsole::GetInstance() && wxAppConsole::GetInstance()->IsGUI();
}

void FdWatch::Cancel(bool closeFd)
{
    if (m_handle) {
        loopWatches->Remove(m_handle);
        m_handle = nullptr;
    } else if (CanPause() || !m_source) {
        m_source.reset();
    } else {
        // Until the source goes, a descriptor still ready (at its end, it
        // stays so) reaches the relay, which no longer calls this.
        std::shared_ptr<wxEventLoopSource> retired(m_source.release());
        std::shared_ptr<Relay> relay = m_relay;
        relay->owner = nullptr;
        const int fd = closeFd ? m_fd : -1;
        closeFd = false;
        wxAppConsole::GetInstance()->CallAfter([retired, relay, fd]() mutable {
            retired.reset();
            relay.reset();
            if (fd >= 0)
                close(fd);
        });
    }
    if (closeFd)
        close(m_fd);
}
