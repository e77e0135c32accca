#pragma once
// The game's bike files: Bike0.json .. Bike6.json in content/bikes, read once
// (every fault logged), and the bike container of the gameplay scene holding
// one model per file in bike-index order.
#include "content/bikes/BikeData.h"
#include "content/bikes/BikeMeshes.h"

#include <filesystem>

namespace engine {
class GameObject;
}

namespace content {

class BikeLibrary {
public:
    static std::filesystem::path shippedFolder();
    static std::filesystem::path fileOf(const std::filesystem::path& folder, int index);
    /// The checked data of bike `index` (read once), or nullptr when its file is missing or refused.
    static const BikeData* shipped(int index);
    /// The meshes kept for a shipped bike's data (nullptr for any other data, which builds its own).
    static BikeMeshShelf* meshShelf(const BikeData& data);
    /// Bikes 0, 1, ... for as long as their files exist and read.
    static int shippedCount();
    /// Builds one model per bike file of `folder` (the shipped one by default) under `container`,
    /// Bike0.json up to the first missing number, in index order, each inactive. A refused file
    /// keeps its place with an empty "BikeN" that has no controller, so the bikes after it keep
    /// their indices and a ride on it goes back to the menu with a message.
    static void buildModels(engine::GameObject& container);
    static void buildModels(engine::GameObject& container, const std::filesystem::path& folder);
};

} // namespace content
