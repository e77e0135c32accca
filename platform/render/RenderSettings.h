#pragma once
// Scene-wide looks: ambient light, fog and the sky. Switching the sky is one call.
#include "platform/render/RenderFrame.h"

namespace engine {

class RenderSettings {
public:
    /// Light every surface gets from all around.
    static Color ambientLight();
    /// Sets the ambient light.
    static void setAmbientLight(const Color& c);
    /// Distance fog.
    static const FogSettings& fog();
    /// Sets the distance fog (FogMode::Off to clear it).
    static void setFog(const FogSettings& fog);
    /// The sky drawn behind everything.
    static const SkySettings& sky();
    /// Switches the sky material (gradient day, sunny, night, plain colour).
    static void setSky(const SkySettings& sky);
    /// Ready-made skies.
    static SkySettings daySky();
    /// Warm horizon with a sun disc.
    static SkySettings sunsetSky();
    /// Dark blue with stars.
    static SkySettings nightSky();
    /// Back to the defaults (a new run, tests).
    static void reset();
};

} // namespace engine
