/*
 * Keeps the Text on the same object in step with the input device in use. onEnable writes it
 * unconditionally, update compares the device with shown_ each frame, and both go through show,
 * which records the device and sets the text.
 */
#include "platform/ui/DeviceHint.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace engine {

const FieldTable& DeviceHint::fields() const {
    static const auto table = FieldTable::of<DeviceHint>(
        {
            field("keyboard", &DeviceHint::keyboard),
            field("controller", &DeviceHint::controller),
            field("pointer", &DeviceHint::pointer),
        },
        &Component::fields());
    return table;
}

const std::string& DeviceHint::textFor(InputDevice device) const {
    switch (device) {
    case InputDevice::Controller: return controller;
    case InputDevice::Pointer: return pointer;
    // Leaves the switch so that the keyboard text is also the fallback for an unlisted value.
    case InputDevice::Keyboard: break;
    }
    return keyboard;
}

void DeviceHint::onEnable() {
    // Shown at once, so a panel opened mid-ride never flashes another device's keys.
    shown_.reset();
    show(Input::deviceInUse());
}

void DeviceHint::update() {
    const InputDevice device = Input::deviceInUse();
    if (shown_ != device) show(device);
}

void DeviceHint::show(InputDevice device) {
    shown_ = device;
    if (Text* text = gameObject()->getComponent<Text>()) text->setText(textFor(device));
}

} // namespace engine
