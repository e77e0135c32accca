#pragma once
// Which addresses the game may hand to the desktop's browser launcher.
#include <string>
#include <string_view>

namespace engine {

/// True for a plain http:// or https:// address with a host; otherwise false with the reason in `why`.
bool isOpenableUrl(std::string_view url, std::string& why);

} // namespace engine
