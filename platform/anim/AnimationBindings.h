#pragma once
// The live end of clips: each binding (path + property) resolved once to an
// object below the animated root and, for named floats, to the component that
// exposes it. Players keep one per animated object and never share it: a copy
// made by instantiate starts empty and resolves against its own object.
#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

class AnimatedProperties;
class Component;
class GameObject;

class AnimationBindings {
public:
    /// Nothing resolved yet.
    AnimationBindings() = default;
    /// A copy is empty: resolved targets belong to the object they were found on.
    AnimationBindings(const AnimationBindings&) {}
    AnimationBindings& operator=(const AnimationBindings&) { clear(); return *this; }

    /// Forgets every resolved target.
    void clear();
    /// While quiet, bindings that find nothing are not logged (the hierarchy may still be under construction).
    void setQuiet(bool quiet) { quiet_ = quiet; }
    /// The slot of a binding under `root`, resolving it on first use; -1 (logged once) when nothing is there.
    int bind(GameObject& root, const ClipBinding& binding, const std::string& clipName);
    /// Slots of every curve of the clip, in curve order (-1 for ones that cannot be bound).
    std::vector<int> bindClip(GameObject& root, const AnimationClip& clip);
    /// Slots resolved so far (the size of the value and weight lists write() takes).
    size_t slotCount() const { return slots_.size(); }

    /// Blends toward sampled values: slot i becomes lerp(current, values[i] / weights[i], weights[i]) (angles the
    /// short way round); slots with weight 0 are left alone. Active flags switch last.
    void write(const std::vector<float>& values, const std::vector<float>& weights);
    /// The property's value now (0 when the target is gone).
    float currentValue(int slot) const;

private:
    struct Slot {
        int target = -1;
        ClipProperty kind = ClipProperty::Named;
        std::string path;
        std::string property;
        Ref<Component> component;         // Named: the exposing component, checked before each write
        AnimatedProperties* properties = nullptr;
        int propertyIndex = -1;
    };
    struct Target {
        std::string path;
        Ref<GameObject> object;
        std::vector<int> transformSlots; // slots of this object's position, rotation and scale
        // The rotation last written and the angles it was made from: while the
        // object still has exactly that rotation the angles are reused, not decomposed.
        bool wroteRotation = false;
        Quaternion writtenRotation;
        Vector3 writtenEuler;
    };
    int targetFor(GameObject& root, const std::string& path, const std::string& clipName);
    bool resolveNamed(Slot& slot, GameObject& object);
    void writeTransform(int target, const std::vector<float>& values, const std::vector<float>& weights);

    std::vector<Target> targets_;
    std::vector<Slot> slots_;
    std::set<std::string> reported_;
    bool quiet_ = false;
};

} // namespace engine
