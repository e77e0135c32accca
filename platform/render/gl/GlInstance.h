#pragma once
// Per-instance data of an instanced mesh draw (attribute locations 4-9).

namespace engine {

struct GlInstance {
    float model[16];    // column-major object-to-world
    float color[4];     // material colour
    float emission[4];  // material emission
};

} // namespace engine
