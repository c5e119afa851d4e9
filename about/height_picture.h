#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace about {

// The height table has room for this many pixels; a larger picture is refused.
inline constexpr int MaxPictureWidth = 309;
inline constexpr int MaxPictureHeight = 402;

// A greyscale picture read as heights: each pixel's raw 8-bit palette index,
// row-major, the top row first.
struct HeightPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
    // Why the bytes could not be read; empty when the picture is loaded.
    std::string error;

    bool loaded() const { return error.empty(); }
    std::uint8_t at(int x, int y) const {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// Reads an uncompressed 8-bit palettised bitmap, either a whole .bmp file
// (starting with the 14-byte file header, "BM") or a bare device-independent
// bitmap starting at its information header. The palette is not looked at:
// the indices are the heights. Rows come out top row first whichever order
// the bytes store them in. Anything that is not such a picture, or does not
// fit in its bytes or in MaxPictureWidth x MaxPictureHeight, gives an empty
// picture with `error` set; no byte outside `bytes` is read.
HeightPicture LoadHeightPicture(std::span<const std::uint8_t> bytes);

} // namespace about
