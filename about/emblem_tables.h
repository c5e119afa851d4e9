#pragma once

#include "about/height_picture.h"

#include <cstdint>
#include <vector>

namespace about {

// LightMap is LightMapSide x LightMapSide: offsets -128 to 128 from a light.
inline constexpr int LightMapSide = 257;

// HeightMap keeps a zero row above and below every column and a zero column
// on each side of the picture, so that the four neighbours of any pixel of
// the picture, read as height 0 outside it, are always inside the table.
inline constexpr int HeightMapColumnBytes = MaxPictureHeight + 2;
inline constexpr int HeightMapColumns = MaxPictureWidth + 2;

// 255 - min(255, floor(2 * sqrt(n))): what a light gives a pixel whose
// apparent distance from it is sqrt(n) pixels; 0 from a distance of 127.5 on.
std::uint8_t LightIntensity(std::int32_t squaredDistance);

// What the renderers read instead of HeightMap and LightMap, derived from
// them at set-up.
//
// The heights again, row by row, so that a row of pixels and its neighbours
// above and below are contiguous: height(x, y) at (y + 1) * heightPitch +
// x + 1, zero outside the picture as in HeightMap, rows long enough for a
// whole last block and one more pixel.
//
// A light sees a pixel at its apparent position, shifted by the relief:
// 4x + dx in byte units (a quarter pixel each) and y + dy in rows, with
// dx = height(x - 1, y) - height(x + 1, y), dy = height(x, y - 1) -
// height(x, y + 1). Each row is cut into blocks of BlockPixels pixels; for
// every block the least and greatest apparent positions of its pixels let a
// frame pass over the blocks that a light cannot reach without looking at
// their pixels, and a block whose pixels all have the same dx and the same dy
// (flat or evenly sloping ground) keeps that dx: such a block sees a light
// along one row of LightMap.
//
// The apparent positions of every pixel, 4x + dx in the low and y + dy in
// the high 16 bits, at y * apparentPitch + x, rows padded to whole blocks
// with zeros: the AVX-512 and AVX2 paths read them rather than working them
// out from the heights block by block, which costs more than the lighting.
//
// LightMap again, transposed so that for one apparent row offset b the
// intensities for all column offsets a are contiguous, with a margin of zeros
// (darkness) of MarginBytes on either side: LightMap[a * 257 + b] at
// b * LightRowPitch + MarginBytes + a.
struct RendererTables {
    static constexpr int BlockPixels = 16;
    // Blocks kept per row (the unused ones reach nothing): two vectors of 16.
    static constexpr int BlockSlots = 32;
    static_assert((MaxPictureWidth + BlockPixels - 1) / BlockPixels < BlockSlots);
    static constexpr std::int16_t NotUniform = -32768;
    static constexpr int MarginBytes = 16;
    static constexpr int LightRowPitch = MarginBytes + LightMapSide + MarginBytes;

    int blocks = 0; // blocks per row that hold pixels
    int heightPitch = 0;
    std::vector<std::uint8_t> heights;
    std::vector<std::int16_t> blockMinX; // [y * BlockSlots + block]
    std::vector<std::int16_t> blockMaxX;
    std::vector<std::int16_t> blockMinY;
    std::vector<std::int16_t> blockMaxY;
    std::vector<std::int16_t> blockDx; // NotUniform unless all dx and dy are equal
    // [y]: the least and greatest apparent y positions of a row, which let a
    // frame pass over the rows that a light cannot reach with one test.
    std::vector<std::int16_t> rowMinY;
    std::vector<std::int16_t> rowMaxY;
    int apparentPitch = 0;
    std::vector<std::uint32_t> apparent;
    // Over the whole picture.
    std::int16_t minX = 0;
    std::int16_t maxX = 0;
    std::int16_t minY = 0;
    std::int16_t maxY = 0;
    std::vector<std::uint8_t> lightRows;

    std::uint8_t heightAt(int x, int y) const {
        return heights[std::size_t(y + 1) * std::size_t(heightPitch) + std::size_t(x + 1)];
    }
};

// The tables that every frame of the emblem reads, filled once from the
// height picture and never changed afterwards.
struct EmblemTables {
    int width = 0;
    int height = 0;
    // Half the picture width in whole pixels, in byte units (4 per pixel),
    // and half its height in rows: the centre and reach of the light paths.
    std::int32_t HalfWidthBytes = 0;
    std::int32_t HalfHeight = 0;
    // LightMapSide x LightMapSide intensities, LightMap[a * LightMapSide + b]
    // for a light offset of (a - 128, b - 128) pixels.
    std::vector<std::uint8_t> LightMap;
    // Heights column by column, HeightMapColumnBytes per column; height(x, y)
    // at (x + 1) * HeightMapColumnBytes + (y + 1).
    std::vector<std::uint8_t> HeightMap;
    RendererTables renderer;

    std::uint8_t light(int a, int b) const {
        return LightMap[std::size_t(a) * LightMapSide + std::size_t(b)];
    }
    // x from -1 to MaxPictureWidth, y from -1 to MaxPictureHeight.
    std::uint8_t heightAt(int x, int y) const {
        return HeightMap[std::size_t(x + 1) * HeightMapColumnBytes + std::size_t(y + 1)];
    }
};

// Builds every table for a loaded picture (an unloaded one gives tables of
// an empty picture, which render nothing).
EmblemTables BuildEmblemTables(const HeightPicture& picture);

} // namespace about
