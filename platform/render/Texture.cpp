/*
 * Builds textures and marks picture changes: the id stays fixed while the version rises, so a copy
 * of an older picture can be told apart.
 */
#include "platform/render/Texture.h"

#include "platform/render/ResourceId.h"

namespace engine {

std::shared_ptr<Texture> Texture::create(std::string name, Image image, TextureFilter filter, TextureWrap wrap) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->name_ = std::move(name);
    texture->id_ = nextResourceId();
    texture->filter_ = filter;
    texture->wrap_ = wrap;
    // Going through setImage means a new texture starts at version 1.
    texture->setImage(std::move(image));
    return texture;
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

} // namespace engine
