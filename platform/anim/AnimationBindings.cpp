/*
 * Connects animation curves to the objects and components they drive and writes blended values
 * into them. Binding turns a path and property into a slot index, and clips that name the same
 * pair share the slot. The caller then passes write two arrays indexed by slot, one of weighted
 * sums and one of total weights. Transforms are applied first, then named properties, then active
 * flags. Slot indices hold until clear.
 */
#include "platform/anim/AnimationBindings.h"

#include <cstring>

#include "platform/anim/AnimatedProperties.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {

// These tests rely on the enum's order: position, Euler and scale follow one another as X, Y, Z
// triples, each starting at a multiple of three, with the other kinds after ScaleZ.
bool isEuler(ClipProperty k) { return k >= ClipProperty::EulerX && k <= ClipProperty::EulerZ; }
bool isTransform(ClipProperty k) { return k <= ClipProperty::ScaleZ; }
int axisOf(ClipProperty k) { return static_cast<int>(k) % 3; }

bool same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The very same bits (a -0 is not a 0 here): writing such a value again changes nothing.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Below full weight the value is mixed with the current one: 10 towards 20 at 0.25 gives 12.5.
// Angles take the short way round, so 350 towards 10 goes up through 360 and not back through 180.
float blended(ClipProperty kind, float current, float value, float weight) {
    if (weight >= 1.0f) return value;
    return isEuler(kind) ? Mathf::lerpAngle(current, value, weight) : Mathf::lerpUnclamped(current, value, weight);
}

} // namespace

// Indices handed out earlier are void after this, and a missing path or property can be logged
// again.
void AnimationBindings::clear() {
    targets_.clear();
    slots_.clear();
    reported_.clear();
}

int AnimationBindings::targetFor(GameObject& root, const std::string& path, const std::string& clipName) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].path == path) return targets_[i].object ? static_cast<int>(i) : -1;
    }
    GameObject* object = path.empty() ? &root : root.findChild(path);
    // The insert succeeds only for a new key, so a missing path is logged once; in quiet mode it
    // is not even recorded.
    if (!object && !quiet_ && reported_.insert("path:" + path).second) {
        Log::warn("clip '", clipName, "' on '", root.path(), "': no object at '", path, "'; its curves do nothing");
    }
    // Kept even when nothing was found, so the next curve on this path gets -1 without another
    // search. An object added there later goes unnoticed until clear.
    targets_.push_back({path, Ref<GameObject>(object), {}});
    return object ? static_cast<int>(targets_.size() - 1) : -1;
}

bool AnimationBindings::resolveNamed(Slot& slot, GameObject& object) {
    for (const auto& c : object.components()) {
        auto* props = dynamic_cast<AnimatedProperties*>(c.get());
        if (!props) continue;
        const int index = props->findAnimatedProperty(slot.property);
        if (index < 0) continue;
        // Later code tests component before it uses properties, a plain pointer into the same
        // object. The first component that knows the name wins.
        slot.component = c.get();
        slot.properties = props;
        slot.propertyIndex = index;
        return true;
    }
    return false;
}

int AnimationBindings::bind(GameObject& root, const ClipBinding& binding, const std::string& clipName) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].path == binding.path && slots_[i].property == binding.property) return static_cast<int>(i);
    }
    const int target = targetFor(root, binding.path, clipName);
    if (target < 0) return -1;
    Slot slot{target, binding.kind, binding.path, binding.property, {}, nullptr, -1};
    if (binding.kind == ClipProperty::Named && !resolveNamed(slot, *targets_[target].object)) {
        if (!quiet_ && reported_.insert(binding.path + "#" + binding.property).second) {
            Log::warn("clip '", clipName, "' on '", root.path(), "': nothing on '", targets_[target].object->path(),
                      "' exposes '", binding.property, "'; that curve does nothing");
        }
        return -1;
    }
    // Runs before the push, while the size still equals the new slot's index.
    if (isTransform(binding.kind)) targets_[target].transformSlots.push_back(static_cast<int>(slots_.size()));
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size() - 1);
}

// Keeps a -1 for each curve that cannot be bound, so entry i of the result belongs to curve i.
std::vector<int> AnimationBindings::bindClip(GameObject& root, const AnimationClip& clip) {
    std::vector<int> out;
    out.reserve(clip.curves().size());
    for (const ClipCurve& c : clip.curves()) out.push_back(bind(root, c.binding, clip.name()));
    return out;
}

