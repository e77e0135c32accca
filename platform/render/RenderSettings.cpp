/*
 * Holds one process-wide set of ambient light, fog and sky behind static accessors. The ready-made
 * skies only return values; nothing changes until one is passed to setSky.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

namespace {
struct State {
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    FogSettings fog;
    SkySettings sky;
};
State& state() {
    // Built on first use, so a call made during another file's static initialization still finds
    // it ready.
    static State s;
    return s;
}
} // namespace

Color RenderSettings::ambientLight() { return state().ambient; }
void RenderSettings::setAmbientLight(const Color& c) { state().ambient = c; }
// Refers to the shared state itself, so a later setFog or reset shows through a kept reference.
const FogSettings& RenderSettings::fog() { return state().fog; }
void RenderSettings::setFog(const FogSettings& fog) { state().fog = fog; }
const SkySettings& RenderSettings::sky() { return state().sky; }
void RenderSettings::setSky(const SkySettings& sky) { state().sky = sky; }
void RenderSettings::reset() { state() = State{}; }

SkySettings RenderSettings::daySky() { return SkySettings{}; }

SkySettings RenderSettings::sunsetSky() {
    SkySettings s;
    s.kind = SkyKind::Sunny;
    s.top = {0.2f, 0.25f, 0.55f, 1};
    s.horizon = {0.98f, 0.6f, 0.35f, 1};
    s.bottom = {0.3f, 0.2f, 0.2f, 1};
    // Wider than the default 0.03 radians.
    s.sunSize = 0.05f;
    return s;
}

SkySettings RenderSettings::nightSky() {
    SkySettings s;
    s.kind = SkyKind::Night;
    s.top = {0.01f, 0.01f, 0.05f, 1};
    s.horizon = {0.08f, 0.1f, 0.2f, 1};
    s.bottom = {0.03f, 0.03f, 0.05f, 1};
    return s;
}

} // namespace engine
