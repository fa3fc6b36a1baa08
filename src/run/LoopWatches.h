#pragma once

// The way descriptors are watched in the event loop. The toolkit's own way
// (a source for each descriptor) serves every loop; a loop that has a
// leaner way of its own puts it in place at start.
class LoopWatches
{
public:
    using ReadyFn = void (*)(void* data);

    virtual ~LoopWatches() = default;
    // Calls ready(data) from the loop whenever fd is readable or closed,
    // until Remove; gives back the watch's handle.
    virtual void* Add(int fd, ReadyFn ready, void* data) = 0;
    // Ends the watch at once: ready is not called for it any more, even in
    // the loop's pass that is under way.
    virtual void Remove(void* handle) = 0;

    // The way in place for watches made from now on in the loop of the
    // window, or null for the toolkit's own. It is kept, not owned.
    static void Use(LoopWatches* watches);
};
