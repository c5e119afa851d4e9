/*
 * Builds, once per height picture, the read-only tables that every emblem frame reads.
 * BuildEmblemTables checks the picture and swaps in an empty one if it does not fit. It then fills
 * the light map and the column-major height map. From those two it builds the renderer's row-major
 * copies: padded heights, apparent positions per pixel, bounds per block and per row, and
 * transposed light rows. BuildRendererTables reads tables.heightAt and tables.light, so HeightMap
 * and LightMap must be filled before it runs.
 */
#include "about/emblem_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace about {

// Worked numbers: n = 100 gives sqrt 10, d = 20 and intensity 235; n = 16384 (128 pixels away)
// gives d = 256, clamped to 255, so intensity 0.
std::uint8_t LightIntensity(std::int32_t squaredDistance) {
    // For every squared distance up to 2 * 128 * 128 this floor equals the
    // integer square root of 4n: the double square root is correctly rounded
    // and doubling it is exact.
    const int d = static_cast<int>(std::floor(std::sqrt(double(squaredDistance)) * 2.0));
    return static_cast<std::uint8_t>(255 - std::min(d, 255));
}

namespace {

std::vector<std::uint8_t> BuildLightMap() {
    // The squared distance is symmetric in i and j, so storing at j * LightMapSide + i gives the
    // same map as the other index order. The centre (128, 128) has n = 0 and gets 255; a corner
    // has n = 32768 and gets 0.
    std::vector<std::uint8_t> map(std::size_t(LightMapSide) * LightMapSide);
    for (int i = 0; i < LightMapSide; ++i)
        for (int j = 0; j < LightMapSide; ++j)
            map[std::size_t(j) * LightMapSide + std::size_t(i)] =
                LightIntensity((i - 128) * (i - 128) + (j - 128) * (j - 128));
    return map;
}

std::vector<std::uint8_t> BuildHeightMap(const HeightPicture& picture) {
    // Every entry starts at zero and the picture is written one column and one row in. That leaves
    // the border column 0, row 0 and everything past the picture at height 0. BuildEmblemTables
    // caps the picture at MaxPictureWidth x MaxPictureHeight, so x + 1 and y + 1 stay inside the
    // table.
    std::vector<std::uint8_t> map(std::size_t(HeightMapColumns) * HeightMapColumnBytes);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            map[std::size_t(x + 1) * HeightMapColumnBytes + std::size_t(y + 1)] = picture.at(x, y);
    return map;
}

RendererTables BuildRendererTables(const EmblemTables& tables) {
    using R = RendererTables;
    constexpr std::int16_t Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t Highest = std::numeric_limits<std::int16_t>::max();

    R renderer;
    // Blocks round up: a width of 100 gives 7 blocks (112 pixels), so heightPitch is 114, with one
    // zero pixel before and after.
    renderer.blocks = (tables.width + R::BlockPixels - 1) / R::BlockPixels;
    renderer.heightPitch = renderer.blocks * R::BlockPixels + 2;
    // Zero-filled, with height + 2 rows, so the rows above the first and below the last read as
    // height 0.
    renderer.heights.assign(std::size_t(renderer.heightPitch) * std::size_t(tables.height + 2), 0);
    for (int y = 0; y < tables.height; ++y)
        for (int x = 0; x < tables.width; ++x)
            renderer.heights[std::size_t(y + 1) * std::size_t(renderer.heightPitch) +
                             std::size_t(x + 1)] = tables.heightAt(x, y);

    // Empty bounds: a block without pixels reaches no light.
    const std::size_t slots = std::size_t(R::BlockSlots) * std::size_t(tables.height);
    // Minima start at Highest and maxima at Lowest, so the first pixel of a block overwrites both.
    // Slots past `blocks`, and every slot of an empty picture, keep min > max.
    renderer.blockMinX.assign(slots, Highest);
    renderer.blockMaxX.assign(slots, Lowest);
    renderer.blockMinY.assign(slots, Highest);
    renderer.blockMaxY.assign(slots, Lowest);
    // Overwritten only at the end of a block whose pixels all share one dx and dy.
    renderer.blockDx.assign(slots, R::NotUniform);
    renderer.rowMinY.assign(std::size_t(tables.height), Highest);
    renderer.rowMaxY.assign(std::size_t(tables.height), Lowest);
    // Unlike heightPitch, this has no border pixel: positions past `width` in the last block stay
    // 0.
    renderer.apparentPitch = renderer.blocks * R::BlockPixels;
    renderer.apparent.assign(std::size_t(renderer.apparentPitch) * std::size_t(tables.height), 0);
    // For an empty picture these stay Highest and Lowest, an empty range.
    renderer.minX = renderer.minY = Highest;
    renderer.maxX = renderer.maxY = Lowest;
    for (int y = 0; y < tables.height; ++y) {
        for (int block = 0; block < renderer.blocks; ++block) {
            const std::size_t slot = std::size_t(y) * R::BlockSlots + std::size_t(block);
            const int first = block * R::BlockPixels;
            // The last block may be partial: for a width of 100, block 6 covers x = 96 to 99.
            const int end = std::min(tables.width, first + R::BlockPixels);
            bool uniform = true;
            int firstDx = 0;
            int firstDy = 0;
            for (int x = first; x < end; ++x) {
                // These read the padded copy, so neighbours at x = -1, x = width, y = -1 and y =
                // height read 0. Example: left height 10 and right height 4 give dx = 6, so ax =
                // 4x + 6.
                const int dx = renderer.heightAt(x - 1, y) - renderer.heightAt(x + 1, y);
                const int dy = renderer.heightAt(x, y - 1) - renderer.heightAt(x, y + 1);
                // The first pixel sets the reference; `uniform` survives only if every later pixel
                // matches it exactly.
                if (x == first) {
                    firstDx = dx;
                    firstDy = dy;
                }
                uniform = uniform && dx == firstDx && dy == firstDy;
                const auto ax = static_cast<std::int16_t>(4 * x + dx);
                const auto ay = static_cast<std::int16_t>(y + dy);
                // Converting through uint16 keeps a negative ax as its 16-bit two's-complement
                // pattern in the low half, without spilling into the high half where ay goes.
                renderer.apparent[std::size_t(y) * std::size_t(renderer.apparentPitch) +
                                  std::size_t(x)] =
                    std::uint32_t(std::uint16_t(ay)) << 16 | std::uint16_t(ax);
                renderer.blockMinX[slot] = std::min(renderer.blockMinX[slot], ax);
                renderer.blockMaxX[slot] = std::max(renderer.blockMaxX[slot], ax);
                renderer.blockMinY[slot] = std::min(renderer.blockMinY[slot], ay);
                renderer.blockMaxY[slot] = std::max(renderer.blockMaxY[slot], ay);
            }
            // Only dx is kept; dy took part only in the uniformity test.
            if (uniform)
                renderer.blockDx[slot] = static_cast<std::int16_t>(firstDx);
            // Row and picture bounds fold in only the blocks below `blocks`, so the empty unused
            // slots never widen them.
            renderer.rowMinY[std::size_t(y)] =
                std::min(renderer.rowMinY[std::size_t(y)], renderer.blockMinY[slot]);
            renderer.rowMaxY[std::size_t(y)] =
                std::max(renderer.rowMaxY[std::size_t(y)], renderer.blockMaxY[slot]);
            renderer.minX = std::min(renderer.minX, renderer.blockMinX[slot]);
            renderer.maxX = std::max(renderer.maxX, renderer.blockMaxX[slot]);
            renderer.minY = std::min(renderer.minY, renderer.blockMinY[slot]);
            renderer.maxY = std::max(renderer.maxY, renderer.blockMaxY[slot]);
        }
    }

    // Zero-filled first, so both margins stay dark. light(a, b) goes to row b, column MarginBytes
    // + a.
    renderer.lightRows.assign(std::size_t(R::LightRowPitch) * LightMapSide, 0);
    for (int b = 0; b < LightMapSide; ++b)
        for (int a = 0; a < LightMapSide; ++a)
            renderer
                .lightRows[std::size_t(b) * R::LightRowPitch + R::MarginBytes + std::size_t(a)] =
                tables.light(a, b);
    return renderer;
}

} // namespace

// If any check fails, the static default picture stands in, giving width and height 0. The pixel
// loops then do nothing, but the full light map is still built. The size check keeps at() inside
// indices.
EmblemTables BuildEmblemTables(const HeightPicture& picture) {
    // A picture made up by hand rather than loaded may not fit the table.
    const bool usable =
        picture.loaded() && picture.width >= 0 && picture.height >= 0 &&
        picture.width <= MaxPictureWidth && picture.height <= MaxPictureHeight &&
        picture.indices.size() == std::size_t(picture.width) * std::size_t(picture.height);
    static const HeightPicture none;
    const HeightPicture& heights = usable ? picture : none;

    EmblemTables tables;
    tables.width = heights.width;
    tables.height = heights.height;
    // Odd sizes round down: a width of 101 gives 50 pixels, so HalfWidthBytes is 200.
    tables.HalfHeight = tables.height >> 1;
    tables.HalfWidthBytes = (tables.width >> 1) << 2;
    tables.LightMap = BuildLightMap();
    tables.HeightMap = BuildHeightMap(heights);
    tables.renderer = BuildRendererTables(tables);
    return tables;
}

} // namespace about
