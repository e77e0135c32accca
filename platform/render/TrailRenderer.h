#pragma once
// A ribbon left behind a moving object (wheel tracks, light streaks). Points
// older than `time` drop off; the ribbon fades from start to end colour.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

#include <deque>
#include <memory>

namespace engine {

enum class TrailAlignment {
    View,    // turns to face the camera (streaks)
    Ground,  // lies flat across `groundNormal` (skid marks on the track)
};

class TrailRenderer : public Component {
public:
    /// The settings a template file can give, copied by Instantiate (see FieldTable.h).
    const FieldTable& fields() const override;

    float time = 2;               // seconds a point lives
    float startWidth = 0.2f;      // metres at the newest point
    float endWidth = 0.2f;        // metres at the oldest point
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  // metres moved before a new point is laid
    bool emitting = true;
    TrailAlignment alignment = TrailAlignment::View;
    Vector3 groundNormal = Vector3::up();
    std::shared_ptr<Material> material;

    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;
    /// Lays a point at the object's position when it moved far enough.
    void lateUpdate() override;

    /// Records the object's position at `now` (lateUpdate does this each frame with scaled time).
    void sample(const Vector3& position, float now);
    /// Forgets every point.
    void clear() { points_.clear(); }
    /// Points laid and not yet expired.
    size_t pointCount() const { return points_.size(); }
    /// The ribbon as triangles for a camera at `eye`; empty with fewer than two points.
    const MeshData& buildMesh(const Vector3& eye, float now);

private:
    struct Point {
        Vector3 position;
        float born;
    };
    std::deque<Point> points_;  // oldest first
    MeshData mesh_;
};

} // namespace engine
