#pragma once
// A keyframed clip: curves bound to properties of the animated object or of
// objects below it, plus events (by-name method calls) at times in the clip.
// Clips are immutable once built and shared between every player using them.
#include "platform/math/AnimationCurve.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// What one curve drives.
enum class ClipProperty : unsigned char {
    PositionX, PositionY, PositionZ,  // "localPosition.x|y|z", metres
    EulerX, EulerY, EulerZ,           // "localEulerAngles.x|y|z", degrees
    ScaleX, ScaleY, ScaleZ,           // "localScale.x|y|z"
    Active,                           // "active": the object's active flag, on at >= 0.5
    Named,                            // any other name: a float of an AnimatedProperties component
};

/// Where a curve writes: an object path below the animated root ("" is the root itself) and a property.
struct ClipBinding {
    std::string path;
    std::string property;
    ClipProperty kind = ClipProperty::Named;
};

struct ClipCurve {
    ClipBinding binding;
    AnimationCurve curve;
};

/// At `time` seconds into the clip, call `method` by name on the animated object's components.
struct ClipEvent {
    float time = 0;
    std::string method;
};

class AnimationClip {
public:
    /// An empty clip; the name appears in every message about it.
    explicit AnimationClip(std::string name);

    /// The clip's name.
    const std::string& name() const { return name_; }
    /// Seconds; the last key or event time unless set explicitly (at least a tiny positive length).
    float length() const;
    /// Fixes the length (seconds, > 0) instead of taking the last key's time.
    void setLength(float seconds);

    /// Adds a curve; an unknown transform property ("localPosition.w") or a non-finite key is logged and dropped.
    bool addCurve(std::string path, std::string property, AnimationCurve curve);
    /// Adds a piecewise-linear curve through (time, value) points.
    bool addLinear(std::string path, std::string property, std::initializer_list<std::pair<float, float>> points);
    /// Adds a step curve for the active flag: each (time, on) holds until the next.
    bool addActiveSteps(std::string path, std::initializer_list<std::pair<float, bool>> steps);
    /// Adds an event; a negative or non-finite time or an empty method name is logged and dropped.
    bool addEvent(float time, std::string method);

    /// The curves, in the order they were added.
    const std::vector<ClipCurve>& curves() const { return curves_; }
    /// The events, earliest first.
    const std::vector<ClipEvent>& events() const { return events_; }

    /// A piecewise-linear curve through the points (tangents set so each segment is straight).
    static AnimationCurve linearCurve(std::initializer_list<std::pair<float, float>> points);
    /// What a property name drives; Named for anything that is not a transform part or "active".
    static ClipProperty classify(const std::string& property, bool& valid);

private:
    std::string name_;
    float explicitLength_ = -1;
    float keyLength_ = 0;
    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine
