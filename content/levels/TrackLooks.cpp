#include "content/levels/TrackLooks.h"

#include "platform/render/ProceduralTexture.h"

#include <map>
#include <mutex>

namespace content {

namespace {
struct LookRecipe {
    const char* name;
    engine::Color base;     // the surface's colour
    engine::Color pattern;  // the texture's base colour
    float grain;            // 0..1 of noise in the texture
    uint32_t seed;
};

// Colours chosen to read apart from the sky and the water at a glance.
const LookRecipe kRecipes[] = {
    {"asphalt", {0.46f, 0.47f, 0.5f, 1}, {0.55f, 0.55f, 0.57f, 1}, 0.25f, 7},
    {"dirt", {0.55f, 0.4f, 0.26f, 1}, {0.62f, 0.48f, 0.33f, 1}, 0.35f, 11},
    {"grass", {0.36f, 0.55f, 0.28f, 1}, {0.42f, 0.62f, 0.32f, 1}, 0.3f, 13},
    {"concrete", {0.7f, 0.7f, 0.68f, 1}, {0.78f, 0.78f, 0.76f, 1}, 0.15f, 17},
    {"wood", {0.62f, 0.42f, 0.22f, 1}, {0.7f, 0.5f, 0.28f, 1}, 0.3f, 19},
    {"ramp", {0.9f, 0.45f, 0.12f, 1}, {0.95f, 0.55f, 0.2f, 1}, 0.12f, 23},
    {"metal", {0.6f, 0.64f, 0.7f, 1}, {0.7f, 0.72f, 0.76f, 1}, 0.08f, 29},
    {"sand", {0.86f, 0.74f, 0.52f, 1}, {0.9f, 0.8f, 0.6f, 1}, 0.18f, 37},
    {"snow", {0.9f, 0.93f, 0.97f, 1}, {0.95f, 0.97f, 1, 1}, 0.08f, 41},
    {"rock", {0.5f, 0.46f, 0.43f, 1}, {0.56f, 0.52f, 0.48f, 1}, 0.4f, 43},
};
const LookRecipe kEarthRecipe{TrackLooks::kEarth, {0.36f, 0.27f, 0.2f, 1}, {0.42f, 0.32f, 0.24f, 1}, 0.3f, 31};
constexpr int kTextureSize = 128; // texels

// A look's texels, worked out once per process: every level, every retry and every try of the ride
// bot uses the same pixels (same recipe, same seed).
engine::Image texelsOf(const LookRecipe& r) {
    static std::mutex guard;
    static std::map<std::string, engine::Image> made;
    std::lock_guard lock(guard);
    auto it = made.find(r.name);
    if (it == made.end()) it = made.emplace(r.name, engine::ProceduralTexture::noise(kTextureSize, r.pattern, r.grain, r.seed)).first;
    return it->second;
}
} // namespace

const std::vector<std::string>& TrackLooks::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const LookRecipe& r : kRecipes) out.emplace_back(r.name);
        return out;
    }();
    return list;
}

std::shared_ptr<engine::Material> TrackLooks::material(const std::string& name) {
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    const LookRecipe* recipe = name == kEarth ? &kEarthRecipe : &kRecipes[0];
    for (const LookRecipe& r : kRecipes) {
        if (name == r.name) recipe = &r;
    }
    auto look = engine::Material::create("track " + std::string(recipe->name), recipe->base);
    look->texture = engine::Texture::create("track " + std::string(recipe->name), texelsOf(*recipe));
    made_[name] = look;
    return look;
}

} // namespace content
