#pragma once
// The ghost's switch, wherever a panel shows it (the menu's settings, the pause
// panel): shows the stored "GhostRider" setting when the panel opens and flips
// it on a press. Switching it off hides a ghost that is riding now.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class Text;
class UiImage;
} // namespace engine

class GhostSetting : public engine::Component {
public:
    engine::Ref<engine::Text> text;        // says the state
    std::string onText = "GHOST RIDER ON";
    std::string offText = "GHOST RIDER OFF";
    engine::Ref<engine::UiImage> image;    // a switch showing spriteOn or spriteOff (may be empty)
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;

    void onEnable() override;
    /// Flips the setting and shows the new state.
    void Toggle();

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

private:
    void show() const;
};
