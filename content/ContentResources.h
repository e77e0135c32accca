#pragma once
// How the game reads its data: every component type a template file may name,
// and template files served from the content folder by kind:
//   "Prop/Ramp"    -> <content>/props/Ramp.json
// Levels ("Level/Level7" -> <content>/levels/Level7.json) have a format of
// their own, read and made into their templates by LevelLibrary (registered
// with the game's scenes); bike files likewise by BikeLibrary.
#include <filesystem>

namespace content {

/// Registers the template types and the content folder's loader with Resources (again is harmless
/// for the types; the loader is added once per call).
void installResources(const std::filesystem::path& contentFolder);

} // namespace content
