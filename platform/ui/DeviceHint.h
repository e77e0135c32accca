#pragma once
// A text that names the keys of the device the player uses: the keyboard's,
// the controller's, or the pointer's (a finger or the mouse, where the widget
// itself is what is pressed). It follows Input::deviceInUse() from frame to
// frame and writes the Text on its own object only when the device changes.
#include "platform/core/Component.h"
#include "platform/input/Input.h"

#include <optional>
#include <string>

namespace engine {

class DeviceHint : public Component {
public:
    /// The texts a template file can give, copied by Instantiate (see FieldTable.h).
    const FieldTable& fields() const override;

    std::string keyboard;   // shown while the keyboard is in use
    std::string controller; // while a game controller is
    std::string pointer;    // while a finger or the mouse is ("" hides the hint)

    void onEnable() override;
    void update() override;

    /// The text for one device.
    const std::string& textFor(InputDevice device) const;

private:
    void show(InputDevice device);

    std::optional<InputDevice> shown_; // none: write on the next frame whatever the device
};

} // namespace engine
