#pragma once

#include <functional>
#include <memory>
#include <wx/evtloopsrc.h>

// Calls a function from the toolkit's event loop whenever a descriptor is
// readable (or closed). Unix only.
class FdWatch : public wxEventLoopSourceHandler
{
public:
    FdWatch(int fd, std::function<void()> onReady);
    ~FdWatch() override;

    // Stops watching. The object itself stays alive, since this may happen
    // inside its own call.
    void Cancel();
    bool IsWatching() const { return m_source != nullptr; }

    void OnReadWaiting() override { Ready(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { Ready(); }

private:
    void Ready()
    {
        if (m_source)
            m_onReady();
    }

    std::function<void()> m_onReady;
    std::unique_ptr<wxEventLoopSource> m_source;
};
