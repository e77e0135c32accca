#pragma once
// Scene-wide looks: ambient light, fog and the sky. Switching the sky is one call.
#include "platform/render/RenderFrame.h"

namespace engine {

class RenderSettings {
public:
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    static const FogSettings& fog();
    static void setFog(const FogSettings& fog);
    static const SkySettings& sky();
    /// Switches the sky material (gradient day, sunny, night, plain colour).
    static void setSky(const SkySettings& sky);
    /// Ready-made skies.
    static SkySettings daySky();
    static SkySettings sunsetSky();
    static SkySettings nightSky();
    /// Back to the defaults (a new run, tests).
    static void reset();
};

} // namespace engine
