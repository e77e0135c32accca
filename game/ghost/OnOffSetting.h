#pragma once
// A settings row's on/off switch: shows its stored answer when the panel opens and flips it on a
// press. Each switch says where its answer lives (isOn / turn) and its captions; the row's text,
// picture and press are the same for all of them.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {
class Sprite;
class Text;
class UiImage;
} // namespace engine

class OnOffSetting : public engine::Component {
public:
    engine::Ref<engine::Text> text; // says the state
    std::string onText, offText;
    engine::Ref<engine::UiImage> image; // a switch showing spriteOn or spriteOff (may be empty)
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;

    void onEnable() override;
    /// Flips the setting and shows the new state.
    void Toggle();

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

protected:
    OnOffSetting(std::string on, std::string off) : onText(std::move(on)), offText(std::move(off)) {}
    virtual bool isOn() const = 0;
    virtual void turn(bool on) = 0;

private:
    void show() const;
};
