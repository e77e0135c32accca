#include "content/levels/LevelLibrary.h"

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <charconv>
#include <map>
#include <memory>

#ifndef FLIPLINE_CONTENT_DIR
#error "FLIPLINE_CONTENT_DIR names the content folder"
#endif

namespace content {

namespace {
constexpr const char* kPathPrefix = "Level/Level";
constexpr int kMaxLevel = 9999;

// Logs a file's faults; true when the level can be made.
const LevelData* reportAndKeep(const LevelReadResult& result) {
    // A refused file's faults are errors; a usable file's are warnings about the parts left out.
    for (const std::string& line : result.messages) {
        if (result.level) engine::Log::warn(line); else engine::Log::error(line);
    }
    return result.level ? &*result.level : nullptr;
}

std::map<int, std::unique_ptr<LevelReadResult>>& shippedCache() {
    static std::map<int, std::unique_ptr<LevelReadResult>> cache;
    return cache;
}

std::filesystem::path& levelsFolder() {
    static std::filesystem::path folder;
    return folder;
}

int& galleryStandIn() {
    static int level = 0;
    return level;
}
} // namespace

std::filesystem::path LevelLibrary::shippedFolder() {
    return levelsFolder().empty() ? std::filesystem::path(FLIPLINE_CONTENT_DIR) / "levels" : levelsFolder();
}

void LevelLibrary::readLevelsFrom(const std::filesystem::path& folder) {
    levelsFolder() = folder;
    shippedCache().clear();
}

int LevelLibrary::fileCount(const std::filesystem::path& folder) {
    int count = 0;
    while (count < kMaxLevel && std::filesystem::exists(fileOf(folder, count + 1))) ++count;
    return count;
}

std::filesystem::path LevelLibrary::fileOf(const std::filesystem::path& folder, int level) {
    if (level == galleryStandIn() && folder == shippedFolder()) return galleryFile(folder);
    return folder / ("Level" + std::to_string(level) + ".json");
}

std::filesystem::path LevelLibrary::galleryFile(const std::filesystem::path& folder) { return folder / "Gallery.json"; }

void LevelLibrary::rideGalleryAs(int level) {
    auto& cache = shippedCache();
    cache.erase(galleryStandIn());
    galleryStandIn() = level;
    cache.erase(level);
}

int LevelLibrary::galleryLevel() { return galleryStandIn(); }

int LevelLibrary::levelOfPath(const std::string& path) {
    const std::string prefix = kPathPrefix;
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* first = path.data() + prefix.size();
    const char* last = path.data() + path.size();
    if (*first == '0') return 0; // "Level/Level07" is not level 7's name
    int level = 0;
    auto [end, error] = std::from_chars(first, last, level);
    if (error != std::errc() || end != last || level < 1 || level > kMaxLevel) return 0;
    return level;
}

engine::TemplateLoader LevelLibrary::loader(const std::filesystem::path& folder) {
    return [folder](const std::string& path) -> std::unique_ptr<engine::GameObject> {
        const int level = levelOfPath(path);
        if (level == 0) return nullptr;
        const std::filesystem::path file = fileOf(folder, level);
        if (!std::filesystem::exists(file)) return nullptr;
        const LevelReadResult result = LevelFile::readFile(file);
        const LevelData* data = reportAndKeep(result);
        return data ? LevelBuilder::build(*data) : nullptr;
    };
}

// The folder is looked up at each load, so a loader registered before readLevelsFrom follows it.
void LevelLibrary::registerLoader() {
    engine::Resources::addLoader([](const std::string& path) { return loader(shippedFolder())(path); });
}

const LevelData* LevelLibrary::shipped(int level) {
    auto& cache = shippedCache();
    auto it = cache.find(level);
    if (it == cache.end()) {
        const std::filesystem::path file = fileOf(shippedFolder(), level);
        auto result = std::make_unique<LevelReadResult>();
        if (std::filesystem::exists(file)) {
            *result = LevelFile::readFile(file);
            reportAndKeep(*result);
        }
        it = cache.emplace(level, std::move(result)).first;
    }
    return it->second->level ? &*it->second->level : nullptr;
}

int LevelLibrary::shippedCount() {
    int count = 0;
    while (count < kMaxLevel && shipped(count + 1)) ++count;
    return count;
}

std::vector<float> LevelLibrary::threeStarTimes() {
    std::vector<float> times;
    // One entry a level file, as the row has one tile a file: a file that does not read must not
    // take the levels after it out of the list (they would not start). Its own entry is never
    // used, since its tile starts nothing.
    const int files = fileCount(shippedFolder());
    for (int level = 1; level <= files; ++level) {
        const LevelData* data = shipped(level);
        times.push_back(data ? data->threeStarSeconds : 0);
    }
    return times;
}

} // namespace content
