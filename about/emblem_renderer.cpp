#include "about/emblem_renderer.h"

#include "about/emblem_render_paths.h"

#include <algorithm>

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
    const RendererTables& r = tables.renderer;
    constexpr int BlockPixels = RendererTables::BlockPixels;
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* pixel = frame.row0 + frame.stride * y;
        for (int block = 0; block * BlockPixels < frame.width; ++block) {
            const std::size_t slot = std::size_t(y) * RendererTables::BlockSlots + block;
            std::array<bool, Lights> lit{};
            for (int k = 0; k < Lights; ++k)
                lit[k] = lights[k].reaches &&
                         lights[k].reachesBlock(r.blockMinX[slot], r.blockMaxX[slot],
                                                r.blockMinY[slot], r.blockMaxY[slot]);
            const int end = std::min(frame.width, (block + 1) * BlockPixels);
            for (int x = block * BlockPixels; x < end; ++x, pixel += 4) {
                const std::int32_t ax = 4 * x + r.heightAt(x - 1, y) - r.heightAt(x + 1, y);
                const std::int32_t ay = y + r.heightAt(x, y - 1) - r.heightAt(x, y + 1);
                // Light 0 is red (the third byte), 1 green, 2 blue (the first).
                for (int k = 0; k < Lights; ++k)
                    pixel[2 - k] = lit[k] ? Intensity(tables, lights[k], ax, ay) : std::uint8_t(0);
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
    }
    return false;
}

void RenderEmblemWith(RenderPath path, const EmblemTables& tables, const std::int32_t lightX[3],
                      const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                      int width, int height) {
    const render::Frame frame{row0, stride, std::clamp(width, 0, tables.width),
                              std::clamp(height, 0, tables.height)};
    const auto lights = render::FrameLights(tables.renderer, lightX, lightY);
#if defined(__x86_64__) || defined(__i386__)
    if (path == RenderPath::Avx2) {
        render::RenderAvx2(tables, lights, frame);
        return;
    }
#endif
    render::RenderPortable(tables, lights, frame);
}

void RenderEmblem(const EmblemTables& tables, const std::int32_t lightX[3],
                  const std::int32_t lightY[3], std::uint8_t* row0, std::ptrdiff_t stride,
                  int width, int height) {
    static const RenderPath fastest =
        RenderPathAvailable(RenderPath::Avx2) ? RenderPath::Avx2 : RenderPath::Portable;
    RenderEmblemWith(fastest, tables, lightX, lightY, row0, stride, width, height);
}

} // namespace about
