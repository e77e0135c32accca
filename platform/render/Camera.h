#pragma once
// A perspective camera: the view the RenderSystem draws comes from the main one.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

enum class CameraClear { Sky, SolidColor };

class Camera : public Component {
public:
    float fieldOfView = 60;      // degrees, vertical
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    float depth = 0;             // the enabled camera with the highest depth is the main one
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn

    const FieldTable& fields() const override;
    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;

    /// The camera tagged "MainCamera" if one is enabled, else the enabled one of highest depth; nullptr if none.
    static Camera* main();
    /// World to view matrix (left-handed, +z forward).
    Matrix4x4 viewMatrix() const;
    /// View to clip matrix for a picture of that aspect (width / height).
    Matrix4x4 projectionMatrix(float aspect) const;
    /// A world point to screen pixels (origin bottom-left, like Input) and its distance in front (z, metres).
    Vector3 worldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;
    /// The ray from the camera through a screen pixel (origin bottom-left, like Input): `origin` on the
    /// near plane and a unit `direction` into the scene (tap picking).
    void screenPointToRay(const Vector2& pixel, float screenWidth, float screenHeight, Vector3& origin,
                          Vector3& direction) const;
};

} // namespace engine
