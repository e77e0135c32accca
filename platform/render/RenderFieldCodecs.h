#pragma once
// How the render value types are written in template files (see FieldCodec).
#include "platform/core/FieldCodec.h"
#include "platform/render/Camera.h"

#include <utility>

namespace engine {

template <> struct EnumNames<CameraClear> {
    static constexpr std::pair<const char*, CameraClear> values[] = {{"Sky", CameraClear::Sky},
                                                                     {"SolidColor", CameraClear::SolidColor}};
};

} // namespace engine
