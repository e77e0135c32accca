#pragma once
// Once the ride has ended (finish or crash) it swaps the riding camera for
// the orbit camera, which circles the bike slowly at 6 m at the height the
// riding camera had. Before that it does nothing. It sits on the riding
// camera's object, where the level start looks for the camera switcher.
#include "game/play/CameraSwitcher.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
}

class CameraRotateSwitcher : public CameraSwitcher {
public:
    engine::Ref<engine::Camera> backCamera;   // the riding camera
    engine::Ref<engine::Camera> aroundCamera; // the orbit camera
    engine::Ref<engine::GameObject> cameraTarget_; // the ridden bike (the level start sets it)
    engine::Ref<engine::Camera> currentCamera;
    // Declared distances; the orbit keeps to kOrbitDistance and reads none of them.
    float dist = 3, height = 1, distance = 6, distanceMin = 2, distanceMax = 10;
    float xSpeed = 5, ySpeed = 5;     // yaw step xSpeed / 7, pitch step ySpeed / 10000, degrees per frame
    float yMinLimit = -90, yMaxLimit = 90; // degrees
    float x = 0, y = 0;               // target yaw and pitch, degrees
    float smoothTime = 0.2f;          // seconds
    float xSmooth = 0, ySmooth = 0, xVelocity = 0, yVelocity = 0;
    bool isCompleteFirst = false;     // set: the orbit camera keeps its own pose instead of the riding one's

    static constexpr float kOrbitDistance = 6; // metres, horizontal
    static constexpr float kYawDivisor = 7;
    static constexpr float kPitchDivisor = 10000;

    const engine::FieldTable& fields() const override;
    /// Riding camera on, orbit camera off; a rigid body here keeps its rotation.
    void start() override;
    /// The switch-over and one step of the orbit, only once the ride has ended.
    void update() override;

    void cameraTarget(engine::GameObject* bike) override { cameraTarget_ = bike; }

private:
    void switchOver();
    void orbit();
};
