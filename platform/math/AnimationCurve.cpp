/*
 * Keeps keyframes sorted by time, no two at the same time, and blends between neighbours with
 * cubic Hermite weights. addKey() upholds that order for the constructors and moveKey();
 * evaluate() depends on it for its binary search and for a span it can divide by.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& key : keys) addKey(key);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so only the first point is kept.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)};
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) { return easeInOut(t0, v, t1, v); }

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // Past these two returns t lies between the first and last key, so the search below finds a
    // key that has another before it.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; the segment is [next - 1, next].
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(t, 0.0f), earlier);
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    const float span = k1.time - k0.time;
    // An infinite tangent makes a step: the left key's value holds until the next key's time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // At s = 0 only h00 is 1, at s = 1 only h01. Tangents are slopes per unit of time, hence the
    // factor span. Halfway from 0 to 10 with flat tangents, h01 is 0.5 and the result 5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::addKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin(); // taken before insert, which may reallocate
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

int AnimationCurve::moveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Removing first frees the key's own time, so it can be replaced in place. If another key
    // holds the new time, the old one goes back at its index and the order is unchanged.
    const Keyframe old = keys_[static_cast<size_t>(index)];
    removeKey(index);
    const int placed = addKey(key);
    if (placed < 0) keys_.insert(keys_.begin() + index, old);
    return placed;
}

} // namespace engine
