#pragma once
// One key of an AnimationCurve: a value at a time, with the slopes (value per
// unit of time) going into and out of it. An infinite slope holds the value
// flat up to the next key (a step).

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    /// A key at time 0, or at a time with a value and optional slopes.
    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

} // namespace engine
