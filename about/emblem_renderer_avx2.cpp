#include "about/emblem_render_paths.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <bit>
#include <vector>

// Built for every x86 processor: only these functions use AVX2, and the
// renderer calls them only where the processor has it. A block of 16 pixels
// is worked on at once, one 16-bit lane per pixel.
//
// Square roots take most of a frame's time, and AVX2 takes them 8 at a time
// where AVX-512 takes 16, so this path takes as few as it can: a light skips
// every block that its circle of reach misses, judged from the block's
// bounds, and a block of even relief (almost half of the emblem) reads its
// intensities from one row of LightMap instead.

namespace about::render {

namespace {

using R = RendererTables;

// The least u^2 + v^2 at which a light gives 0: 2 sqrt(16257) > 255 >
// 2 sqrt(16256).
constexpr int Dark = 16257;

// One light in every lane. A light that reaches the picture stands close
// enough to it for 16 bits.
struct LightLanes {
    // Its position, and its y position doubled.
    __m256i x;
    __m256i y;
    __m256i twiceY;
    // What turns the apparent position of a block of even relief into its
    // place in lightRows: the column offset a = (apparentX + column) >> 2 and
    // the row offset b = apparentY + row.
    __m256i column;
    __m256i row;
};

[[gnu::target("avx2")]] LightLanes MakeLightLanes(const FrameLight& light) {
    // A light that reaches nothing has no position; it reads the row of
    // offset -128, which is dark.
    const auto row = std::int16_t(light.reaches ? 128 - light.y : -20000);
    return {_mm256_set1_epi16(std::int16_t(light.x)), _mm256_set1_epi16(std::int16_t(light.y)),
            _mm256_set1_epi16(std::int16_t(2 * light.y)),
            _mm256_set1_epi16(std::int16_t(128 * 4 - light.x)), _mm256_set1_epi16(row)};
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
        const __m256i uFrom = _mm256_srai_epi16(_mm256_subs_epi16(b.minX[half], l.x), 2);
        const __m256i uTo = _mm256_srai_epi16(_mm256_subs_epi16(b.maxX[half], l.x), 2);
        const __m256i u =
            _mm256_max_epi16(_mm256_max_epi16(uFrom, _mm256_subs_epi16(zero, uTo)), zero);
        const __m256i vFrom = _mm256_subs_epi16(b.minY[half], l.y);
        const __m256i vTo = _mm256_subs_epi16(l.y, b.maxY[half]);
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
    __m256i twiceU = _mm256_srai_epi16(_mm256_sub_epi16(apparentX, l.x), 2);
    twiceU = _mm256_add_epi16(twiceU, twiceU);
    const __m256i twiceV = _mm256_sub_epi16(twiceApparentY, l.twiceY);
    // Pairs (2u, 2v) of pixels 0-3 and 8-11, then 4-7 and 12-15: one
    // multiply-add gives 4 (u^2 + v^2) for each.
    const __m256i pairs0 = _mm256_unpacklo_epi16(twiceU, twiceV);
    const __m256i pairs1 = _mm256_unpackhi_epi16(twiceU, twiceV);
    // Packing puts the pixels back in order.
    const __m256i d = _mm256_packus_epi32(Roots(pairs0), Roots(pairs1));
    return _mm256_subs_epu16(_mm256_set1_epi16(255), d);
}

// Heights of 16 pixels from `at` on, in 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Heights(const std::uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// Writes 16 pixels (fewer at the end of a row), given as pixels 0-7 and
// 8-15 with their fourth bytes 0, keeping each pixel's fourth byte: AVX2
// stores no single bytes, so the old pixels are read and that byte is
// stored back unchanged.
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

// Writes 16 pixels from their red, green and blue intensities in 16-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline void
StoreBlock(std::uint8_t* out, int count, __m256i red, __m256i green, __m256i blue) {
    const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, red);  // pixels 0-3, 8-11
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, red); // pixels 4-7, 12-15
    WriteBlock(out, count, _mm256_permute2x128_si256(low, high, 0x20),
               _mm256_permute2x128_si256(low, high, 0x31));
}

