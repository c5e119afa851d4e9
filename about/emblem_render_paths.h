#pragma once

// Shared by the render paths; not for use outside them.

#include "about/emblem_tables.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace about::render {

inline constexpr int Lights = 3;

// The frame as the paths see it, already cut to the picture.
struct Frame {
    std::uint8_t* row0;
    std::ptrdiff_t stride;
    int width;
    int height;
};

// A light lights a pixel while (apparentX - x) >> 2 and apparentY - y both
// lie from -127 to 127, that is apparentX from x - FirstX to x + LastX and
// apparentY from y - ReachY to y + ReachY.
inline constexpr std::int32_t FirstX = 127 * 4;
inline constexpr std::int32_t LastX = 127 * 4 + 3;
inline constexpr std::int32_t ReachY = 127;

// A light that can reach some pixel of the picture. Its position is then
// within a few thousand of the picture, so differences from apparent
// positions fit in 16 bits; the others are dark everywhere and are dropped.
struct FrameLight {
    bool reaches = false;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool reachesBlock(std::int32_t minX, std::int32_t maxX, std::int32_t minY,
                      std::int32_t maxY) const {
        return maxX >= x - FirstX && minX <= x + LastX && maxY >= y - ReachY && minY <= y + ReachY;
    }
};

inline std::array<FrameLight, Lights> FrameLights(const RendererTables& renderer,
                                                  const std::int32_t lightX[3],
                                                  const std::int32_t lightY[3]) {
    std::array<FrameLight, Lights> lights;
    for (int k = 0; k < Lights; ++k) {
        // In 64 bits: the positions may be anywhere in 32 bits.
        const std::int64_t x = lightX[k];
        const std::int64_t y = lightY[k];
        lights[k].reaches = renderer.maxX >= x - FirstX && renderer.minX <= x + LastX &&
                            renderer.maxY >= y - ReachY && renderer.minY <= y + ReachY;
        if (lights[k].reaches) {
            lights[k].x = lightX[k];
            lights[k].y = lightY[k];
        }
    }
    return lights;
}

void RenderPortable(const EmblemTables& tables, const std::array<FrameLight, Lights>& lights,
                    const Frame& frame);
#if defined(__x86_64__) || defined(__i386__)
void RenderAvx2(const EmblemTables& tables, const std::array<FrameLight, Lights>& lights,
                const Frame& frame);
void RenderAvx512(const EmblemTables& tables, const std::array<FrameLight, Lights>& lights,
                  const Frame& frame);
#endif

} // namespace about::render
