#pragma once
// A scene's sky: while a Sky component is active, the most recently enabled
// one is drawn instead of RenderSettings::sky(), so each level or menu scene
// brings its own and switching is enabling another.
#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class Sky : public Component {
public:
    /// The settings a template file can give, copied by Instantiate (see FieldTable.h).
    const FieldTable& fields() const override;

    SkySettings settings;

    Sky() = default;
    /// A sky component showing these settings (RenderSettings::daySky(), nightSky(), ...).
    explicit Sky(const SkySettings& s) : settings(s) {}

    /// Becomes the sky drawn.
    void onEnable() override;
    /// Hands the sky back to the one enabled before it (or RenderSettings).
    void onDisable() override;

    /// The sky to draw now: the latest enabled Sky component's, else RenderSettings::sky().
    static const SkySettings& current();
};

} // namespace engine
