#pragma once
// "punchPad": a spring-loaded striker that throws the bike up once when a wheel
// lands on it. Its two animated children sit under one parent: the arm (child
// 0) and the striker tagged "punch" (child 1), which the wheel rule plays.
// The object's origin is the striker's top centre.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct PunchPad {
    float length = 1.2f; // metres along the track; 0.5 to 6
    float width = 3;     // metres across; 0.5 to 20
    static constexpr float kMinLength = 0.5f, kMaxLength = 6, kMinWidth = 0.5f, kMaxWidth = 20;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<PunchPad>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
