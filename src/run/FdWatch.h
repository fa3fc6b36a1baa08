#pragma once

#include <functional>
#include <memory>
#include <wx/evtloopsrc.h>

// Calls a function from the toolkit's event loop whenever a descriptor is
// readable (or closed). Unix only.
class FdWatch
{
public:
    FdWatch(int fd, std::function<void()> onReady);
    ~FdWatch();
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;

    // Stops watching; with closeFd the descriptor is closed too, which must
    // then be left to this. The object itself stays alive, since this may
    // happen inside its own call. The console loop's dispatcher must not
    // lose a descriptor while it dispatches a batch that may still hold it,
    // so there the watch and the descriptor go once that batch is done.
    void Cancel(bool closeFd = false);
    bool IsWatching() const { return m_source != nullptr || m_handle != nullptr; }

    // True when watches can be cancelled and made anew at once: in the
    // window's loop. In the console loop a reader simply returns and is
    // called again.
    static bool CanPause();

private:
    // What the loop calls. It lives as long as the loop may call it: past
    // this object when a cancelled watch goes later, by then calling
    // nothing.
    struct Relay : wxEventLoopSourceHandler
    {
        explicit Relay(FdWatch* watch) : owner(watch) {}
        void OnReadWaiting() override { Ready(); }
        void OnWriteWaiting() override {}
        void OnExceptionWaiting() override { Ready(); }
        void Ready()
        {
            if (owner && owner->m_source)
                owner->m_onReady();
        }
        FdWatch* owner;
    };

    static void Ready(void* watch);

    int m_fd;
    std::function<void()> m_onReady;
    // The watch made the loop's own way (LoopWatches), else null.
    void* m_handle = nullptr;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<wxEventLoopSource> m_source;
};
