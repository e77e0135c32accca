#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 named layers objects sit on. Physics keeps the collision matrix;
/// this table only names them.
class Layers {
public:
    static constexpr int kCount = 32;
    /// Names a layer (content does this at start-up).
    static void define(int layer, std::string name);
    /// The layer with that name, or -1.
    static int nameToLayer(std::string_view name);
    /// The layer's name, or "" when unnamed.
    static const std::string& layerToName(int layer);
    /// A bit mask of the named layers; unknown names are logged and skipped.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    /// Back to the built-in names only (tests).
    static void reset();
};

} // namespace engine
