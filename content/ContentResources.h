#pragma once
// How the game reads its data: every component type a template file may name,
// and resource paths served from the content folder by kind:
//   "Level/Level7" -> <content>/levels/Level7.json
//   "Bike/Bike2"   -> <content>/bikes/Bike2.json
//   "Prop/Ramp"    -> <content>/props/Ramp.json
// (docs/data-files.md has the format of those files).
#include <filesystem>

namespace content {

/// Registers the template types and the content folder's loader with Resources (again is harmless
/// for the types; the loader is added once per call).
void installResources(const std::filesystem::path& contentFolder);

} // namespace content
