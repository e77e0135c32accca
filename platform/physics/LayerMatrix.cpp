/*
 * Keeps one 32-bit mask per layer, where bit b of mask a means that a and b collide, and writes
 * each pair into both masks so the answer is the same in either order.
 */
#include "platform/physics/LayerMatrix.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
// Guards the array index and the shifts alike, as shifting a 32-bit value by 32 is undefined.
bool inRange(int layer) { return layer >= 0 && layer < 32; }
}

LayerMatrix::LayerMatrix() { reset(); }

void LayerMatrix::reset() {
    masks_.fill(0xFFFFFFFFu);
    ++version_;
}

void LayerMatrix::ignore(int a, int b, bool ignoreIt) {
    if (!inRange(a) || !inRange(b)) {
        Log::warn("Physics: ignoreLayerCollision(", a, ", ", b, "): layers run from 0 to 31; ignored");
        return;
    }
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignoreIt) {
        masks_[a] &= ~bitB;
        masks_[b] &= ~bitA;
    } else {
        masks_[a] |= bitB;
        masks_[b] |= bitA;
    }
    ++version_;
}

bool LayerMatrix::collides(int a, int b) const {
    if (!inRange(a) || !inRange(b)) return false;
    return (masks_[a] >> b) & 1u;
}

uint32_t LayerMatrix::maskOf(int layer) const { return inRange(layer) ? masks_[layer] : 0u; }

} // namespace engine