// Where the blocks of even relief of a row read one light's intensities,
// for 16 block slots from their first pixels' x positions (times 4), their
// dx and their apparent y positions: the offset of the first pixel's
// intensity in lightRows, counted from the end of the first row's left
// margin. The pixels of such a block step by one pixel along one row of
// LightMap. Columns beyond the row and its margins are pulled back to them,
// and rows beyond the map to its first or last, all of which lie 128 pixels
// or more from the light and hold 0: a light that misses the block reads
// darkness, so these blocks need no decision light by light. The places of
// the other slots mean nothing and are never read.
[[gnu::target("avx2"), gnu::always_inline]] inline void UniformPlaces(__m256i fourX, __m256i dx,
                                                                      __m256i apparentY,
                                                                      const LightLanes& l,
                                                                      std::int32_t places[16]) {
    // Saturating: the slots without pixels hold extreme bounds.
    const __m256i a = _mm256_min_epi16(
        _mm256_max_epi16(
            _mm256_srai_epi16(_mm256_adds_epi16(_mm256_adds_epi16(fourX, dx), l.column), 2),
            _mm256_set1_epi16(-R::MarginBytes)),
        _mm256_set1_epi16(LightMapSide + R::MarginBytes - R::BlockPixels));
    const __m256i b = _mm256_min_epi16(
        _mm256_max_epi16(_mm256_adds_epi16(apparentY, l.row), _mm256_setzero_si256()),
        _mm256_set1_epi16(LightMapSide - 1));
    // a + b * LightRowPitch from the pairs (a, b) of slots 0-3 and 8-11,
    // then 4-7 and 12-15; the permutations put the slots back in order.
    const __m256i weights = _mm256_set1_epi32(1 | R::LightRowPitch << 16);
    const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights);
    const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(places),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(places + 8),
                        _mm256_permute2x128_si256(low, high, 0x31));
}

// What the blocks of one row share.
struct Row {
    std::uint8_t* out;
    // The heights of the row from x = -1 on, and its distance to the next.
    const std::uint8_t* heights;
    std::ptrdiff_t heightPitch;
    __m256i twiceY;
    // For each light, the blocks that it may reach; the blocks that some
    // light may reach; the blocks of even relief.
    std::uint32_t reached[Lights];
    std::uint32_t lit;
    std::uint32_t uniform;
    // lightRows from the end of its first row's left margin, and each
    // light's places in it for the blocks of even relief.
    const std::uint8_t* lightRows;
    std::int32_t places[Lights][R::BlockSlots];
};

[[gnu::target("avx2"), gnu::always_inline]] inline void DarkBlock(const Row& row, int block,
                                                                  int count) {
    const __m256i none = _mm256_setzero_si256();
    WriteBlock(row.out + 4 * R::BlockPixels * block, count, none, none);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i
UniformIntensities(const Row& row, int light, int block) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(
        reinterpret_cast<const __m128i*>(row.lightRows + row.places[light][block])));
}

[[gnu::target("avx2"), gnu::always_inline]] inline void UniformBlock(const Row& row, int block,
                                                                     int count) {
    // Light 0 is red, 1 green, 2 blue.
    StoreBlock(row.out + 4 * R::BlockPixels * block, count, UniformIntensities(row, 0, block),
               UniformIntensities(row, 1, block), UniformIntensities(row, 2, block));
}

// A block of uneven relief that some light may reach: a square root per
// pixel for each light that may reach it.
[[gnu::target("avx2"), gnu::always_inline]] inline void
ReliefBlock(const Row& row, const LightLanes lanes[Lights], int block, int count) {
    const int x0 = block * R::BlockPixels;
    // dx and dy from the neighbours left and right, above and below.
    const std::uint8_t* at = row.heights + x0;
    const __m256i dxs = _mm256_sub_epi16(Heights(at), Heights(at + 2));
    const __m256i dys =
        _mm256_sub_epi16(Heights(at + 1 - row.heightPitch), Heights(at + 1 + row.heightPitch));
    const __m256i quarterSteps =
        _mm256_setr_epi16(0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60);
    const __m256i apparentX = _mm256_add_epi16(
        dxs, _mm256_add_epi16(quarterSteps, _mm256_set1_epi16(std::int16_t(4 * x0))));
    const __m256i twiceApparentY = _mm256_add_epi16(_mm256_add_epi16(dys, dys), row.twiceY);
    __m256i channel[Lights];
    for (int k = 0; k < Lights; ++k)
        channel[k] = row.reached[k] >> block & 1 ? Intensities(lanes[k], apparentX, twiceApparentY)
                                                 : _mm256_setzero_si256();
    StoreBlock(row.out + 4 * x0, count, channel[0], channel[1], channel[2]);
}

} // namespace

