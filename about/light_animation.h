#pragma once

#include <array>
#include <cstdint>

namespace about {

// Where the emblem's three lights stand: light 0 red, 1 green, 2 blue, at
// LightX (byte units, 4 per pixel) and LightY (rows). Each tick moves them
// one step along their own looping paths; the pointer light puts all three
// at the pointer.
class LightAnimation {
public:
    // Advances the phases, then puts each light on its path around the
    // picture's centre (halfWidthBytes, halfHeight).
    void tick(std::int32_t halfWidthBytes, std::int32_t halfHeight);

    // Puts all three lights at the pointer (x, y) over a box of boxWidth x
    // boxHeight showing a picture of width x height, scaled to the picture
    // in 32-bit signed arithmetic with truncating division. The box sizes
    // must be positive.
    void pointerLight(std::int32_t x, std::int32_t y, std::int32_t boxWidth, std::int32_t boxHeight,
                      std::int32_t width, std::int32_t height);

    // The angles, in radians, only ever grow and are never reduced.
    std::array<float, 3> LightPhaseX{};
    std::array<float, 3> LightPhaseY{};
    std::array<std::int32_t, 3> LightX{};
    std::array<std::int32_t, 3> LightY{};
};

} // namespace about
