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
std::map<int, std::unique_ptr<BikeReadResult>>& cache() {
    static std::map<int, std::unique_ptr<BikeReadResult>> bikes;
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
    if (it == cache().end()) {
        auto result = std::make_unique<BikeReadResult>();
        const std::filesystem::path file = fileOf(shippedFolder(), index);
        if (std::filesystem::exists(file)) {
            *result = BikeFile::readFile(file);
            for (const std::string& line : result->messages) {
                if (result->bike) engine::Log::warn(line); else engine::Log::error(line);
            }
        }
        it = cache().emplace(index, std::move(result)).first;
    }
    return it->second->bike ? &*it->second->bike : nullptr;
}

int BikeLibrary::shippedCount() {
    int count = 0;
    while (count < BikeData::kModels && shipped(count)) ++count;
    return count;
}

void BikeLibrary::buildModels(engine::GameObject& container) {
    for (int i = 0; i < shippedCount(); ++i) {
        BikeController* bike = BikeBuilder::build(*shipped(i), &container);
        bike->gameObject()->setActive(false); // the level play controller wakes the one ridden
    }
}

} // namespace content
