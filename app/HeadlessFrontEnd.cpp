#include "app/HeadlessFrontEnd.h"

#include "platform/core/Engine.h"

namespace flipline {

void HeadlessFrontEnd::install(engine::Engine&) {}

bool HeadlessFrontEnd::isKnownKey(const std::string& name) { return !name.empty(); }

AutomationHooks HeadlessFrontEnd::hooks() { return {}; }

} // namespace flipline
