#pragma once
// Sprites drawn in code for the menus and the HUD: white shapes with soft
// edges, tinted by the image colour.
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace engine {

class SpriteShapes {
public:
    /// A filled disc `size` pixels across.
    static std::shared_ptr<Sprite> disc(int size);
    /// A ring `size` pixels across, `thickness` pixels wide.
    static std::shared_ptr<Sprite> ring(int size, int thickness);
    /// A five-pointed star `size` pixels across, point up.
    static std::shared_ptr<Sprite> star(int size);
    /// A right-pointing triangle (play, arrows; flip the image for left).
    static std::shared_ptr<Sprite> arrow(int size);
    /// The shared sprite data files name "disc", "ring", "star" or "arrow" (64 px), or nullptr.
    /// Every image naming one shares it, so they batch together.
    static std::shared_ptr<Sprite> named(const std::string& name);
    /// The name of a sprite made by named(); empty for any other.
    static std::string nameOf(const std::shared_ptr<Sprite>& sprite);
    /// The names named() knows, for messages.
    static const char* knownNames() { return "disc, ring, star, arrow"; }
};

} // namespace engine
