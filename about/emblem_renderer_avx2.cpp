#include "about/emblem_render_paths.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <vector>

// Built for every x86 processor: only these functions use AVX2, and the
// renderer calls them only where the processor has it. A block of 16 pixels
// is worked on at once, one 16-bit lane per pixel.

namespace about::render {

namespace {

using R = RendererTables;

// One light's position and reach, in every lane. A light that reaches the
// picture stands close enough to it for 16 bits.
struct LightLanes {
    __m256i atX;
    __m256i atTwiceY;
    // A block is out of reach when its greatest apparent position is at or
    // below `below` or its least above `above`.
    __m256i belowX;
    __m256i aboveX;
    __m256i belowY;
    __m256i aboveY;
};

[[gnu::target("avx2")]] LightLanes MakeLightLanes(const FrameLight& light) {
    LightLanes l;
    l.atX = _mm256_set1_epi16(std::int16_t(light.x));
    l.atTwiceY = _mm256_set1_epi16(std::int16_t(2 * light.y));
    l.belowX = _mm256_set1_epi16(std::int16_t(light.x - FirstX - 1));
    l.aboveX = _mm256_set1_epi16(std::int16_t(light.x + LastX));
    l.belowY = _mm256_set1_epi16(std::int16_t(light.y - ReachY - 1));
    l.aboveY = _mm256_set1_epi16(std::int16_t(light.y + ReachY));
    return l;
}

// The bounds of the 32 block slots of one row, 16 per vector.
struct RowBlocks {
    __m256i minX[2];
    __m256i maxX[2];
    __m256i minY[2];
    __m256i maxY[2];
};

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
Load16(const std::vector<std::int16_t>& v, std::size_t at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&v[at]));
}

[[gnu::target("avx2")]] inline RowBlocks LoadRowBlocks(const R& r, int y) {
    const std::size_t slot = std::size_t(y) * R::BlockSlots;
    RowBlocks b;
    for (std::size_t half = 0; half < 2; ++half) {
        b.minX[half] = Load16(r.blockMinX, slot + 16 * half);
        b.maxX[half] = Load16(r.blockMaxX, slot + 16 * half);
        b.minY[half] = Load16(r.blockMinY, slot + 16 * half);
        b.maxY[half] = Load16(r.blockMaxY, slot + 16 * half);
    }
    return b;
}

// Bit i set: the light may reach block i of the row.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t
ReachedBlocks(const RowBlocks& b, const LightLanes& l) {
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

// The integer square roots of 4 (u^2 + v^2) for 8 pairs (2u, 2v).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Roots(__m256i pairs) {
    const __m256i squared = _mm256_madd_epi16(pairs, pairs);
    return _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(squared)));
}

// One light's intensities for 16 pixels of any relief, from their apparent
// positions (the y position doubled), in 16-bit lanes:
// 255 - min(255, floor(sqrt(4 (u^2 + v^2)))) with u = (apparentX - x) >> 2
// and v = apparentY - y. No clamping is needed: 4 (u^2 + v^2) stays below
// 2^23, where single precision holds it exactly. Its square root is
// correctly rounded, so a square gives its root exactly and any other number
// up to 255^2 lies far enough below the next square for the rounded root to
// stay below it: the truncation is the integer square root wherever it
// matters, and at least 255 from there on.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
Intensities(const LightLanes& l, __m256i apparentX, __m256i twiceApparentY) {
    __m256i twiceU = _mm256_srai_epi16(_mm256_sub_epi16(apparentX, l.atX), 2);
    twiceU = _mm256_add_epi16(twiceU, twiceU);
    const __m256i twiceV = _mm256_sub_epi16(twiceApparentY, l.atTwiceY);
    // Pairs (2u, 2v) of pixels 0-3 and 8-11, then 4-7 and 12-15: one
    // multiply-add gives 4 (u^2 + v^2) for each.
    const __m256i pairs0 = _mm256_unpacklo_epi16(twiceU, twiceV);
    const __m256i pairs1 = _mm256_unpackhi_epi16(twiceU, twiceV);
    // Packing puts the pixels back in order.
    const __m256i d = _mm256_packus_epi32(Roots(pairs0), Roots(pairs1));
    return _mm256_subs_epu16(_mm256_set1_epi16(255), d);
}

// One light's intensities for a block whose pixels all share dx and dy and
// that the light reaches: their apparent positions step by one pixel along
// one row of LightMap. Reaching the block puts the row offset b between 1
// and 255 and the first column offset a between -14 and 255, so the 16
// bytes read lie in the row or its margins.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
UniformIntensities(const R& r, const FrameLight& light, int x0, int dx, int apparentY) {
    const int b = apparentY - light.y + 128;
    const int a = (4 * x0 + dx - light.x + 128 * 4) >> 2;
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
        &r.lightRows[std::size_t(b) * R::LightRowPitch + std::size_t(R::MarginBytes + a)])));
}

