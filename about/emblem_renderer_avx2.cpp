#include "about/emblem_render_paths.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Built for every x86 processor: only these functions use AVX2, and the
// renderer calls them only where the processor has it. A block of 16 pixels
// is worked on at once, as the AVX-512 path does: their apparent positions
// are read from their table, and each light that may reach the block, judged
// row by row from the blocks' bounds, gives 16 intensities in 16-bit lanes
// from two square roots of 8.
//
// The processor takes square roots at the same rate per pixel 8 or 16 at a
// time; what this path pays beyond the AVX-512 one is the rest of the work,
// about twice the instructions for the same pixels. So the block loop stays
// as plain as that path's: no second way of lighting blocks of even relief
// from LightMap, whose decision block by block costs more than the roots it
// saves, and the fourth bytes read back and stored with the colours in two
// stores. Three lights at one place, as while they follow the pointer, are
// worked out once.

namespace about::render {

namespace {

using R = RendererTables;

// The least u^2 + v^2 at which a light gives 0: 2 sqrt(16257) > 255 >
// 2 sqrt(16256).
constexpr int Dark = 16257;

// One light in every lane. A light that reaches the picture stands close
// enough to it for 16 bits.
struct LightLanes {
    // Its x position in the low and its y position in the high 16 bits of
    // every 32-bit lane, as apparent positions are kept.
    __m256i at;
    // Its position again, in every 16-bit lane.
    __m256i x;
    __m256i y;
};

[[gnu::target("avx2")]] LightLanes MakeLightLanes(const FrameLight& light) {
    return {
        _mm256_set1_epi32(int(std::uint32_t(light.y) << 16 | (std::uint32_t(light.x) & 0xFFFF))),
        _mm256_set1_epi16(std::int16_t(light.x)), _mm256_set1_epi16(std::int16_t(light.y))};
}

// The bounds of the 32 block slots of one row, read where they are kept:
// copied, they would be stored in halves and read back whole, which the
// processor cannot forward.
struct RowBlocks {
    const std::int16_t* minX;
    const std::int16_t* maxX;
    const std::int16_t* minY;
    const std::int16_t* maxY;
};

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load16(const std::int16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Bit i set: the light may reach block i of the row, that is, the nearest
// apparent position in the block's bounds lies less than 127.5 pixels away,
// as the AVX-512 path judges it: |u| and |v| at their least, clamped to 128,
// give at most 2 * 128^2, which 16 bits hold unsigned. Slots without pixels
// have empty bounds, and the saturating subtractions keep them out of reach.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t
ReachedBlocks(const RowBlocks& b, const LightLanes& l) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i beyond = _mm256_set1_epi16(128);
    const __m256i lit = _mm256_set1_epi16(Dark - 1);
    __m256i reached[2];
    for (int half = 0; half < 2; ++half) {
        const int at = 16 * half;
        const __m256i uFrom = _mm256_srai_epi16(_mm256_subs_epi16(Load16(b.minX + at), l.x), 2);
        const __m256i uTo = _mm256_srai_epi16(_mm256_subs_epi16(Load16(b.maxX + at), l.x), 2);
        const __m256i u =
            _mm256_max_epi16(_mm256_max_epi16(uFrom, _mm256_subs_epi16(zero, uTo)), zero);
        const __m256i vFrom = _mm256_subs_epi16(Load16(b.minY + at), l.y);
        const __m256i vTo = _mm256_subs_epi16(l.y, Load16(b.maxY + at));
        const __m256i v = _mm256_max_epi16(_mm256_max_epi16(vFrom, vTo), zero);
        const __m256i nearU = _mm256_min_epi16(u, beyond);
        const __m256i nearV = _mm256_min_epi16(v, beyond);
        const __m256i squared =
            _mm256_add_epi16(_mm256_mullo_epi16(nearU, nearU), _mm256_mullo_epi16(nearV, nearV));
        // Unsigned squared < Dark: the least of the two is squared itself.
        reached[half] = _mm256_cmpeq_epi16(_mm256_min_epu16(squared, lit), squared);
    }
    // Packing interleaves the 128-bit halves; the permutation puts the
    // blocks back in order before one bit is taken from each.
    const __m256i bytes = _mm256_packs_epi16(reached[0], reached[1]);
    return std::uint32_t(_mm256_movemask_epi8(_mm256_permute4x64_epi64(bytes, 0xD8)));
}

// floor(2 sqrt(u^2 + v^2)) for 8 apparent positions, with u = (apparentX -
// x) >> 2 and v = apparentY - y. One multiply-add of (u, v) with (4u, 4v)
// gives 4 (u^2 + v^2), which for a light that reaches the picture stays
// below 2^23, where single precision holds it exactly. Its square root is
// correctly rounded, so a square gives its root exactly and any other number
// up to 255^2 lies far enough below the next square for the rounded root to
// stay below it: the truncation is the integer square root wherever it
// matters, and at least 255 from there on.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Distances(__m256i apparent,
                                                                     const LightLanes& l) {
    const __m256i difference = _mm256_sub_epi16(apparent, l.at);
    const __m256i uv = _mm256_blend_epi16(_mm256_srai_epi16(difference, 2), difference, 0xAA);
    const __m256i squared = _mm256_madd_epi16(uv, _mm256_slli_epi16(uv, 2));
    return _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(squared)));
}

