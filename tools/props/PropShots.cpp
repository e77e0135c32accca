/*
 * Builds a level once in the host's scene and then photographs its props one by one. The
 * constructor makes the world, the camera and the props; frame sets the camera from the box around
 * a prop, and shoot runs the engine and reads the picture back. Call frame before shoot, as shoot
 * takes whatever the camera is facing.
 */
#include "tools/props/PropShots.h"

#include "content/levels/LevelBuilder.h"
#include "content/scenes/GameplayWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/host/EngineHost.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float kFrame = 1.0f / 60.0f;   // seconds
constexpr int kSettleFrames = 3;         // frames drawn before the one read back
constexpr float kFieldOfView = 40;       // degrees, vertical
constexpr float kMargin = 1.35f;         // of the prop's size, room around it
constexpr float kMinRadius = 1.5f;       // metres: a small prop still shows the track it stands on
// Not of unit length, so frame normalizes it; otherwise the camera would stand about 4 % too far
// away.
const engine::Vector3 kViewDirection{0, -0.3f, 1}; // from the riding side, a little above
} // namespace

// The world is built from the member copy, which kindOf reads too, so the caller's level need not
// outlive this object.
PropShots::PropShots(engine::EngineHost& host, const LevelData& level) : host_(host), level_(level) {
    const GameplayWorld world = GameplayWorld::build(&level_);
    world.camera->setActive(false); // the riding camera follows a bike; this one is placed by hand
    engine::GameObject* eye = engine::GameObject::create("PropCamera");
    eye->setTag("MainCamera");
    camera_ = eye->addComponent<engine::Camera>();
    camera_->fieldOfView = kFieldOfView;
    camera_->farClipPlane = 500;
    auto templ = LevelBuilder::build(level_);
    engine::GameObject* made = engine::instantiate(*templ);
    // kindOf relies on child i being placement i of the level. Without this list props_ stays
    // empty.
    if (engine::GameObject* list = made->findChild(LevelBuilder::kProps)) {
        for (size_t i = 0; i < list->childCount(); ++i) props_.push_back(list->child(i));
    }
    host_.engine().tick(kFrame); // everything wakes
}

engine::Bounds PropShots::drawnBounds(const engine::GameObject& prop) {
    bool any = false;
    engine::Bounds box;
    for (const engine::MeshRenderer* r : prop.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->mesh || !r->gameObject()->activeInHierarchy()) continue;
        const engine::Bounds local = r->mesh->bounds();
        // The bits of corner pick min or max on each axis: 5 takes max x, min y and max z. All
        // eight are needed because a turned prop can have any of them outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 at{corner & 1 ? local.max().x : local.min().x, corner & 2 ? local.max().y : local.min().y,
                                     corner & 4 ? local.max().z : local.min().z};
            const engine::Vector3 world = r->transform().transformPoint(at);
            // The first corner starts the box, so that the default box does not stretch it.
            if (!any) box = engine::Bounds(world, engine::Vector3::zero());
            box.encapsulate(world);
            any = true;
        }
    }
    return box;
}

void PropShots::frame(const engine::GameObject& prop) {
    engine::Bounds box = drawnBounds(prop);
    // A prop that draws nothing gets a box at its own place, and kMinRadius then decides the
    // distance.
    if (box.extents.magnitude() == 0) box = engine::Bounds(prop.transform().position(), engine::Vector3::zero());
    box.encapsulate(prop.transform().position()); // its foot: the track it stands on shows too
    const float radius = std::max(box.extents.magnitude(), kMinRadius) * kMargin;
    // The smallest prop gives 1.5 * 1.35 = 2.025 m of radius and a camera 5.6 m away. The angle is
    // the vertical one, so a picture at least as wide as it is tall fits the prop across too.
    const float distance = radius / std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const engine::Vector3 look = kViewDirection.normalized();
    camera_->transform().setPositionAndRotation(box.center - look * distance, engine::Quaternion::lookRotation(look));
}

bool PropShots::shoot(engine::Image& out, std::string& error) {
    // Each call moves the scene on by 3 / 60 s, so a moving prop is a little further on in the
    // next picture.
    for (int i = 0; i < kSettleFrames; ++i) host_.engine().tick(kFrame);
    engine::RenderSystem* render = host_.render();
    if (!render) {
        error = "the host draws nothing (no render system)";
        return false;
    }
    render->backend().finish();
    return render->backend().readPixels(out, error);
}

} // namespace content
