#include "about/emblem_render_paths.h"

#if defined(__x86_64__) || defined(__i386__)

// GCC 12's AVX-512 intrinsics start their results from a deliberately
// undefined vector, which its uninitialised-use check reports wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>

// Built for every x86 processor: only these functions use AVX-512 (F and
// BW), and the renderer calls them only where the processor has both. A
// block of 16 pixels is worked on at once, one 32-bit lane per pixel, and
// written with a byte-masked store that leaves every fourth byte untouched.
//
// Every block that a light may reach gets a square root per pixel, even
// where the relief is flat: reading the pixels' apparent positions from
// their table and taking the roots costs less than deciding block by block
// whether LightMap could be read instead, a decision that the processor
// mispredicts too often on this picture.

namespace about::render {

namespace {

using R = RendererTables;

// The least u^2 + v^2 at which a light gives 0: 2 sqrt(16257) > 255 >
// 2 sqrt(16256).
constexpr int Dark = 16257;

// Bytes 0-2 of each pixel of a block: the fourth byte is never written.
constexpr unsigned long long ColourBytes = 0x7777777777777777ull;

// One light in every lane. A light that reaches the picture stands close
// enough to it for 16 bits.
struct LightLanes {
    // Its x position in the low and its y position in the high 16 bits of
    // every 32-bit lane, as apparent positions are kept.
    __m512i at;
    // Its position again, in every 16-bit lane.
    __m512i x;
    __m512i y;
};

[[gnu::target("avx512f,avx512bw")]] LightLanes MakeLightLanes(const FrameLight& light) {
    LightLanes l;
    l.at = _mm512_set1_epi32(int(std::uint32_t(light.y) << 16 | (std::uint32_t(light.x) & 0xFFFF)));
    l.x = _mm512_set1_epi16(std::int16_t(light.x));
    l.y = _mm512_set1_epi16(std::int16_t(light.y));
    return l;
}

// The bounds of the 32 block slots of one row, one 16-bit lane each.
struct RowBlocks {
    __m512i minX;
    __m512i maxX;
    __m512i minY;
    __m512i maxY;
};

[[gnu::target("avx512f,avx512bw")]] inline RowBlocks LoadRowBlocks(const R& r, int y) {
    const std::size_t slot = std::size_t(y) * R::BlockSlots;
    return {_mm512_loadu_si512(&r.blockMinX[slot]), _mm512_loadu_si512(&r.blockMaxX[slot]),
            _mm512_loadu_si512(&r.blockMinY[slot]), _mm512_loadu_si512(&r.blockMaxY[slot])};
}

// Bit i set: the light may reach block i of the row, that is, the nearest
// apparent position in the block's bounds lies less than 127.5 pixels
// away: |u| and |v| at their least, clamped to 128, give at most
// 2 * 128^2 and stay within 16 bits unsigned. Slots without pixels have
// empty bounds, and the saturating subtractions keep them out of reach.
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline std::uint32_t
ReachedBlocks(const RowBlocks& b, const LightLanes& l) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i beyond = _mm512_set1_epi16(128);
    const __m512i uFrom = _mm512_srai_epi16(_mm512_subs_epi16(b.minX, l.x), 2);
    const __m512i uTo = _mm512_srai_epi16(_mm512_subs_epi16(b.maxX, l.x), 2);
    const __m512i u = _mm512_max_epi16(_mm512_max_epi16(uFrom, _mm512_subs_epi16(zero, uTo)), zero);
    const __m512i vFrom = _mm512_subs_epi16(b.minY, l.y);
    const __m512i vTo = _mm512_subs_epi16(l.y, b.maxY);
    const __m512i v = _mm512_max_epi16(_mm512_max_epi16(vFrom, vTo), zero);
    const __m512i nearU = _mm512_min_epi16(u, beyond);
    const __m512i nearV = _mm512_min_epi16(v, beyond);
    const __m512i squared =
        _mm512_add_epi16(_mm512_mullo_epi16(nearU, nearU), _mm512_mullo_epi16(nearV, nearV));
    return _mm512_cmplt_epu16_mask(squared, _mm512_set1_epi16(Dark));
}

// One light's intensities, 0 to 255 in 32-bit lanes, for 16 apparent
// positions: 255 - min(255, floor(2 sqrt(u^2 + v^2))) with u = (apparentX -
// x) >> 2 and v = apparentY - y. One multiply-add gives u^2 + v^2; clamped
// to Dark it is exact in single precision, and so is the doubled root, whose
// error is far smaller than its distance from the next integer where it is
// not one. 255 minus it rounded up is therefore the intensity, and exactly 0
// at Dark. (Checked for every u^2 + v^2 up to 2^22.)
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline __m512i
Intensities(__m512i apparent, const LightLanes& l) {
    __m512i uv = _mm512_sub_epi16(apparent, l.at);
    uv = _mm512_mask_srai_epi16(uv, 0x55555555, uv, 2);
    const __m512i squared = _mm512_min_epi32(_mm512_madd_epi16(uv, uv), _mm512_set1_epi32(Dark));
    const __m512 root = _mm512_sqrt_ps(_mm512_cvtepi32_ps(squared));
    return _mm512_cvt_roundps_epi32(
        _mm512_fnmadd_ps(_mm512_set1_ps(2.0f), root, _mm512_set1_ps(255.0f)),
        _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
}

// Blue, green and red bytes of 16 pixels from their intensities: light 0
// is red (the third byte), 1 green, 2 blue (the first).
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline __m512i
Pixels(__m512i red, __m512i green, __m512i blue) {
    return _mm512_ternarylogic_epi32(blue, _mm512_slli_epi32(green, 8), _mm512_slli_epi32(red, 16),
                                     0xFE);
}

// Lights block `block` of a row and writes its colour bytes that `written`
// selects. `reached` holds, for each light, the blocks of the row that it
// may reach, and `lit` the blocks that some light may reach.
[[gnu::target("avx512f,avx512bw"), gnu::always_inline]] inline void
RenderBlock(std::uint8_t* row, const std::uint32_t* apparentRow, int block,
            const std::uint32_t reached[Lights], std::uint32_t lit, const LightLanes lanes[Lights],
            __mmask64 written) {
    std::uint8_t* out = row + 4 * R::BlockPixels * block;
    const __m512i dark = _mm512_setzero_si512();
    const std::uint32_t bit = 1u << block;
    if (!(lit & bit)) {
        _mm512_mask_storeu_epi8(out, written, dark);
        return;
    }
    // Written out light by light so that the intensities stay in registers.
    const __m512i apparent = _mm512_loadu_si512(apparentRow + R::BlockPixels * block);
    const __m512i red = reached[0] & bit ? Intensities(apparent, lanes[0]) : dark;
    const __m512i green = reached[1] & bit ? Intensities(apparent, lanes[1]) : dark;
    const __m512i blue = reached[2] & bit ? Intensities(apparent, lanes[2]) : dark;
    _mm512_mask_storeu_epi8(out, written, Pixels(red, green, blue));
}

} // namespace

[[gnu::target("avx512f,avx512bw")]] void RenderAvx512(const EmblemTables& tables,
                                                      const std::array<FrameLight, Lights>& lights,
                                                      const Frame& frame) {
    const R& r = tables.renderer;
    const LightLanes lanes[Lights] = {MakeLightLanes(lights[0]), MakeLightLanes(lights[1]),
                                      MakeLightLanes(lights[2])};
    const int blocks = (frame.width + R::BlockPixels - 1) / R::BlockPixels;
    const std::uint32_t inFrame = (1u << blocks) - 1;
    // The blocks of 16 pixels, and the few pixels left over at the end of a row.
    const int wholeBlocks = frame.width / R::BlockPixels;
    const int leftOver = frame.width % R::BlockPixels;

    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.row0 + frame.stride * y;
        const RowBlocks bounds = LoadRowBlocks(r, y);
        std::uint32_t reached[Lights];
        for (int k = 0; k < Lights; ++k)
            reached[k] = lights[k].reaches ? ReachedBlocks(bounds, lanes[k]) & inFrame : 0;
        const std::uint32_t lit = reached[0] | reached[1] | reached[2];
        const std::uint32_t* apparentRow =
            &r.apparent[std::size_t(y) * std::size_t(r.apparentPitch)];
        for (int block = 0; block < wholeBlocks; ++block)
            RenderBlock(row, apparentRow, block, reached, lit, lanes, ColourBytes);
        if (leftOver > 0)
            RenderBlock(row, apparentRow, wholeBlocks, reached, lit, lanes,
                        ColourBytes >> (64 - 4 * leftOver));
    }
}

} // namespace about::render

#endif
