#pragma once
// The device's stable identifier: 32 random hex digits generated once and kept
// in <data folder>/device-id.
#include <filesystem>
#include <string>

namespace engine {

/// The id stored in the folder, or a new one written there when the file is missing or damaged.
std::string loadOrCreateDeviceId(const std::filesystem::path& dataDir);
/// A fresh random id (32 lowercase hex digits).
std::string newDeviceId();
/// True for exactly 32 lowercase hex digits.
bool isDeviceId(const std::string& text);

} // namespace engine