// One light's intensities for the 16 pixels of a block, in 16-bit lanes, in
// the order that packing leaves them: pixels 0-3, 8-11, then 4-7, 12-15.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
Intensities(__m256i first, __m256i second, const LightLanes& l) {
    return _mm256_subs_epu16(_mm256_set1_epi16(255),
                             _mm256_packus_epi32(Distances(first, l), Distances(second, l)));
}

// The pixels' fourth bytes, which are never changed: AVX2 stores no single
// bytes, so they are read and stored back as they were.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FourthBytes(const std::uint8_t* at) {
    return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                            _mm256_set1_epi32(int(0xFF000000u)));
}

// Writes the 16 pixels of a block, given as pixels 0-7 and 8-15 with their
// fourth bytes 0, keeping each pixel's fourth byte.
[[gnu::target("avx2"), gnu::always_inline]] inline void WriteBlock(std::uint8_t* out, __m256i first,
                                                                   __m256i second) {
    const __m256i kept0 = FourthBytes(out);
    const __m256i kept1 = FourthBytes(out + 32);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(first, kept0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm256_or_si256(second, kept1));
}

// The same for the first `count` pixels of a block, the rest untouched.
[[gnu::target("avx2"), gnu::always_inline]] inline void WritePart(std::uint8_t* out, int count,
                                                                  __m256i first, __m256i second) {
    const __m256i fourth = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i in0 = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
    const __m256i in1 = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - 8), lane);
    auto* p0 = reinterpret_cast<int*>(out);
    auto* p1 = reinterpret_cast<int*>(out + 32);
    const __m256i old0 = _mm256_maskload_epi32(p0, in0);
    const __m256i old1 = _mm256_maskload_epi32(p1, in1);
    _mm256_maskstore_epi32(p0, in0, _mm256_or_si256(first, _mm256_and_si256(old0, fourth)));
    _mm256_maskstore_epi32(p1, in1, _mm256_or_si256(second, _mm256_and_si256(old1, fourth)));
}

// For each light, the blocks of a row that it may reach, and the blocks
// that some light may reach. Kept apart rather than in an array, so that
// they stay in registers through the row.
struct Reached {
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
    std::uint32_t lit;
};

[[gnu::always_inline]] inline bool Has(std::uint32_t blocks, int block) {
    return blocks >> block & 1;
}

