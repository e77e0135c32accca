/*
 * Puts a solid plate, two moving parts and a LoxoScrips on the placed object, and hands that
 * script the parts' switched-off animators and the mask of layers it reacts to.
 */
#include "content/props/LaunchPad.h"

#include "content/props/PropParts.h"
#include "platform/anim/Animator.h"
#include "game/props/LoxoScrips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

namespace content {

void LaunchPad::build(engine::GameObject& object) const {
    constexpr float kPlate = 0.1f; // metres thick
    PropParts::solidBox(object, "Plate", {length, kPlate, width}, {0.2f, 0.2f, 0.25f, 1}, {0, -kPlate / 2, 0});
    engine::GameObject* flap = PropParts::drawn(object, "Flap", engine::MeshBuilder::box({length * 0.8f, 0.05f, width * 0.8f}),
                                                {1, 0.55f, 0.1f, 1}, {0, 0.03f, 0});
    engine::GameObject* spring = PropParts::drawn(object, "Spring", engine::MeshBuilder::cylinder(0.1f, 0.2f),
                                                  {0.8f, 0.8f, 0.8f, 1}, {0, 0.1f, 0});
    auto* pad = object.addComponent<LoxoScrips>();
    pad->anim1 = PropParts::playsWhenEnabled(*flap, PropParts::swing("Flap", 35, 0.5f));
    // The clip sets the local y outright, so the 0.1 here must match the spring's position above;
    // it peaks at 0.4 m after 0.15 s.
    pad->anim2 = PropParts::playsWhenEnabled(*spring, PropParts::lift("Spring", 0.1f, 0.3f, 0.5f));
    const int bikes = engine::Layers::nameToLayer("Motorcycle");
    if (bikes < 0) engine::Log::warn("launchPad '", object.name(), "': no \"Motorcycle\" layer; the pad never fires");
    // Without the layer the mask is 0, which selects no layer; the test also avoids a shift by a
    // negative count, which C++ leaves undefined. Layer 8 would give 256.
    pad->whatToHit = bikes < 0 ? 0u : 1u << bikes;
}

const std::vector<PropSetting<LaunchPad>>& LaunchPad::settings() {
    static const std::vector<PropSetting<LaunchPad>> table = {
        {"length", &LaunchPad::length, kMinLength, kMaxLength},
        {"width", &LaunchPad::width, kMinWidth, kMaxWidth},
    };
    return table;
}

} // namespace content
