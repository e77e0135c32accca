#pragma once
// Copies the UI's draw list into the renderer's 2D batch, run by run.
#include "platform/render/Batch2D.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class UiBatchWriter {
public:
    /// Appends the list's triangles to `batch`, in order, after what it already holds.
    static void append(const UiDrawList& list, Batch2D& batch);
};

} // namespace engine
