/*
 * Keeps a picture as one block of packed pixels, row after row, and fills, flips and saves it.
 * writePng passes those bytes to the encoder as they lie, so a picture read bottom row first has
 * to go through flipVertically before it is saved.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

// The one translation unit that holds stb_image_write's code.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>

namespace engine {

// data() exposes the pixels as raw bytes, and writePng counts on rows of exactly width * 4 of
// them.
static_assert(sizeof(Rgba8) == 4, "pixels are four packed bytes");

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

void Image::flipVertically() {
    // Stopping at half the height keeps a pair from being swapped back: with 5 rows, 0 trades with
    // 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                         pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * width_,
                         pixels_.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
    }
}

namespace {
void appendToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, static_cast<size_t>(size), file);
}
} // namespace

bool Image::writePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "screenshot '" + path + "': the picture is empty";
        return false;
    }
    // Our own file handle rather than stbi_write_png: the cause of a failed open reaches the message.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write PNG '" + path + "': " + std::strerror(errno);
        return false;
    }
    const int ok = stbi_write_png_to_func(&appendToFile, file, width_, height_, 4, data(), width_ * 4);
    // Closing flushes buffered bytes, so a full disk may show only here; it comes before the check
    // of ok so that the handle is released either way.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        error = "cannot write PNG '" + path + "': encoding or disk write failed";
        return false;
    }
    return true;
}

Rgba8 Image::toRgba8(const Color& c) {
    // Clamping first keeps 1.5 at 255 instead of wrapping in the cast; 0.5 gives 127.5, which
    // rounds to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace engine
