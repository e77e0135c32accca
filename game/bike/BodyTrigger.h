#pragma once
// The rider's body, a trigger inside the bike model. Every level object it
// enters is judged by its tag: the finish, a few effects (launch pads,
// animated and spinning obstacles, see-through tubes, falling stones, a
// heading reversal), a few harmless tags, and everything else, the untagged
// ground included, is a crash. The finish and the crash end the ride through
// the one gate (RideEnd) and hand over to the level play controller 4 s later.
// A tagged object lacking the part its rule needs gets one log line naming the
// object and the part, and that part of the rule is skipped.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
} // namespace engine

class BodyTrigger : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioS;         // crash sound; may be absent
    std::shared_ptr<engine::Material> tubeOpeque;    // the own material of the tube entered last (each tube keeps its own: SeeThroughTube)
    static inline bool finish = false;               // the ride has ended (finish or crash)

    static constexpr float kHandOverSeconds = 4.0f;  // from the ending to the result or the fail panel
    static constexpr float kPunchForce = 100000.0f;  // newtons upwards, for one step
    static constexpr float kStoneMass = 1000.0f;     // kg
    static constexpr float kStoneDrop = 10000.0f;    // N s downwards

    /// The crash sound (data files, copies, the state dump); the material is runtime state.
    const engine::FieldTable& fields() const override;
    /// A new attempt: no ending yet.
    void awake() override;
    /// The tag table.
    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;
    /// Tubes get their own look back; the camera leaves its "cam" view.
    void onTriggerExit(engine::Collider& other, engine::Collider& thisCollider) override;

    /// Reports a failed level (which has no effect of its own).
    void Fail();
    /// Reports the finished level to the level play controller.
    void complete();
    /// Waits 4 s, then complete().
    engine::Routine WaitComplete();
    /// Waits 4 s, then opens the fail panel.
    engine::Routine Failgame();

    const engine::MethodTable& methods() const override;

private:
    void onFinish(engine::GameObject& target);
    void onCrash();
    void punch(engine::GameObject& target);
    void tube(engine::GameObject& target, bool ownMesh);
    void rotater(engine::GameObject& target);
    void rotaterOff(engine::GameObject& target);
    void stones(engine::GameObject& target);
    void rotateBike(engine::GameObject& target);
    void explode(engine::GameObject& target);
    void shakeCamera(float magnitude, float roughness);
    /// Enables the named part of `target`; logs once when it has none.
    template <class Part> void enablePart(engine::GameObject* target, std::string_view tag, std::string_view part,
                                          bool enabled = true);
    bool ownPart(const engine::GameObject& target) const;
};
