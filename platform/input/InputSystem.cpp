#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace engine {

void InputSystem::inputRefresh() { Input::beginFrame(); }

} // namespace engine