[[gnu::target("avx2")]] void RenderAvx2(const EmblemTables& tables,
                                        const std::array<FrameLight, Lights>& lights,
                                        const Frame& frame) {
    const R& r = tables.renderer;
    const LightLanes lanes[Lights] = {MakeLightLanes(lights[0]), MakeLightLanes(lights[1]),
                                      MakeLightLanes(lights[2])};
    // 4 x of the first pixel of the block slots 0-15, and of 16-31.
    const __m256i fourX[2] = {_mm256_setr_epi16(0, 64, 128, 192, 256, 320, 384, 448, 512, 576, 640,
                                                704, 768, 832, 896, 960),
                              _mm256_setr_epi16(1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472,
                                                1536, 1600, 1664, 1728, 1792, 1856, 1920, 1984)};
    // Whole blocks are gone through by kind, a bit at a time, and stored
    // without a check; the pixels left over at the end of a row, if any,
    // make one more block, worked on last.
    const int wholeBlocks = frame.width / R::BlockPixels;
    const int leftOver = frame.width % R::BlockPixels;
    const std::uint32_t whole = (1u << wholeBlocks) - 1;
    const std::uint32_t inFrame = leftOver > 0 ? whole | 1u << wholeBlocks : whole;

    Row row;
    row.heightPitch = r.heightPitch;
    row.lightRows = r.lightRows.data() + R::MarginBytes;
    for (int y = 0; y < frame.height; ++y) {
        row.out = frame.row0 + frame.stride * y;
        row.heights = &r.heights[std::size_t(y + 1) * std::size_t(r.heightPitch)];
        row.twiceY = _mm256_set1_epi16(std::int16_t(2 * y));
        // A light far enough above or below the whole row reaches none of
        // its blocks; most rows are out of some light's reach.
        const int minY = r.rowMinY[std::size_t(y)];
        const int maxY = r.rowMaxY[std::size_t(y)];
        const RowBlocks bounds = LoadRowBlocks(r, y);
        for (int k = 0; k < Lights; ++k) {
            const bool near =
                lights[k].reaches && minY - lights[k].y <= ReachY && lights[k].y - maxY <= ReachY;
            row.reached[k] = near ? ReachedBlocks(bounds, lanes[k]) & inFrame : 0;
        }
        row.lit = row.reached[0] | row.reached[1] | row.reached[2];
        row.uniform = r.uniformBlocks[std::size_t(y)];
        if (row.lit & row.uniform) {
            const std::size_t slots = std::size_t(y) * R::BlockSlots;
            for (std::size_t half = 0; half < 2; ++half) {
                const __m256i dx = Load16(r.blockDx, slots + 16 * half);
                const __m256i apparentY = Load16(r.blockMinY, slots + 16 * half);
                for (int k = 0; k < Lights; ++k) {
                    std::int32_t* places = &row.places[k][16 * half];
                    // A light that reaches no block of even relief among
                    // these 16 reads darkness there: place 0, offset -128
                    // in both directions.
                    if ((row.reached[k] & row.uniform) >> (16 * half) & 0xFFFF) {
                        UniformPlaces(fourX[half], dx, apparentY, lanes[k], places);
                    } else {
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places),
                                            _mm256_setzero_si256());
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places + 8),
                                            _mm256_setzero_si256());
                    }
                }
            }
        }
        for (std::uint32_t left = whole & ~row.lit; left != 0; left &= left - 1)
            DarkBlock(row, std::countr_zero(left), R::BlockPixels);
        for (std::uint32_t left = whole & row.lit & row.uniform; left != 0; left &= left - 1)
            UniformBlock(row, std::countr_zero(left), R::BlockPixels);
        for (std::uint32_t left = whole & row.lit & ~row.uniform; left != 0; left &= left - 1)
            ReliefBlock(row, lanes, std::countr_zero(left), R::BlockPixels);
        if (leftOver > 0) {
            const std::uint32_t bit = 1u << wholeBlocks;
            if (!(row.lit & bit))
                DarkBlock(row, wholeBlocks, leftOver);
            else if (row.uniform & bit)
                UniformBlock(row, wholeBlocks, leftOver);
            else
                ReliefBlock(row, lanes, wholeBlocks, leftOver);
        }
    }
}

} // namespace about::render

#endif
