/*
 * Each update eases the control values, adds weighted lean poses onto a neutral pose, writes the
 * result to the limbs, then bends the arms and turns the head on top of it, so the pose has to be
 * written before the hands are held. Limbs and pose values are gathered once, on the first pose
 * after start(), and all poses index their values by the same binding slots. A crash stands apart
 * from this: it spawns a ragdoll from the rider as posed, hides the model and disarms until a
 * restart is requested.
 */
#include "platform/kit/RiderAnimation.h"

#include "platform/anim/RiderRig.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kit/KitFieldCodecs.h"
#include "platform/kit/RagdollSpawner.h"
#include "platform/kit/TwoBoneIk.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kThrottleTuck = 0.3f;    // share of the forward lean pose that full throttle adds
constexpr float kReverseLookYaw = 60.0f; // degrees the head turns back while reversing

// Exponential smoothing whose result does not depend on the frame rate: after tau seconds the gap
// to the target has shrunk by a factor e. From 0 toward 1 with tau 0.15, one step of 0.15 s gives
// about 0.63, and so do two steps of 0.075 s. A tau of 0 jumps straight to the target and avoids
// the division.
float approach(float current, float target, float dt, float tau) {
    return tau > 0 ? target + (current - target) * std::exp(-dt / tau) : target;
}

} // namespace

// poseDamping is loaded through its setter, so a negative value in the data becomes 0 just as it
// does from code.
const FieldTable& RiderAnimation::fields() const {
    // A copy has no ragdoll of its own yet and binds its limbs afresh.
    static const auto table = FieldTable::of<RiderAnimation>(
        {
            field("inputs", &RiderAnimation::inputs_),
            field<RiderAnimation, float>(
                "poseDamping", [](const RiderAnimation& r) { return r.poseDamping_; },
                [](RiderAnimation& r, float v) { r.setPoseDamping(v); }),
            field("leftHandTarget", &RiderAnimation::leftHandTarget_),
            field("rightHandTarget", &RiderAnimation::rightHandTarget_),
            field("lookTarget", &RiderAnimation::lookTarget_),
            field("ragdollTemplate", &RiderAnimation::ragdollTemplate_),
            field("velocitySource", &RiderAnimation::velocitySource_),
            field("riderModel", &RiderAnimation::riderModel_),
        },
        &Component::fields());
    return table;
}

const MethodTable& RiderAnimation::methods() const {
    static const auto table = MethodTable::of<RiderAnimation>({{"requestRestart", &RiderAnimation::requestRestart}});
    return table;
}

void RiderAnimation::setVelocitySource(Rigidbody* body) { velocitySource_ = body; }

void RiderAnimation::setHandTargets(GameObject* left, GameObject* right) {
    leftHandTarget_ = left;
    rightHandTarget_ = right;
}

// Dropping the bindings and the flag makes the next writePose() look up limbs and slots again.
void RiderAnimation::start() {
    bindings_.clear();
    bound_ = false;
}

// limbs_ follows the order of RiderRig::limbs, so the index found there serves both. Gives nullptr
// for a path outside that list and for a limb that was not found.
GameObject* RiderAnimation::limb(std::string_view path) const {
    for (size_t i = 0; i < RiderRig::limbs.size(); ++i) {
        if (RiderRig::limbs[i] == path) return limbs_[i].get();
    }
    return nullptr;
}

void RiderAnimation::bindPoses() {
    bound_ = true;
    for (size_t i = 0; i < RiderRig::limbs.size(); ++i) limbs_[i] = gameObject()->findChild(RiderRig::limbs[i]);
    const RiderPose poses[] = {RiderPose::Neutral, RiderPose::LeanForward, RiderPose::LeanBack, RiderPose::LeanLeft,
                               RiderPose::LeanRight};
    for (RiderPose pose : poses) {
        const ClipPtr clip = ClipLibrary::riderPose(pose);
        const std::vector<int> slots = bindings_.bindClip(*gameObject(), *clip);
        std::vector<float>& values = poseValues_[static_cast<size_t>(pose)];
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] < 0) continue;
            // The slot numbers a clip uses need not come in order or without gaps, so the vector
            // grows to fit the slot at hand.
            if (values.size() <= static_cast<size_t>(slots[i])) values.resize(static_cast<size_t>(slots[i]) + 1);
            // A pose is a still: only the value at time 0 of each curve is used.
            values[static_cast<size_t>(slots[i])] = clip->curves()[i].curve.evaluate(0);
        }
    }
    // Later clips may have added slots after an earlier pose was filled. Levelling all five to the
    // final count lets writePose() use one index for every pose.
    for (auto& values : poseValues_) values.resize(bindings_.slotCount(), 0.0f);
}

