// Descriptors watched straight through GLib, the window's loop: a watch is
// one source, with no channel object and no system calls of its own to make
// or end it.
#include "ui/LoopWatchesGtk.h"

#include "run/LoopWatches.h"

#include <glib-unix.h>

namespace
{
class GlibWatches : public LoopWatches
{
public:
    void* Add(int fd, ReadyFn ready, void* data) override
    {
        GSource* source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_PRI | G_IO_HUP | G_IO_ERR));
        g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(&Dispatch)),
                              new Callback{ready, data}, &Free);
        g_source_attach(source, nullptr);
        return source;
    }

    void Remove(void* handle) override
    {
        GSource* source = static_cast<GSource*>(handle);
        g_source_destroy(source);
        g_source_unref(source);
    }

private:
    struct Callback
    {
        ReadyFn ready;
        void* data;
    };

    static gboolean Dispatch(gint, GIOCondition, gpointer callback)
    {
        const Callback& call = *static_cast<Callback*>(callback);
        call.ready(call.data);
        return G_SOURCE_CONTINUE;
    }

    static void Free(gpointer callback) { delete static_cast<Callback*>(callback); }
};
} // namespace

void WatchDescriptorsThroughGlib()
{
    static GlibWatches watches;
    LoopWatches::Use(&watches);
}
