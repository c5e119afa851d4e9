#include "about/emblem_render_paths.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Built for every x86 processor: only these functions use AVX2, and the
// renderer calls them only where the processor has it.

namespace about::render {

namespace {

using R = RendererTables;

// One light's position and reach, spread over 16-bit lanes.
struct LightLanes {
    bool reaches;
    std::int32_t x;
    std::int32_t y;
    __m256i column; // x - 512: (apparentX - column) >> 2 is LightMap's column offset a
    __m256i row;    // y - 128: apparentY - row is its row offset b
    // A block is out of reach when its greatest apparent position is at or
    // below the first pair or its least above the second.
    __m256i belowX;
    __m256i aboveX;
    __m256i belowY;
    __m256i aboveY;
    // The gathers read four bytes; starting 0, 1 or 2 bytes early puts the
    // intensity into the blue, green or red byte of the pixel.
    const int* gatherBase;
    __m256i channel;
};

[[gnu::target("avx2")]] LightLanes MakeLightLanes(const R& r, const FrameLight& light, int k) {
    LightLanes l{};
    l.reaches = light.reaches;
    l.x = light.x;
    l.y = light.y;
    // A light that reaches is close enough to the picture for 16 bits.
    l.column = _mm256_set1_epi16(std::int16_t(light.x - 128 * 4));
    l.row = _mm256_set1_epi16(std::int16_t(light.y - 128));
    l.belowX = _mm256_set1_epi16(std::int16_t(light.x - FirstX - 1));
    l.aboveX = _mm256_set1_epi16(std::int16_t(light.x + LastX));
    l.belowY = _mm256_set1_epi16(std::int16_t(light.y - ReachY - 1));
    l.aboveY = _mm256_set1_epi16(std::int16_t(light.y + ReachY));
    const int byte = 2 - k;
    l.gatherBase =
        reinterpret_cast<const int*>(r.lightRows.data() + R::MarginBytes - byte);
    l.channel = _mm256_set1_epi32(0xFF << (8 * byte));
    return l;
}

// The bounds of the 32 block slots of one row, 16 per vector.
struct RowBlocks {
    __m256i minX[2];
    __m256i maxX[2];
    __m256i minY[2];
    __m256i maxY[2];
};

[[gnu::target("avx2")]] RowBlocks LoadRowBlocks(const R& r, int y) {
    const std::size_t slot = std::size_t(y) * R::BlockSlots;
    RowBlocks b;
    for (int half = 0; half < 2; ++half) {
        const std::size_t at = slot + std::size_t(half) * 16;
        b.minX[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&r.blockMinX[at]));
        b.maxX[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&r.blockMaxX[at]));
        b.minY[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&r.blockMinY[at]));
        b.maxY[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&r.blockMaxY[at]));
    }
    return b;
}

// Bit i set: the light may reach block i of the row.
[[gnu::target("avx2")]] std::uint32_t ReachedBlocks(const RowBlocks& b, const LightLanes& l) {
    if (!l.reaches)
        return 0;
    __m256i reached[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i near = _mm256_and_si256(_mm256_cmpgt_epi16(b.maxX[half], l.belowX),
                                              _mm256_cmpgt_epi16(b.maxY[half], l.belowY));
        const __m256i beyond = _mm256_or_si256(_mm256_cmpgt_epi16(b.minX[half], l.aboveX),
                                               _mm256_cmpgt_epi16(b.minY[half], l.aboveY));
        reached[half] = _mm256_andnot_si256(beyond, near);
    }
    // Packing interleaves the 128-bit halves; the permutation puts the
    // blocks back in order before one bit is taken from each.
    const __m256i bytes = _mm256_packs_epi16(reached[0], reached[1]);
    return std::uint32_t(_mm256_movemask_epi8(_mm256_permute4x64_epi64(bytes, 0xD8)));
}

// Adds one light to 16 pixels of any relief, from their apparent positions:
// into `low` for pixels 0-3 and 8-11, into `high` for 4-7 and 12-15.
[[gnu::target("avx2")]] void AddLight(const LightLanes& l, __m256i apparentX, __m256i apparentY,
                                      __m256i& low, __m256i& high) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi16(LightMapSide - 1);
    __m256i a = _mm256_srai_epi16(_mm256_sub_epi16(apparentX, l.column), 2);
    a = _mm256_min_epi16(_mm256_max_epi16(a, zero), last);
    __m256i b = _mm256_sub_epi16(apparentY, l.row);
    b = _mm256_min_epi16(_mm256_max_epi16(b, zero), last);
    // a + b * LightRowPitch in one multiply-add of the interleaved pairs.
    const __m256i weights = _mm256_set1_epi32(R::LightRowPitch << 16 | 1);
    const __m256i at0 = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights);
    const __m256i at1 = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights);
    low = _mm256_or_si256(low, _mm256_and_si256(_mm256_i32gather_epi32(l.gatherBase, at0, 1),
                                                l.channel));
    high = _mm256_or_si256(high, _mm256_and_si256(_mm256_i32gather_epi32(l.gatherBase, at1, 1),
                                                  l.channel));
}

// 16 intensities of one light for a block whose pixels all share dx and dy:
// its apparent positions step by one pixel along one row of LightMap.
[[gnu::target("avx2")]] __m128i UniformLight(const R& r, const LightLanes& l, int x0, int dx,
                                             int apparentY) {
    const int b = apparentY - l.y + 128;
    const int a = (4 * x0 + dx - l.x + 128 * 4) >> 2;
    // Rows 0 and 256 and everything beyond the margins are dark.
    if (b <= 0 || b >= LightMapSide - 1 || a < -R::MarginBytes || a >= LightMapSide)
        return _mm_setzero_si128();
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
        &r.lightRows[std::size_t(b) * R::LightRowPitch + std::size_t(R::MarginBytes + a)]));
}

