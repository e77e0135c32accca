#pragma once
// Filling GL buffers every frame without making a threaded driver wait. Mesa's glthread
// copies a call and its data into a queue for the driver's own thread, but a call carrying
// more than a few kilobytes makes it stop, let that thread catch up, and run the call on
// ours: the very work the thread is there to take away. Pieces small enough to queue avoid it.
#include <cstddef>

namespace engine {

/// Gives the buffer bound to `target` fresh storage of `bytes` and fills it from `data` in
/// queueable pieces. Orphaning first means no wait for last frame's draws still reading it.
void streamBufferData(unsigned target, size_t bytes, const void* data, unsigned usage);

} // namespace engine