void RiderAnimation::update() {
    const float dt = Time::deltaTime();
    smoothed_.lean = approach(smoothed_.lean, Mathf::clamp(inputs_.lean, -1.0f, 1.0f), dt, poseDamping_);
    smoothed_.side = approach(smoothed_.side, Mathf::clamp(inputs_.side, -1.0f, 1.0f), dt, poseDamping_);
    smoothed_.throttle = approach(smoothed_.throttle, Mathf::clamp01(inputs_.throttle), dt, poseDamping_);
    // A switch has nothing to ease, so it is taken as it stands.
    smoothed_.reverse = inputs_.reverse;
    writePose();
    holdHands();
}

void RiderAnimation::writePose() {
    if (!bound_) bindPoses();
    // Throttle borrows the forward lean pose and the sum is capped at 1: lean 0.5 at full throttle
    // gives 0.5 + 0.3 = 0.8, lean 0.9 gives 1.
    const float forward = Mathf::clamp01(Mathf::max(0.0f, smoothed_.lean) + kThrottleTuck * smoothed_.throttle);
    // Same order as poseValues_. Entry 0 is unused, since neutral is the base. Each signed input
    // feeds two opposite poses: side -0.4 gives left 0 and right 0.4.
    const float weights[5] = {0.0f, forward, Mathf::max(0.0f, -smoothed_.lean), Mathf::max(0.0f, smoothed_.side),
                              Mathf::max(0.0f, -smoothed_.side)};
    const std::vector<float>& neutral = poseValues_[0];
    values_ = neutral;
    for (size_t pose = 1; pose < 5; ++pose) {
        if (weights[pose] <= 0) continue;
        for (size_t s = 0; s < values_.size(); ++s) {
            // Offsets are measured from the untouched neutral values, not from the running sum, so
            // the order of poses does not matter. The shortest turn is used: from 350 to 10
            // degrees adds 20, not -340.
            values_[s] += weights[pose] * Mathf::deltaAngle(neutral[s], poseValues_[pose][s]);
        }
    }
    weights_.assign(values_.size(), 1.0f);
    bindings_.write(values_, weights_);
}

// Needs the limbs as writePose() left them. An arm without a grip, or with a limb missing, keeps
// its pose, and the other arm is still handled.
void RiderAnimation::holdHands() {
    struct Arm {
        Ref<GameObject>* grip;
        std::string_view upper, lower, hand;
    };
    const Arm arms[] = {{&leftHandTarget_, RiderRig::upperArmL, RiderRig::forearmL, RiderRig::handL},
                        {&rightHandTarget_, RiderRig::upperArmR, RiderRig::forearmR, RiderRig::handR}};
    for (const Arm& arm : arms) {
        GameObject* grip = arm.grip->get();
        if (!grip) continue;
        GameObject* upper = limb(arm.upper);
        GameObject* lower = limb(arm.lower);
        GameObject* hand = limb(arm.hand);
        if (!upper || !lower || !hand) continue;
        // The posed elbow is the pole: the arm bends the way the pose already bends it.
        TwoBoneIk::solve(upper->transform(), lower->transform(), hand->transform(), grip->transform().position(),
                         lower->transform().position());
        // The solver turns only the upper arm and forearm, so the hand takes the grip's rotation
        // here, once the arm is in place.
        hand->transform().setRotation(grip->transform().rotation());
    }
    GameObject* head = limb(RiderRig::head);
    if (!head) return;
    // A look target wins over the reverse glance. The glance is multiplied onto the head's local
    // rotation, so it turns relative to the posed angle.
    if (GameObject* look = lookTarget_.get()) {
        head->transform().lookAt(look->transform().position());
    } else if (smoothed_.reverse) {
        head->transform().setLocalRotation(head->transform().localRotation() *
                                           Quaternion::euler(0.0f, kReverseLookYaw, 0.0f));
    }
}

GameObject* RiderAnimation::model() const {
    GameObject* m = riderModel_.get();
    return m ? m : gameObject();
}

// A flag held true over many frames spawns one ragdoll, because the first true disarms. Passing
// false does not arm again; that takes requestRestart().
void RiderAnimation::setCrashed(bool crashed) {
    if (!crashed || !armed_) return;
    GameObject* templ = ragdollTemplate_.get();
    if (!templ) {
        Log::error("RiderAnimation on '", gameObject()->path(), "': crashed with no ragdoll template; rider kept");
        // Disarming here too keeps the error from being logged on each frame the flag stays on.
        armed_ = false;
        return;
    }
    armed_ = false;
    // The lambda captures its own Ref and not this object. With no body set the ragdoll starts at
    // rest.
    const Ref<Rigidbody> source = velocitySource_;
    ragdoll_ = RagdollSpawner::spawn(*templ, *gameObject(), [source](const Vector3& point) {
        const Rigidbody* body = source.get();
        return body ? body->getPointVelocity(point) : Vector3::zero();
    });
    model()->setActive(false);
}

void RiderAnimation::requestRestart() {
    armed_ = true;
    model()->setActive(true);
}

} // namespace engine
