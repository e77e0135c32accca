#pragma once
// Where the privacy-policy page lives. The build carries a default; a player's
// data folder may hold policy.json, {"address": "https://..."}, to point
// elsewhere. Only an http or https address with a host and no space, quote or
// control character is ever used: anything else in the file is logged with the
// file's name and the default stands.
#include <filesystem>
#include <string>
#include <string_view>

namespace PolicyAddress {
/// The address compiled into the build.
std::string buildDefault();
/// True when `address` may be handed to the browser; otherwise false with the reason in `why`.
bool acceptable(std::string_view address, std::string& why);
/// The address to open: policy.json of `dataFolder` when it holds an acceptable one, else the default.
/// A missing, damaged or refused file is one log line.
std::string load(const std::filesystem::path& dataFolder);
} // namespace PolicyAddress
