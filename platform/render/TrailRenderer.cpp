/*
 * Keeps a queue of timed positions and turns it into a ribbon of triangles. lateUpdate() feeds
 * sample(), which drops expired points from the front and adds new ones at the back; buildMesh()
 * reads that queue and rebuilds the mesh from nothing on each call. Both take the time as a
 * parameter, and it must come from one clock, because a point's age is the difference between the
 * two.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderFieldCodecs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

void TrailRenderer::onEnable() { RenderRegistry::trails.add(this); }
void TrailRenderer::onDisable() { RenderRegistry::trails.remove(this); }

void TrailRenderer::lateUpdate() { sample(transform().position(), Time::time()); }

void TrailRenderer::sample(const Vector3& position, float now) {
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    // Expiry has already run above, so a trail that stops emitting still shrinks away point by
    // point.
    if (!emitting) return;
    // The empty test must come first, since back() on an empty deque is undefined.
    if (points_.empty() || Vector3::distance(points_.back().position, position) >= minVertexDistance) {
        points_.push_back({position, now});
    }
}

// The returned reference is to a member that the next call overwrites.
const MeshData& TrailRenderer::buildMesh(const Vector3& eye, float now) {
    mesh_ = {};
    if (points_.size() < 2) return mesh_;
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = points_[i].position;
        // The ribbon's direction at a point comes from its neighbours on both sides. The two ends
        // have only one, so they use themselves as the other: of 4 points, point 0 takes 0 and 1,
        // point 2 takes 1 and 3.
        const Vector3& prev = points_[i == 0 ? 0 : i - 1].position;
        const Vector3& next = points_[i + 1 < n ? i + 1 : n - 1].position;
        const Vector3 along = (next - prev).normalized();
        const Vector3 facing = alignment == TrailAlignment::View ? (eye - p).normalized() : groundNormal.normalized();
        Vector3 side = Vector3::cross(along, facing).normalized();
        // Age 0 is the newest point: start width and colour there.
        const float age = time > 0 ? std::min(1.0f, (now - points_[i].born) / time) : 1.0f;
        // With a lifetime of 2 s, a point laid 0.5 s ago has age 0.25, so widths 0.2 to 0.1 give
        // 0.175 here.
        const float width = startWidth + (endWidth - startWidth) * age;
        const Color c{startColor.r + (endColor.r - startColor.r) * age, startColor.g + (endColor.g - startColor.g) * age,
                      startColor.b + (endColor.b - startColor.b) * age, startColor.a + (endColor.a - startColor.a) * age};
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        for (float s : {-0.5f, 0.5f}) {
            mesh_.positions.push_back(p + side * (width * s));
            mesh_.normals.push_back(facing);
            mesh_.uvs.push_back({s + 0.5f, v});
            mesh_.colors.push_back(c);
        }
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1, so for i = 1 the triangles are 2, 3, 5 and 2,
            // 5, 4.
            const auto a = static_cast<uint32_t>(i * 2);
            mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    return mesh_;
}

const FieldTable& TrailRenderer::fields() const {
    static const auto table = FieldTable::of<TrailRenderer>(
        {
            field("time", &TrailRenderer::time),
            field("startWidth", &TrailRenderer::startWidth),
            field("endWidth", &TrailRenderer::endWidth),
            field("startColor", &TrailRenderer::startColor),
            field("endColor", &TrailRenderer::endColor),
            field("minVertexDistance", &TrailRenderer::minVertexDistance),
            field("emitting", &TrailRenderer::emitting),
            field("alignment", &TrailRenderer::alignment),
            field("groundNormal", &TrailRenderer::groundNormal),
            field("material", &TrailRenderer::material),
        },
        &Component::fields());
    return table;
}

} // namespace engine
