/*
 * Keeps one GL texture per texture id and uploads the picture again when the version differs from
 * the one last sent. Lookups stamp the entry with the caller's frame number, and eviction compares
 * against that stamp, so both must use the same counter. The white fallback lives outside the map
 * and stays until destruction, which needs a current GL context.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.name);
    if (white_) glDeleteTextures(1, &white_);
}

void GlTextureCache::upload(unsigned name, const Image& image, TextureFilter filter, TextureWrap wrap) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    const bool linear = filter == TextureFilter::Linear;
    if (linear) glGenerateMipmap(GL_TEXTURE_2D);
    // Only linear textures get mipmaps, so the nearest case must name a filter that does not read
    // them; GL's default would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint mode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

unsigned GlTextureCache::get(const Texture* texture, long frame) {
    if (!texture || texture->image().empty()) {
        if (!white_) {
            glGenTextures(1, &white_);
            upload(white_, Image(1, 1, {255, 255, 255, 255}), TextureFilter::Nearest, TextureWrap::Repeat);
        }
        return white_;
    }
    Entry& entry = textures_[texture->id()];
    if (!entry.name) glGenTextures(1, &entry.name);
    // A new entry starts at version 0, so any other version triggers its first upload. Filter and
    // wrap are sent only here, together with the pixels.
    if (entry.version != texture->version()) {
        upload(entry.name, texture->image(), texture->filter(), texture->wrap());
        entry.version = texture->version();
    }
    entry.lastUsedFrame = frame;
    return entry.name;
}

void GlTextureCache::evictUnused(long frame, long frames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With frames = 60, an entry last used in frame 100 survives frame 160 and goes in frame
        // 161.
        if (frame - it->second.lastUsedFrame > frames) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