// Heights of 16 pixels from `at` on, in 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Heights(const std::uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// Writes 16 pixels (fewer at the end of a row), given as pixels 0-7 and
// 8-15 with their fourth bytes 0, keeping each pixel's fourth byte: the old
// pixels are read and that byte is stored back unchanged.
[[gnu::target("avx2"), gnu::always_inline]] inline void WriteBlock(std::uint8_t* out, int count,
                                                                   __m256i first, __m256i second) {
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

// Darkens the blocks from `first` up to `end` of a row of `width` pixels.
[[gnu::target("avx2"), gnu::always_inline]] inline void ClearBlocks(std::uint8_t* row, int first,
                                                                    int end, int width) {
    const __m256i none = _mm256_setzero_si256();
    for (int block = first; block < end; ++block) {
        const int x0 = block * R::BlockPixels;
        WriteBlock(row + 4 * x0, width - x0, none, none);
    }
}

// Writes 16 pixels from their red, green and blue intensities in 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline void
StoreBlock(std::uint8_t* out, int count, __m256i red, __m256i green, __m256i blue) {
    const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, red);  // pixels 0-3, 8-11
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, red); // pixels 4-7, 12-15
    WriteBlock(out, count, _mm256_permute2x128_si256(low, high, 0x20),
               _mm256_permute2x128_si256(low, high, 0x31));
}

} // namespace

[[gnu::target("avx2")]] void RenderAvx2(const EmblemTables& tables,
                                        const std::array<FrameLight, Lights>& lights,
                                        const Frame& frame) {
    const R& r = tables.renderer;
    const LightLanes lanes[Lights] = {MakeLightLanes(lights[0]), MakeLightLanes(lights[1]),
                                      MakeLightLanes(lights[2])};
    const __m256i quarterSteps =
        _mm256_setr_epi16(0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60);
    const int blocks = (frame.width + R::BlockPixels - 1) / R::BlockPixels;
    const std::uint32_t inFrame = (1u << blocks) - 1;
    // For the blocks of one row: their apparent positions (where the relief
    // is uneven) and each light's intensities, light 0 red, 1 green, 2 blue.
    __m256i apparentX[R::BlockSlots];
    __m256i twiceApparentY[R::BlockSlots];
    __m256i channel[Lights][R::BlockSlots];

    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.row0 + frame.stride * y;
        const RowBlocks bounds = LoadRowBlocks(r, y);
        std::uint32_t reached[Lights];
        for (int k = 0; k < Lights; ++k)
            reached[k] = lights[k].reaches ? ReachedBlocks(bounds, lanes[k]) & inFrame : 0;
        const std::uint32_t lit = reached[0] | reached[1] | reached[2];
        if (lit == 0) {
            ClearBlocks(row, 0, blocks, frame.width);
            continue;
        }
        // The blocks from the first to the last that a light reaches; those
        // before and after are dark.
        const int first = std::countr_zero(lit);
        const int end = 32 - std::countl_zero(lit);
        ClearBlocks(row, 0, first, frame.width);
        ClearBlocks(row, end, blocks, frame.width);

        const std::uint32_t uniform = r.uniformBlocks[std::size_t(y)];
        const std::size_t slots = std::size_t(y) * R::BlockSlots;
        const std::uint8_t* heights = &r.heights[std::size_t(y + 1) * std::size_t(r.heightPitch)];
        const __m256i twiceY = _mm256_set1_epi16(std::int16_t(2 * y));
        for (int block = first; block < end; ++block) {
            if (uniform >> block & 1)
                continue;
            // dx and dy from the neighbours left and right, above and below.
            const int x0 = block * R::BlockPixels;
            const std::uint8_t* at = heights + x0;
            const __m256i dxs = _mm256_sub_epi16(Heights(at), Heights(at + 2));
            const __m256i dys =
                _mm256_sub_epi16(Heights(at + 1 - r.heightPitch), Heights(at + 1 + r.heightPitch));
            apparentX[block] = _mm256_add_epi16(
                dxs, _mm256_add_epi16(quarterSteps, _mm256_set1_epi16(std::int16_t(4 * x0))));
            twiceApparentY[block] = _mm256_add_epi16(_mm256_add_epi16(dys, dys), twiceY);
        }
        for (int k = 0; k < Lights; ++k) {
            for (int block = first; block < end; ++block) {
                if (!(reached[k] >> block & 1)) {
                    channel[k][block] = _mm256_setzero_si256();
                } else if (uniform >> block & 1) {
                    channel[k][block] = UniformIntensities(r, lights[k], block * R::BlockPixels,
                                                           r.blockDx[slots + std::size_t(block)],
                                                           r.blockMinY[slots + std::size_t(block)]);
                } else {
                    channel[k][block] =
                        Intensities(lanes[k], apparentX[block], twiceApparentY[block]);
                }
            }
        }
        for (int block = first; block < end; ++block) {
            const int x0 = block * R::BlockPixels;
            StoreBlock(row + 4 * x0, frame.width - x0, channel[0][block], channel[1][block],
                       channel[2][block]);
        }
    }
}

} // namespace about::render

#endif
