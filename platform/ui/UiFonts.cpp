/*
 * Caches atlases by exact path string; unique_ptr keeps an atlas's address fixed, so a returned
 * reference survives later insertions.
 */
#include "platform/ui/UiFonts.h"

#include "platform/render/FontAtlas.h"

#include <map>
#include <memory>

namespace engine {

const FontAtlas& UiFonts::get(const std::string& path) {
    static std::map<std::string, std::unique_ptr<FontAtlas>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, FontAtlas::loadOrBuiltIn(path, kBakedSize)).first;
    return *it->second;
}

} // namespace engine
