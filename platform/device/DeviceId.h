#pragma once
// The device's stable identifier: 32 random hex digits generated once and kept
// in <data folder>/device-id.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The id stored in the folder, or a new one written there when the file is missing or damaged;
/// `saved` (when given) tells whether the folder holds the returned id afterwards.
std::string loadOrCreateDeviceId(const std::filesystem::path& dataDir, bool* saved = nullptr);
/// <dataDir>/device-id.
std::filesystem::path deviceIdFile(const std::filesystem::path& dataDir);
/// The id the folder holds, empty when the file is missing or holds no id.
std::optional<std::string> readDeviceId(const std::filesystem::path& dataDir);
/// Writes the id into the folder (creating it) in one atomic step; false when the disk refused.
bool writeDeviceId(const std::filesystem::path& dataDir, const std::string& id);
/// A fresh random id (32 lowercase hex digits).
std::string newDeviceId();
/// True for exactly 32 lowercase hex digits.
bool isDeviceId(const std::string& text);

} // namespace engine
