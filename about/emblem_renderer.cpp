#include "about/emblem_renderer.h"

#include "about/emblem_render_paths.h"

#include <algorithm>
#include <cstring>

namespace about {

namespace render {

namespace {

// Light offsets are clamped to -128..128 before the lookup: LightMap's
// outermost entries lie 128 pixels or more from its centre and hold 0, so a
// clamped offset gives exactly the intensity of the real one, 0.
std::uint8_t Intensity(const EmblemTables& tables, const FrameLight& light, std::int32_t ax,
                       std::int32_t ay) {
    const std::int32_t a = std::clamp((ax - light.x + 128 * 4) >> 2, 0, LightMapSide - 1);
    const std::int32_t b = std::clamp(ay - light.y + 128, 0, LightMapSide - 1);
    return tables.light(a, b);
}

} // namespace

void RenderPortable(const EmblemTables& tables, const std::array<FrameLight, Lights>& lights,
                    const Frame& frame) {
    using R = RendererTables;
    const R& r = tables.renderer;
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* out = frame.row0 + frame.stride * y;
        // The heights of this row and of those above and below, from x = -1 on.
        const std::uint8_t* here = &r.heights[std::size_t(y + 1) * std::size_t(r.heightPitch)];
        const std::uint8_t* above = here - r.heightPitch;
        const std::uint8_t* below = here + r.heightPitch;
        for (int x0 = 0; x0 < frame.width; x0 += R::BlockPixels) {
            const int count = std::min(R::BlockPixels, frame.width - x0);
            const std::size_t slot =
                std::size_t(y) * R::BlockSlots + std::size_t(x0 / R::BlockPixels);
            // Each light's intensities for the block's pixels; 0 where it cannot reach.
            std::uint8_t channel[Lights][R::BlockPixels] = {};
            for (int k = 0; k < Lights; ++k) {
                const FrameLight& light = lights[k];
                if (!light.reaches || !light.reachesBlock(r.blockMinX[slot], r.blockMaxX[slot],
                                                          r.blockMinY[slot], r.blockMaxY[slot]))
                    continue;
                const int dx = r.blockDx[slot];
                if (dx != R::NotUniform) {
                    // All pixels share dx and dy: one row of LightMap, stepping one column a
                    // pixel. Reaching the block keeps the row between 1 and 255 and the first
                    // column between -14 and 255, inside the row or its margins.
                    const int b = r.blockMinY[slot] - light.y + 128;
                    const int a = (4 * x0 + dx - light.x + 128 * 4) >> 2;
                    std::memcpy(channel[k],
                                &r.lightRows[std::size_t(b) * R::LightRowPitch +
                                             std::size_t(R::MarginBytes + a)],
                                R::BlockPixels);
                    continue;
                }
                for (int i = 0; i < count; ++i) {
                    const int x = x0 + i;
                    const std::int32_t ax = 4 * x + here[x] - here[x + 2];
                    const std::int32_t ay = y + above[x + 1] - below[x + 1];
                    channel[k][i] = Intensity(tables, light, ax, ay);
                }
            }
            // Light 0 is red (the third byte), 1 green, 2 blue (the first).
            for (int i = 0; i < count; ++i) {
                std::uint8_t* pixel = out + 4 * (x0 + i);
                pixel[0] = channel[2][i];
                pixel[1] = channel[1][i];
                pixel[2] = channel[0][i];
            }
        }
    }
}

} // namespace render

bool RenderPathAvailable(RenderPath path) {
    switch (path) {
    case RenderPath::Portable:
        return true;
    case RenderPath::Avx2:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case RenderPath::Avx512:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
        return false;
#endif
    }
    return false;
}

void RenderEmblemWith([[maybe_unused]] RenderPath path, const EmblemTables& tables,
                      const std::int32_t lightX[3], const std::int32_t lightY[3],
                      std::uint8_t* row0, std::ptrdiff_t stride, int width, int height) {
    const render::Frame frame{row0, stride, std::clamp(width, 0, tables.width),
                              std::clamp(height, 0, tables.height)};
    const auto lights = render::FrameLights(tables.renderer, lightX, lightY);
#if defined(__x86_64__) || defined(__i386__)
    switch (path) {
    case RenderPath::Avx512:
        render::RenderAvx512(tables, lights, frame);
        return;
    case RenderPath::Avx2:
        render::RenderAvx2(tables, lights, frame);
        return;
    case RenderPath::Portable:
        break;
    }
#endif
    render::RenderPortable(tables, lights, frame);
}

namespace {

RenderPath FastestPath() {
    for (RenderPath path : {RenderPath::Avx512, RenderPath::Avx2})
        if (RenderPathAvailable(path))
            return path;
    return RenderPath::Portable;
}

} // namespace

void RenderEmblem(const EmblemTables& tables, const std::int32_t lightX[3],
                  const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                  int width, int height) {
    static const RenderPath fastest = FastestPath();
    RenderEmblemWith(fastest, tables, lightX, lightY, row0, stride, width, height);
}

} // namespace about
