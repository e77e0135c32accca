/*
 * Finds the numbered bike files, keeps the shipped ones in a cache and builds a model for each
 * file of a folder. A shipped bike is read on its first request, and its messages are logged only
 * then; the cache entry also holds its meshes. Bikes from another folder are read afresh on each
 * build and have no shelf.
 */
#include "content/bikes/BikeLibrary.h"

#include "content/bikes/BikeBuilder.h"
#include "content/bikes/BikeFile.h"
#include "game/bike/BikeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <map>
#include <memory>

#ifndef FLIPLINE_CONTENT_DIR
#error "FLIPLINE_CONTENT_DIR names the content folder"
#endif

namespace content {

namespace {
// A shipped bike's data as read, and the meshes made for it, both kept for the program's life.
struct ShippedBike {
    BikeReadResult read;
    BikeMeshShelf meshes;
};

std::map<int, std::unique_ptr<ShippedBike>>& cache() {
    // Entries are never erased, so the pointers that shipped and meshShelf hand out stay valid
    // until the program ends.
    static std::map<int, std::unique_ptr<ShippedBike>> bikes;
    return bikes;
}
} // namespace

std::filesystem::path BikeLibrary::shippedFolder() { return std::filesystem::path(FLIPLINE_CONTENT_DIR) / "bikes"; }

std::filesystem::path BikeLibrary::fileOf(const std::filesystem::path& folder, int index) {
    return folder / ("Bike" + std::to_string(index) + ".json");
}

const BikeData* BikeLibrary::shipped(int index) {
    if (index < 0 || index >= BikeData::kModels) return nullptr;
    auto it = cache().find(index);
    // A missing or refused file is cached too, as an entry without a bike, so it is not tried
    // again.
    if (it == cache().end()) {
        auto entry = std::make_unique<ShippedBike>();
        BikeReadResult& result = entry->read;
        const std::filesystem::path file = fileOf(shippedFolder(), index);
        if (std::filesystem::exists(file)) {
            result = BikeFile::readFile(file);
            for (const std::string& line : result.messages) {
                if (result.bike) engine::Log::warn(line); else engine::Log::error(line);
            }
        }
        it = cache().emplace(index, std::move(entry)).first;
    }
    return it->second->read.bike ? &*it->second->read.bike : nullptr;
}

BikeMeshShelf* BikeLibrary::meshShelf(const BikeData& data) {
    for (auto& [index, entry] : cache()) {
        // Matched by address, not by content: a copy of a shipped bike's data gets nullptr.
        if (entry->read.bike && &*entry->read.bike == &data) return &entry->meshes;
    }
    return nullptr;
}

int BikeLibrary::shippedCount() {
    // Stops at the first gap: if bike 2 is refused, the count is 2 even when bike 3 reads well.
    int count = 0;
    while (count < BikeData::kModels && shipped(count)) ++count;
    return count;
}

void BikeLibrary::buildModels(engine::GameObject& container) { buildModels(container, shippedFolder()); }

void BikeLibrary::buildModels(engine::GameObject& container, const std::filesystem::path& folder) {
    // Paths compare as written, so another spelling of the shipped folder is read afresh.
    const bool shippedOnes = folder == shippedFolder();
    for (int i = 0; i < BikeData::kModels && std::filesystem::exists(fileOf(folder, i)); ++i) {
        // For other folders data points into this, which lasts one turn of the loop.
        BikeReadResult read;
        if (!shippedOnes) {
            read = BikeFile::readFile(fileOf(folder, i));
            for (const std::string& line : read.messages) engine::Log::warn(line);
        }
        const BikeData* data = shippedOnes ? shipped(i) : read.bike ? &*read.bike : nullptr;
        engine::GameObject* model = nullptr;
        if (data) {
            model = BikeBuilder::build(*data, &container)->gameObject();
        } else {
            model = engine::GameObject::create("Bike" + std::to_string(i), &container.transform());
            engine::Log::error("bike ", i, ": ", fileOf(folder, i).string(), " was refused (see above); it cannot be ridden");
        }
        model->setActive(false); // the level play controller wakes the one ridden
    }
}

} // namespace content
