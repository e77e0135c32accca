/*
 * Decodes a PNG from disk into RGB bytes through stb_image, whose function bodies are compiled
 * into this one source file.
 */
#include "tests/support/Picture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace test_support {

Picture Picture::load(const std::filesystem::path& file) {
    Picture picture;
    picture.pixels = {nullptr, stbi_image_free};
    int channels = 0;
    // The final 3 asks for three bytes a pixel whatever the file stores, which the stride in at()
    // relies on.
    picture.pixels.reset(stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3));
    if (!picture.pixels) picture.error = "cannot read " + file.string() + ": " + stbi_failure_reason();
    return picture;
}

} // namespace test_support
