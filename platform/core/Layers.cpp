/*
 * Keeps layer names in one process-wide table, built on first use and reached through names().
 * Lookups scan it by name or index it by number, and mask() turns a list of names into bits.
 */
#include "platform/core/Layers.h"

#include "platform/core/Log.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
} // namespace

void Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::warn("Layers: layer index must be 0..31, got ", layer, " for '", name, "'");
        return;
    }
    names()[layer] = std::move(name);
}

int Layers::nameToLayer(std::string_view name) {
    // The lowest index wins when two layers share a name. Unnamed slots are skipped, so an empty
    // name gives -1.
    for (int i = 0; i < kCount; ++i) {
        if (!names()[i].empty() && names()[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[layer] : none;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> layerNames) {
    uint32_t bits = 0;
    for (std::string_view name : layerNames) {
        const int layer = nameToLayer(name);
        if (layer < 0) {
            Log::warn("Layers: no layer named '", name, "'");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33. The unsigned 1 keeps the shift for layer 31 well
        // defined.
        bits |= 1u << layer;
    }
    return bits;
}

void Layers::reset() {
    // Clearing first drops the names content defined; the five set below must match those in
    // names().
    for (int i = 0; i < kCount; ++i) names()[i].clear();
    names()[0] = "Default";
    names()[1] = "TransparentFX";
    names()[2] = "Ignore Raycast";
    names()[4] = "Water";
    names()[5] = "UI";
}

} // namespace engine
