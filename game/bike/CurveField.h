#pragma once
// Steering limits and other tuning curves in data files: a list of keys, each
// {"time": t, "value": v, "inTangent": s, "outTangent": s} (slopes may be left out).
#include "platform/core/FieldCodec.h"
#include "platform/math/AnimationCurve.h"

namespace engine {

template <> struct StructMembers<Keyframe> {
    static constexpr auto members =
        std::make_tuple(member("time", &Keyframe::time), member("value", &Keyframe::value),
                        member("inTangent", &Keyframe::inTangent), member("outTangent", &Keyframe::outTangent));
};

template <> struct FieldCodec<AnimationCurve> {
    static std::string kind() { return FieldCodec<std::vector<Keyframe>>::kind(); }
    static nlohmann::json write(const AnimationCurve& c) { return FieldCodec<std::vector<Keyframe>>::write(c.keys()); }
    static std::string read(const nlohmann::json& j, AnimationCurve& out) {
        std::vector<Keyframe> keys = out.keys();
        std::string error = FieldCodec<std::vector<Keyframe>>::read(j, keys);
        if (error.empty()) out = AnimationCurve(keys);
        return error;
    }
    static std::vector<AnimationCurve> variants(const AnimationCurve& c) {
        std::vector<Keyframe> keys = c.keys();
        keys.push_back(Keyframe(keys.empty() ? 0.0f : keys.back().time + 1, 1));
        return {AnimationCurve(keys)};
    }
};

} // namespace engine
