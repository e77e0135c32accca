#pragma once
// The settings' "KEEP BEST RIDES" switch: shows the stored "KeepBestRides"
// setting when the panel opens and flips it on a press. Off, a finished ride is
// neither checked nor kept; the rides kept already stay (and their ghosts ride).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class Text;
class UiImage;
} // namespace engine

class KeepRidesSetting : public engine::Component {
public:
    engine::Ref<engine::Text> text; // says the state
    std::string onText = "KEEP BEST RIDES ON";
    std::string offText = "KEEP BEST RIDES OFF";
    engine::Ref<engine::UiImage> image; // a switch showing spriteOn or spriteOff (may be empty)
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;

    void onEnable() override;
    /// Flips the setting and shows the new state.
    void Toggle();

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

private:
    void show() const;
};