float AnimationBindings::currentValue(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return 0;
    const Slot& slot = slots_[static_cast<size_t>(index)];
    GameObject* object = targets_[static_cast<size_t>(slot.target)].object.get();
    if (!object) return 0;
    const Transform& t = object->transform();
    switch (slot.kind) {
    case ClipProperty::PositionX: case ClipProperty::PositionY: case ClipProperty::PositionZ:
        return t.localPosition()[axisOf(slot.kind)];
    case ClipProperty::EulerX: case ClipProperty::EulerY: case ClipProperty::EulerZ:
        return t.localEulerAngles()[axisOf(slot.kind)];
    case ClipProperty::ScaleX: case ClipProperty::ScaleY: case ClipProperty::ScaleZ:
        return t.localScale()[axisOf(slot.kind)];
    case ClipProperty::Active:
        return object->activeSelf() ? 1.0f : 0.0f;
    case ClipProperty::Named:
        return slot.component ? slot.properties->animatedProperty(slot.propertyIndex) : 0.0f;
    }
    return 0;
}

void AnimationBindings::writeTransform(int target, const std::vector<float>& values,
                                       const std::vector<float>& weights) {
    Target& entry = targets_[static_cast<size_t>(target)];
    GameObject* object = entry.object.get();
    if (!object) return;
    Transform& t = object->transform();
    Vector3 position = t.localPosition();
    Vector3 scale = t.localScale();
    Vector3 euler;
    bool eulerRead = false, movedPosition = false, movedEuler = false, movedScale = false;
    for (int index : targets_[static_cast<size_t>(target)].transformSlots) {
        const size_t i = static_cast<size_t>(index);
        const Slot& slot = slots_[i];
        if (weights[i] <= 0) continue;
        // Dividing by the total weight gives the average. Values 2 and 4 at weight 0.25 each
        // arrive as 1.5 and 0.5, which gives 3, and that is then blended half way from the current
        // value.
        const float v = values[i] / weights[i];
        const int axis = axisOf(slot.kind);
        if (slot.kind <= ClipProperty::PositionZ) {
            position[axis] = blended(slot.kind, position[axis], v, weights[i]);
            movedPosition = true;
        } else if (isEuler(slot.kind)) {
            // One rotation can be read back as different Euler triples, so the last written angles
            // are reused while the rotation is unchanged. Otherwise the axes without a curve could
            // jump.
            if (!eulerRead) euler = entry.wroteRotation && same(t.localRotation(), entry.writtenRotation)
                                        ? entry.writtenEuler
                                        : t.localEulerAngles();
            eulerRead = true;
            euler[axis] = blended(slot.kind, euler[axis], v, weights[i]);
            movedEuler = true;
        } else {
            scale[axis] = blended(slot.kind, scale[axis], v, weights[i]);
            movedScale = true;
        }
    }
    // A pose held still is not written again: each write marks the object's whole subtree as
    // moved, and a rider's limbs would all be placed again every frame for nothing.
    if (movedPosition && !sameBits(position, t.localPosition())) t.setLocalPosition(position);
    // Skipped only when both the angles and the actual rotation match the last write, so a turn
    // made elsewhere is overwritten even if the curve stands still.
    if (movedEuler && !(entry.wroteRotation && sameBits(euler, entry.writtenEuler) &&
                        sameBits(t.localRotation(), entry.writtenRotation))) {
        t.setLocalEulerAngles(euler);
        entry.wroteRotation = true;
        // Read back from the transform, so the next comparison uses the rotation as it is held
        // there.
        entry.writtenRotation = t.localRotation();
        entry.writtenEuler = euler;
    }
    if (movedScale && !sameBits(scale, t.localScale())) t.setLocalScale(scale);
}

// Both arrays need an entry for every slot; a weight of 0 or less leaves that property untouched.
void AnimationBindings::write(const std::vector<float>& values, const std::vector<float>& weights) {
    for (size_t target = 0; target < targets_.size(); ++target) {
        if (!targets_[target].transformSlots.empty()) writeTransform(static_cast<int>(target), values, weights);
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.kind != ClipProperty::Named || weights[i] <= 0 || !slot.component) continue;
        // At full weight blended ignores the current value, so the component is not asked for it.
        const float current = weights[i] >= 1.0f ? 0.0f : slot.properties->animatedProperty(slot.propertyIndex);
        slot.properties->setAnimatedProperty(slot.propertyIndex, blended(slot.kind, current, values[i] / weights[i],
                                                                         weights[i]));
    }
    // Last: switching an object off runs its onDisable, which may touch anything above.
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.kind != ClipProperty::Active || weights[i] <= 0) continue;
        GameObject* object = targets_[static_cast<size_t>(slot.target)].object.get();
        // An on/off state cannot be mixed, so the average decides: a sum of 0.3 at weight 0.5
        // gives 0.6 and switches the object on.
        const bool on = values[i] / weights[i] >= 0.5f;
        if (object && object->activeSelf() != on) object->setActive(on);
    }
}

} // namespace engine