// Writes 16 pixels (fewer at the end of a row) given as pixels 0-7 and 8-15,
// keeping each pixel's fourth byte: it is read and stored back unchanged.
[[gnu::target("avx2")]] void StoreBlock(std::uint8_t* out, int count, __m256i first,
                                        __m256i second) {
    const __m256i fourth = _mm256_set1_epi32(int(0xFF000000u));
    auto* p0 = reinterpret_cast<__m256i*>(out);
    auto* p1 = reinterpret_cast<__m256i*>(out + 32);
    if (count >= R::BlockPixels) {
        const __m256i old0 = _mm256_loadu_si256(p0);
        const __m256i old1 = _mm256_loadu_si256(p1);
        _mm256_storeu_si256(p0, _mm256_or_si256(first, _mm256_and_si256(old0, fourth)));
        _mm256_storeu_si256(p1, _mm256_or_si256(second, _mm256_and_si256(old1, fourth)));
        return;
    }
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i in0 = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
    const __m256i in1 = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - 8), lane);
    const __m256i old0 = _mm256_maskload_epi32(reinterpret_cast<const int*>(p0), in0);
    const __m256i old1 = _mm256_maskload_epi32(reinterpret_cast<const int*>(p1), in1);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p0), in0,
                           _mm256_or_si256(first, _mm256_and_si256(old0, fourth)));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p1), in1,
                           _mm256_or_si256(second, _mm256_and_si256(old1, fourth)));
}

// Heights of the 16 pixels at `at` (and of their neighbours) as 16-bit lanes.
[[gnu::target("avx2")]] __m256i Heights(const std::uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

} // namespace

[[gnu::target("avx2")]] void RenderAvx2(const EmblemTables& tables,
                                        const std::array<FrameLight, Lights>& lights,
                                        const Frame& frame) {
    const R& r = tables.renderer;
    const LightLanes lanes[Lights] = {MakeLightLanes(r, lights[0], 0),
                                      MakeLightLanes(r, lights[1], 1),
                                      MakeLightLanes(r, lights[2], 2)};
    const __m256i zero = _mm256_setzero_si256();
    const __m256i quarterSteps = _mm256_setr_epi16(0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44,
                                                   48, 52, 56, 60);
    const int blocks = (frame.width + R::BlockPixels - 1) / R::BlockPixels;

    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.row0 + frame.stride * y;
        const RowBlocks bounds = LoadRowBlocks(r, y);
        const std::uint32_t reached[Lights] = {ReachedBlocks(bounds, lanes[0]),
                                               ReachedBlocks(bounds, lanes[1]),
                                               ReachedBlocks(bounds, lanes[2])};
        const std::uint8_t* heights = &r.heights[std::size_t(y + 1) * std::size_t(r.heightPitch)];
        const std::size_t slots = std::size_t(y) * R::BlockSlots;

        for (int block = 0; block < blocks; ++block) {
            const int x0 = block * R::BlockPixels;
            bool lit[Lights];
            for (int k = 0; k < Lights; ++k)
                lit[k] = (reached[k] >> block) & 1;
            __m256i first = zero;
            __m256i second = zero;
            if (lit[0] || lit[1] || lit[2]) {
                const std::int16_t dx = r.blockDx[slots + std::size_t(block)];
                if (dx != R::NotUniform) {
                    const int apparentY = r.blockMinY[slots + std::size_t(block)];
                    __m128i channel[Lights];
                    for (int k = 0; k < Lights; ++k)
                        channel[k] = lit[k] ? UniformLight(r, lanes[k], x0, dx, apparentY)
                                            : _mm_setzero_si128();
                    // Bytes blue, green, red, 0 for each pixel.
                    const __m128i bg0 = _mm_unpacklo_epi8(channel[2], channel[1]);
                    const __m128i bg1 = _mm_unpackhi_epi8(channel[2], channel[1]);
                    const __m128i r0 = _mm_unpacklo_epi8(channel[0], _mm_setzero_si128());
                    const __m128i r1 = _mm_unpackhi_epi8(channel[0], _mm_setzero_si128());
                    first = _mm256_set_m128i(_mm_unpackhi_epi16(bg0, r0), _mm_unpacklo_epi16(bg0, r0));
                    second = _mm256_set_m128i(_mm_unpackhi_epi16(bg1, r1), _mm_unpacklo_epi16(bg1, r1));
                } else {
                    const std::uint8_t* at = heights + x0;
                    const __m256i dxs = _mm256_sub_epi16(Heights(at), Heights(at + 2));
                    const __m256i dys = _mm256_sub_epi16(Heights(at + 1 - r.heightPitch),
                                                         Heights(at + 1 + r.heightPitch));
                    const __m256i apparentX =
                        _mm256_add_epi16(dxs, _mm256_add_epi16(quarterSteps,
                                                               _mm256_set1_epi16(std::int16_t(4 * x0))));
                    const __m256i apparentY = _mm256_add_epi16(dys, _mm256_set1_epi16(std::int16_t(y)));
                    __m256i low = zero;
                    __m256i high = zero;
                    for (int k = 0; k < Lights; ++k)
                        if (lit[k])
                            AddLight(lanes[k], apparentX, apparentY, low, high);
                    first = _mm256_permute2x128_si256(low, high, 0x20);
                    second = _mm256_permute2x128_si256(low, high, 0x31);
                }
            }
            StoreBlock(row + 4 * x0, frame.width - x0, first, second);
        }
    }
}

} // namespace about::render

#endif
