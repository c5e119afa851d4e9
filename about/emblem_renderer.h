#pragma once

#include "about/emblem_tables.h"

#include <cstddef>
#include <cstdint>

namespace about {

// The ways of rendering a frame; each gives the same bytes.
enum class RenderPath {
    Portable, // plain C++, built for every processor
    Avx2,     // x86 processors with AVX2
    Avx512,   // x86 processors with AVX-512 F and BW; never writes the fourth byte
};

bool RenderPathAvailable(RenderPath path);

// Renders one frame of the emblem: the relief of `tables` lit by light 0 in
// red, light 1 in green and light 2 in blue, standing at lightX[k] (byte
// units, a quarter pixel each) and lightY[k] (rows). The frame is a block of
// 4-byte pixels (blue, green, red, a fourth byte that keeps its value):
// `row0` is the first byte of row 0 and `stride` the signed distance in bytes
// from one row to the next. Only the part of the frame that the picture
// covers is rendered: min(width, tables.width) x min(height, tables.height).
// RenderEmblem takes the fastest path that this processor has.
void RenderEmblem(const EmblemTables& tables, const std::int32_t lightX[3],
                  const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                  int width, int height);
// The same through the given path, which must be available.
void RenderEmblemWith(RenderPath path, const EmblemTables& tables, const std::int32_t lightX[3],
                      const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                      int width, int height);

} // namespace about
