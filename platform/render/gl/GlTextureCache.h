#pragma once
// GPU copies of textures, made on first use, refreshed when the picture changes.
#include "platform/render/Texture.h"

#include <unordered_map>

namespace engine {

class GlTextureCache {
public:
    ~GlTextureCache();
    /// The GL texture name for `texture` (the 1x1 white one for nullptr).
    unsigned get(const Texture* texture, long frame);
    /// Frees copies not used in the last `frames` frames.
    void evictUnused(long frame, long frames);

private:
    struct Entry {
        unsigned name = 0;
        uint32_t version = 0;
        long lastUsedFrame = 0;
    };
    static void upload(unsigned name, const Image& image, TextureFilter filter, TextureWrap wrap);
    std::unordered_map<uint64_t, Entry> textures_;
    unsigned white_ = 0;
};

} // namespace engine
