/*
 * Builds keyframed clips piece by piece and refuses bad input before it can reach a player. The
 * step and straight-line helpers only make a curve and hand it to addCurve, which works out what
 * the property drives, checks the keys and stores the result. Curves and events both push the
 * automatic length outward, and that length applies until an explicit one is set. A refused curve,
 * event or length is logged and leaves the clip as it was.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip of zero length would divide normalised time by zero.
constexpr float kMinLength = 1e-4f; // seconds

bool isTransformPart(const std::string& property, const char* prefix) {
    const std::string p(prefix);
    return property.size() > p.size() && property.compare(0, p.size(), p) == 0;
}

} // namespace

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

float AnimationClip::length() const {
    // A negative explicitLength_ means none was set. An explicit length may be shorter than the
    // last key, but neither source gets below the floor: 0.00001 s is reported as 0.0001 s.
    return std::max(kMinLength, explicitLength_ >= 0 ? explicitLength_ : keyLength_);
}

void AnimationClip::setLength(float seconds) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::warn("clip '", name_, "': length ", seconds, " s is not a positive number; kept ", length(), " s");
        return;
    }
    explicitLength_ = seconds;
}

ClipProperty AnimationClip::classify(const std::string& property, bool& valid) {
    valid = true;
    if (property == "active") return ClipProperty::Active;
    struct Group {
        const char* prefix;
        ClipProperty first;
    };
    static const Group groups[] = {{"localPosition.", ClipProperty::PositionX},
                                   {"localEulerAngles.", ClipProperty::EulerX},
                                   {"localScale.", ClipProperty::ScaleX}};
    for (const Group& g : groups) {
        if (!isTransformPart(property, g.prefix)) continue;
        const std::string axis = property.substr(std::string(g.prefix).size());
        if (axis == "x" || axis == "y" || axis == "z") {
            // Relies on X, Y and Z standing next to each other in ClipProperty:
            // "localEulerAngles.z" gives EulerX (3) + 2 = 5, which is EulerZ.
            return static_cast<ClipProperty>(static_cast<int>(g.first) + (axis[0] - 'x'));
        }
        // A transform prefix with a wrong axis is refused here; falling through would turn a typo
        // into a named float.
        valid = false;
        return ClipProperty::Named;
    }
    valid = !property.empty();
    return ClipProperty::Named;
}

bool AnimationClip::addCurve(std::string path, std::string property, AnimationCurve curve) {
    bool valid = false;
    const ClipProperty kind = classify(property, valid);
    if (!valid) {
        Log::error("clip '", name_, "': unknown property '", property, "' on '", path, "'; curve dropped");
        return false;
    }
    for (const Keyframe& k : curve.keys()) {
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || k.time < 0) {
            Log::error("clip '", name_, "': curve '", property, "' on '", path, "' has a bad key (time ", k.time,
                       ", value ", k.value, "); curve dropped");
            return false;
        }
    }
    if (curve.length() == 0) {
        Log::error("clip '", name_, "': curve '", property, "' on '", path, "' has no keys; curve dropped");
        return false;
    }
    // The length only grows: a curve ending at 0.5 s leaves a 2 s clip at 2 s. Calling back()
    // needs the check for an empty curve above.
    keyLength_ = std::max(keyLength_, curve.keys().back().time);
    curves_.push_back({{std::move(path), std::move(property), kind}, std::move(curve)});
    return true;
}

bool AnimationClip::addLinear(std::string path, std::string property,
                              std::initializer_list<std::pair<float, float>> points) {
    return addCurve(std::move(path), std::move(property), linearCurve(points));
}

bool AnimationClip::addActiveSteps(std::string path, std::initializer_list<std::pair<float, bool>> steps) {
    std::vector<Keyframe> keys;
    // Infinite tangents make the steps; addCurve tests only time and value for being finite, so
    // they pass.
    for (const auto& [time, on] : steps) keys.emplace_back(time, on ? 1.0f : 0.0f, Mathf::Infinity, Mathf::Infinity);
    return addCurve(std::move(path), "active", AnimationCurve(keys));
}

bool AnimationClip::addEvent(float time, std::string method) {
    if (!std::isfinite(time) || time < 0 || method.empty()) {
        Log::error("clip '", name_, "': event '", method, "' at ", time, " s is not valid; dropped");
        return false;
    }
    // An event later than the last key lengthens the clip, so its time still lies within it.
    keyLength_ = std::max(keyLength_, time);
    events_.push_back({time, std::move(method)});
    // Stable, so events at the same time keep the order they were added in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

AnimationCurve AnimationClip::linearCurve(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::sort(p.begin(), p.end());
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        float in = 0, out = 0;
        // Points sharing a time would divide by zero, so that side keeps a flat tangent. For
        // (0,0), (1,2), (3,2) the middle key gets in = 2 and out = 0.
        if (i > 0 && p[i].first > p[i - 1].first) in = (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
        if (i + 1 < p.size() && p[i + 1].first > p[i].first) {
            out = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
        }
        keys.emplace_back(p[i].first, p[i].second, in, out);
    }
    return AnimationCurve(keys);
}

} // namespace engine
