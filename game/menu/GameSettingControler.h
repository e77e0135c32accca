#pragma once
// The settings panel: sound, music, vibration and detailed water. Sound, music
// and vibration are run-time flags of GameConfig (on again at every start);
// the water choice is the stored "WaterHD". Each toggle flips its setting and
// shows the new state at once; the menu applies music and water every frame.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <memory>

namespace engine {
class Sprite;
class Text;
class UiImage;
} // namespace engine

class GameSettingControler : public engine::Component {
public:
    engine::Ref<engine::UiImage> imageSound;
    engine::Ref<engine::UiImage> imageMusic;
    engine::Ref<engine::UiImage> imageGraphic; // the water toggle
    engine::Ref<engine::Text> musictext;
    engine::Ref<engine::Text> Soundtext;
    engine::Ref<engine::UiImage> imageVibra;
    engine::Ref<engine::Text> vibraText;
    std::shared_ptr<engine::Sprite> spriteOn;
    std::shared_ptr<engine::Sprite> spriteOf;
    engine::Ref<engine::GameObject> bg2;

    /// Shows every toggle's current state.
    void onEnable() override;

    void SoundControler();
    void MusicControler();
    void VibraControler();
    /// Flips the stored "WaterHD"; the menu switches the water on its next frame.
    void HDGraphicControler();
    /// Shows bg2 when `check`, hides it otherwise.
    void BackClick(bool check);

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void show(const engine::Ref<engine::UiImage>& image, bool on) const;
};