// Lights block `block` of a row. The last block of a frame whose width is
// not a whole number of blocks writes only its first `count` pixels. Three
// lights at one place (White) are worked out once.
template <bool White>
[[gnu::target("avx2"), gnu::always_inline]] inline void
RenderBlock(std::uint8_t* row, const std::uint32_t* apparentRow, int block, Reached reached,
            const LightLanes lanes[Lights], int count) {
    std::uint8_t* out = row + 4 * R::BlockPixels * block;
    const __m256i dark = _mm256_setzero_si256();
    __m256i first = dark;
    __m256i second = dark;
    if (Has(reached.lit, block)) {
        const std::uint32_t* at = apparentRow + R::BlockPixels * block;
        const __m256i apparent0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i apparent1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 8));
        const __m256i red =
            Has(reached.red, block) ? Intensities(apparent0, apparent1, lanes[0]) : dark;
        const __m256i green = White ? red
                              : Has(reached.green, block)
                                  ? Intensities(apparent0, apparent1, lanes[1])
                                  : dark;
        const __m256i blue = White ? red
                             : Has(reached.blue, block)
                                 ? Intensities(apparent0, apparent1, lanes[2])
                                 : dark;
        // Light 0 is red (the third byte), 1 green, 2 blue (the first).
        // Pairing by 16-bit lanes undoes the order that packing left.
        const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
        first = _mm256_unpacklo_epi16(blueGreen, red);
        second = _mm256_unpackhi_epi16(blueGreen, red);
    }
    if (count == R::BlockPixels)
        WriteBlock(out, first, second);
    else
        WritePart(out, count, first, second);
}

template <bool White>
[[gnu::target("avx2")]] void RenderRows(const R& r, const std::array<FrameLight, Lights>& lights,
                                        const Frame& frame) {
    const LightLanes lanes[Lights] = {MakeLightLanes(lights[0]), MakeLightLanes(lights[1]),
                                      MakeLightLanes(lights[2])};
    const int blocks = (frame.width + R::BlockPixels - 1) / R::BlockPixels;
    const std::uint32_t inFrame = (1u << blocks) - 1;
    // The blocks of 16 pixels, and the few pixels left over at the end of a row.
    const int wholeBlocks = frame.width / R::BlockPixels;
    const int leftOver = frame.width % R::BlockPixels;

    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.row0 + frame.stride * y;
        // A light far enough above or below the whole row reaches none of
        // its blocks; most rows are out of some light's reach.
        const int minY = r.rowMinY[std::size_t(y)];
        const int maxY = r.rowMaxY[std::size_t(y)];
        const std::size_t slot = std::size_t(y) * R::BlockSlots;
        const RowBlocks bounds = {&r.blockMinX[slot], &r.blockMaxX[slot], &r.blockMinY[slot],
                                  &r.blockMaxY[slot]};
        std::uint32_t reaches[Lights] = {};
        for (int k = 0; k < (White ? 1 : Lights); ++k) {
            const bool near =
                lights[k].reaches && minY - lights[k].y <= ReachY && lights[k].y - maxY <= ReachY;
            reaches[k] = near ? ReachedBlocks(bounds, lanes[k]) & inFrame : 0;
        }
        const Reached reached = {reaches[0], reaches[1], reaches[2],
                                 reaches[0] | reaches[1] | reaches[2]};
        const std::uint32_t* apparentRow =
            &r.apparent[std::size_t(y) * std::size_t(r.apparentPitch)];
        for (int block = 0; block < wholeBlocks; ++block)
            RenderBlock<White>(row, apparentRow, block, reached, lanes, R::BlockPixels);
        if (leftOver > 0)
            RenderBlock<White>(row, apparentRow, wholeBlocks, reached, lanes, leftOver);
    }
}

} // namespace

[[gnu::target("avx2")]] void RenderAvx2(const EmblemTables& tables,
                                        const std::array<FrameLight, Lights>& lights,
                                        const Frame& frame) {
    const auto atLight0 = [&](const FrameLight& light) {
        return light.reaches == lights[0].reaches && light.x == lights[0].x &&
               light.y == lights[0].y;
    };
    // Decided once a frame, so that the block loop carries no test for it.
    if (atLight0(lights[1]) && atLight0(lights[2]))
        RenderRows<true>(tables.renderer, lights, frame);
    else
        RenderRows<false>(tables.renderer, lights, frame);
}

} // namespace about::render

#endif
