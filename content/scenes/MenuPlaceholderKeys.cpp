/*
 * Polls the input on each update; a back press quits without asking.
 */
#include "content/scenes/MenuPlaceholderKeys.h"

#include "platform/device/Device.h"
#include "platform/input/Input.h"

namespace content {

void MenuPlaceholderKeys::update() {
    if (engine::Input::backPressed()) engine::Device::quit();
}

} // namespace content
