/*
 * Adds the dump section on construction and takes it out by the same name on destruction;
 * refreshing only forwards to Input.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/StateDump.h"
#include "platform/input/Input.h"

#include <nlohmann/json.hpp>

namespace engine {

InputSystem::InputSystem() { StateDump::addSection(kDumpSection, [] { return Input::dumpActions(); }); }

InputSystem::~InputSystem() { StateDump::removeSection(kDumpSection); }

void InputSystem::inputRefresh() { Input::beginFrame(); }

} // namespace engine
