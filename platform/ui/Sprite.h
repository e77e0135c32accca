#pragma once
// A picture an image widget shows: a texture and the part of it to use.
// The game's sprites are drawn in code (see SpriteShapes).
#include "platform/ui/UiRect.h"

#include <memory>
#include <string>

namespace engine {

class Texture;
class Image;

class Sprite {
public:
    /// A sprite showing the whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture, UiRect uv = {0, 0, 1, 1});
    /// A sprite made from a picture (a new texture, linear filtering, clamped edges).
    static std::shared_ptr<Sprite> fromImage(std::string name, Image image);

    /// The texture sampled.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// The used part of the texture, 0..1, v = 0 at the top.
    const UiRect& uv() const { return uv_; }
    /// The texture's name, for logs.
    const std::string& name() const;

private:
    std::shared_ptr<Texture> texture_;
    UiRect uv_;
};

} // namespace engine
