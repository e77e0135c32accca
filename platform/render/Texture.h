#pragma once
// A picture the GPU samples, shared by every material that shows it.
#include "platform/render/Image.h"

#include <memory>
#include <string>

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    /// A named texture holding the picture.
    static std::shared_ptr<Texture> create(std::string name, Image image, TextureFilter filter = TextureFilter::Linear,
                                           TextureWrap wrap = TextureWrap::Repeat);

    /// The name given at creation, for messages.
    const std::string& name() const { return name_; }
    /// The picture as given.
    const Image& image() const { return image_; }
    /// Replaces the picture (the GPU copy follows on the next frame).
    void setImage(Image image);
    /// How it is sampled between texels, and past its edges.
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    /// Size in pixels.
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    /// Unique for the life of the program; the backend keys its GPU copies on it.
    uint64_t id() const { return id_; }
    /// Grows every time the picture changes.
    uint32_t version() const { return version_; }

private:
    Texture() = default;
    std::string name_;
    Image image_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

} // namespace engine
