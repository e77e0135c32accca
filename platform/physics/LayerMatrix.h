#pragma once
#include <array>
#include <cstdint>

namespace engine {

/// Which of the 32 layers collide with which. Everything collides until told otherwise;
/// names come from core's Layers table.
class LayerMatrix {
public:
    LayerMatrix();
    /// Turns collisions between layers a and b off (ignore) or on; out-of-range layers are logged.
    void ignore(int a, int b, bool ignore);
    /// True when layers a and b collide.
    bool collides(int a, int b) const;
    /// Bit mask of the layers that collide with `layer`.
    uint32_t maskOf(int layer) const;
    /// Everything collides again.
    void reset();
    /// Grows by one on every change, so the world can wake touching pairs.
    uint32_t version() const { return version_; }

private:
    std::array<uint32_t, 32> masks_{};
    uint32_t version_ = 0;
};

} // namespace engine
