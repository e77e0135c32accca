#pragma once
// Tests bounding boxes against a camera's view volume, so meshes out of
// sight cost neither a draw nor vertex work.
#include "platform/math/Matrix4x4.h"
#include "platform/render/MeshData.h"

namespace engine {

class FrustumCuller {
public:
    /// The six planes of the clip volume of `viewProjection` (GL depth range -1..1).
    explicit FrustumCuller(const Matrix4x4& viewProjection);
    /// False only when the object-space box, placed by `model`, lies wholly outside one plane.
    bool isVisible(const Bounds& bounds, const Matrix4x4& model) const;

private:
    Vector4 planes_[6];
};

} // namespace engine
