#pragma once
// Copies the UI's draw list into the renderer's 2D batch, run by run.
#include "platform/render/Batch2D.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class UiBatchWriter {
public:
    /// Clears `batch` and fills it with the list's triangles, in order.
    static void write(const UiDrawList& list, Batch2D& batch);
};

} // namespace engine
