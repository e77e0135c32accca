#pragma once
// A PNG the game wrote, read back as RGB for a test to count pixels in. Boxes are given in
// 1280 x 720 layout units and read at the picture's own size, so a test of a smaller window
// keeps the layout's numbers: at 1280 wide a unit is a pixel.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

struct Picture {
    static constexpr int kLayoutWidth = 1280; // units across any picture

    int width = 0, height = 0; // pixels
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, std::free};
    std::string error; // why it could not be read (file and reason); empty once read

    /// Reads a PNG; on failure `pixels` stays empty and `error` names the file.
    static Picture load(const std::filesystem::path& file);

    /// Picture pixels per layout unit.
    double scale() const { return double(width) / kLayoutWidth; }
    /// The RGB of one picture pixel (x, y from the top-left, in picture pixels).
    const unsigned char* at(int x, int y) const { return pixels.get() + 3 * (size_t(y) * size_t(width) + size_t(x)); }

    /// Counts the pixels of a box (x, y from the top-left, layout units) that `test(r, g, b)`
    /// accepts, in layout pixels: each picture pixel stands for 1 / scale^2 of them.
    template <class Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        const double k = scale();
        const int px0 = int(x0 * k), py0 = int(y0 * k), px1 = int(x1 * k), py1 = int(y1 * k);
        int n = 0;
        for (int y = py0; y < py1; ++y) {
            for (int x = px0; x < px1; ++x) {
                const unsigned char* p = at(x, y);
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return int(n / (k * k));
    }
    /// The share (0..1) of a box's pixels that `test` accepts.
    template <class Test> double share(int x0, int y0, int x1, int y1, Test test) const {
        return double(count(x0, y0, x1, y1, test)) / double((x1 - x0) * (y1 - y0));
    }
};

// The game's screens in three colours: words, panel faces and the orange accent.
inline bool white(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }
inline bool dark(int r, int g, int b) { return r + g + b < 150; }
inline bool accent(int r, int g, int b) { return r > 200 && g > 110 && g < 200 && b < 110; }

} // namespace test_support
