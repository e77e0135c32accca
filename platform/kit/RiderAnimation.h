#pragma once
// Poses the riding rider from the bike's control values each frame (forward and
// back lean, sideways lean, throttle tuck, a look over the shoulder in reverse),
// holds the hands on the handlebar grips and turns the head to a look point.
// When the crash flag it is given turns on, it hides the rider and makes the
// ragdoll once, where the rider was, moving as fast as the bike; a restart
// request allows another. The limbs are the RiderRig paths under this object.
#include "platform/anim/AnimationBindings.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/RiderRig.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace engine {

class Rigidbody;

/// The control values the rider follows, as the bike's control hub gives them.
struct RiderInputs {
    float lean = 0;     // -1 back .. +1 forward
    float side = 0;     // -1 right .. +1 left
    float throttle = 0; // 0 .. 1
    bool reverse = false;
};

class RiderAnimation : public Component {
public:
    /// No grips, look point or ragdoll until set.
    RiderAnimation() = default;
    /// The set-up read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    void start() override;
    void update() override;

    /// This frame's control values (the hub sets them every frame).
    void setInputs(const RiderInputs& inputs) { inputs_ = inputs; }
    /// Seconds the pose takes to follow the controls (a factor e).
    void setPoseDamping(float seconds) { poseDamping_ = seconds > 0 ? seconds : 0; }
    /// The handlebar grips the hands hold (either may be nullptr).
    void setHandTargets(GameObject* left, GameObject* right);
    /// What the head turns to (nullptr: the pose's own head angle).
    void setLookTarget(GameObject* target) { lookTarget_ = target; }
    /// The ragdoll to make on a crash (a template or a scene object).
    void setRagdollTemplate(GameObject* ragdoll) { ragdollTemplate_ = ragdoll; }
    /// The body whose motion the ragdoll takes over (the bike's), point by point.
    void setVelocitySource(Rigidbody* body);
    /// What a crash hides; this object unless set.
    void setRiderModel(GameObject* model) { riderModel_ = model; }

    /// The bike's crash flag, given every frame or once; the ragdoll comes on its first true.
    void setCrashed(bool crashed);
    /// Shows the rider again and allows the next crash to make a new ragdoll.
    void requestRestart();
    /// The ragdoll made by the last crash, while it exists.
    GameObject* ragdoll() const { return ragdoll_.get(); }

    const MethodTable& methods() const override;

private:
    void bindPoses();
    void writePose();
    void holdHands();
    GameObject* model() const;
    /// A RiderRig limb of this rider, found once after start.
    GameObject* limb(std::string_view path) const;

    RiderInputs inputs_;
    float poseDamping_ = 0.15f; // seconds
    Ref<GameObject> leftHandTarget_;
    Ref<GameObject> rightHandTarget_;
    Ref<GameObject> lookTarget_;
    Ref<GameObject> ragdollTemplate_;
    Ref<Rigidbody> velocitySource_;
    Ref<GameObject> riderModel_;

    bool armed_ = true; // a crash may make a ragdoll
    Ref<GameObject> ragdoll_;
    RiderInputs smoothed_;
    AnimationBindings bindings_;
    bool bound_ = false;
    std::array<Ref<GameObject>, RiderRig::limbs.size()> limbs_;
    // Per pose (RiderPose order), the value of each binding slot.
    std::array<std::vector<float>, 5> poseValues_;
    std::vector<float> values_;
    std::vector<float> weights_;
};

} // namespace engine
