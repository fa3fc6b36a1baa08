#include "run/FdWatch.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

namespace
{
// The loop to add watches with. The toolkit's loops share one set of
// sources, so a watch added now is served by whichever loop runs later.
wxEventLoopBase& SourceLoop()
{
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive())
        return *active;
    // Kept to the end: it is only a handle for adding sources.
    static wxEventLoopBase* const idle = wxTheApp->GetTraits()->CreateEventLoop();
    return *idle;
}
} // namespace

FdWatch::FdWatch(int fd, std::function<void()> onReady) : m_onReady(std::move(onReady))
{
    m_source.reset(SourceLoop().AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
}

FdWatch::~FdWatch() = default;

void FdWatch::Cancel()
{
    m_source.reset();
}
