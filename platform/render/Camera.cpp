/*
 * Turns a camera's transform and lens settings into view and projection matrices, and combines the
 * two to convert between world points and screen pixels. Enabling a camera enters it in a shared
 * registry and disabling takes it out; main() scans that registry. Both matrices are rebuilt on
 * each call, so results follow the current transform and fields.
 */
#include "platform/render/Camera.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

const FieldTable& Camera::fields() const {
    static const auto table = FieldTable::of<Camera>(
        {
            field("fieldOfView", &Camera::fieldOfView),
            field("nearClipPlane", &Camera::nearClipPlane),
            field("farClipPlane", &Camera::farClipPlane),
            field("depth", &Camera::depth),
            field("clearFlags", &Camera::clearFlags),
            field("backgroundColor", &Camera::backgroundColor),
            field("cullingMask", &Camera::cullingMask),
        },
        &Component::fields());
    return table;
}

void Camera::onEnable() { RenderRegistry::cameras.add(this); }
void Camera::onDisable() { RenderRegistry::cameras.remove(this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::cameras.items()) {
        // The first tagged camera ends the search, whatever its depth. Without one, the strict
        // comparison below lets the earlier of two equal depths win.
        if (c->gameObject()->compareTag("MainCamera")) return c;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

Matrix4x4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vector3 eye = t.position();
    return Matrix4x4::lookAt(eye, eye + t.forward(), t.up());
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
    // Keeps 0 < near < far so the depth range cannot collapse: both planes at 0 become 0.001 and
    // 0.011.
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    const float farPlane = std::max(farClipPlane, nearPlane + 0.01f);
    return Matrix4x4::perspective(fieldOfView, aspect > 0 ? aspect : 1, nearPlane, farPlane);
}

Vector3 Camera::worldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const {
    const Matrix4x4 view = viewMatrix();
    // Taken in view space, where z is still in metres; projected depth is not linear in distance.
    const float ahead = view.multiplyPoint3x4(world).z;
    const Vector3 ndc = (projectionMatrix(screenWidth / screenHeight) * view).multiplyPoint(world);
    return {(ndc.x * 0.5f + 0.5f) * screenWidth, (ndc.y * 0.5f + 0.5f) * screenHeight, ahead};
}

void Camera::screenPointToRay(const Vector2& pixel, float screenWidth, float screenHeight, Vector3& origin,
                              Vector3& direction) const {
    // Reverses worldToScreenPoint: pixel 600 of 800 gives x = 0.5, then depths -1 and 1 pick the
    // near and far plane points.
    const Matrix4x4 toWorld = (projectionMatrix(screenWidth / screenHeight) * viewMatrix()).inverse();
    const float x = pixel.x / screenWidth * 2 - 1;
    const float y = pixel.y / screenHeight * 2 - 1;
    origin = toWorld.multiplyPoint({x, y, -1});
    const Vector3 far = toWorld.multiplyPoint({x, y, 1});
    direction = (far - origin).normalized();
}

} // namespace engine
