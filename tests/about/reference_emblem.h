#pragma once

// The emblem's pixel loop as plainly as it can be written, straight from its
// definition: every pixel, every light, the range test and the LightMap
// lookup over the column-major HeightMap, positions in wrapping 32-bit
// arithmetic. The fast renderers must match it byte for byte; the benchmark
// times it beside them.

#include "about/emblem_tables.h"

#include <cstddef>
#include <cstdint>

namespace about::reference {

// The 32-bit two's-complement difference, which wraps instead of overflowing.
inline std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline void RenderEmblem(const EmblemTables& tables, const std::int32_t lightX[3],
                         const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                         int width, int height) {
    std::uint8_t* row = row0;
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            const int dx = tables.heightAt(x - 1, y) - tables.heightAt(x + 1, y);
            const int dy = tables.heightAt(x, y - 1) - tables.heightAt(x, y + 1);
            for (int k = 0; k < 3; ++k) {
                const std::int32_t u = WrappingSub(dx + 4 * x, lightX[k]) >> 2;
                const std::int32_t v = WrappingSub(WrappingSub(y, lightY[k]), -dy);
                std::uint8_t intensity = 0;
                if (-128 < u && u < 128 && -128 < v && v < 128)
                    intensity = tables.light(u + 128, v + 128);
                row[4 * x + 2 - k] = intensity;
            }
        }
    }
}

} // namespace about::reference
