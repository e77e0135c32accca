#pragma once
// A curve of keyframes evaluated by cubic Hermite segments, held at the first
// and last key outside their range. Designers tune speed limits, volumes and
// steering with these.
#include "platform/math/Keyframe.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class AnimationCurve {
public:
    /// An empty curve (evaluates to 0).
    AnimationCurve() = default;
    /// Keys in any order; sorted by time, later duplicates of a time dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// S-shaped ease from (t0, v0) to (t1, v1): flat at both ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// The value v from t0 to t1 (and beyond, as every curve is held).
    static AnimationCurve constant(float t0, float t1, float v);

    /// Value at time t; 0 for an empty curve.
    float evaluate(float t) const;

    /// Inserts a key keeping the keys sorted; returns its index, or -1 if a key already sits at that time.
    int addKey(const Keyframe& key);
    int addKey(float time, float value) { return addKey(Keyframe(time, value)); }
    /// Removes the key at index (ignored when out of range).
    void removeKey(int index);
    /// Replaces the key at index and re-sorts; returns its new index, or -1 (unchanged) if out of range or the time is taken.
    int moveKey(int index, const Keyframe& key);

    /// The keys, sorted by time; their count; one key by index.
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
