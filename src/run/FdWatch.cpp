#include "run/FdWatch.h"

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
} // namespace

FdWatch::FdWatch(int fd, std::function<void()> onReady) : m_fd(fd), m_onReady(std::move(onReady))
{
    m_source.reset(SourceLoop().AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
}

FdWatch::~FdWatch() = default;

bool FdWatch::CanPause()
{
    return wxAppConsole::GetInstance() && wxAppConsole::GetInstance()->IsGUI();
}

void FdWatch::Cancel(bool closeFd)
{
    if (CanPause() || !m_source) {
        m_source.reset();
    } else {
        std::shared_ptr<wxEventLoopSource> retired(m_source.release());
        const int fd = closeFd ? m_fd : -1;
        closeFd = false;
        wxAppConsole::GetInstance()->CallAfter([retired, fd]() mutable {
            retired.reset();
            if (fd >= 0)
                close(fd);
        });
    }
    if (closeFd)
        close(m_fd);
}
