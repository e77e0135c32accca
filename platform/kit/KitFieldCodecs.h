/*
 * Gives the field codecs the text names for engine timbres and the named members of the rider
 * inputs, so field tables can use both types.
 */
#pragma once
// How the kit's value types are written in template files (see FieldCodec).
#include "platform/audio/EngineToneGenerator.h"
#include "platform/core/FieldCodec.h"
#include "platform/kit/RiderAnimation.h"

#include <utility>

namespace engine {

// A new timbre needs a pair here to have a name in template files.
template <> struct EnumNames<EngineTimbre> {
    static constexpr std::pair<const char*, EngineTimbre> values[] = {{"Single", EngineTimbre::Single},
                                                                      {"Twin", EngineTimbre::Twin},
                                                                      {"Four", EngineTimbre::Four},
                                                                      {"TwoStroke", EngineTimbre::TwoStroke}};
};

// The strings are the names used in files, separate from the C++ members they point to.
template <> struct StructMembers<RiderInputs> {
    static constexpr auto members =
        std::make_tuple(member("lean", &RiderInputs::lean), member("side", &RiderInputs::side),
                        member("throttle", &RiderInputs::throttle), member("reverse", &RiderInputs::reverse));
};

} // namespace engine
