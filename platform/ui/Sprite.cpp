/*
 * Pairs a shared texture with the part of it to show; the texture may be null, and name() then
 * returns a static string so its reference stays valid.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, UiRect uv) : texture_(std::move(texture)), uv_(uv) {}

std::shared_ptr<Sprite> Sprite::fromImage(std::string name, Image image) {
    return std::make_shared<Sprite>(
        Texture::create(std::move(name), std::move(image), TextureFilter::Linear, TextureWrap::Clamp));
}

const std::string& Sprite::name() const {
    static const std::string none = "(no texture)";
    return texture_ ? texture_->name() : none;
}

} // namespace engine
