// One frame of the emblem: the plain reference loop beside the fast paths,
// and the one-off cost of building the tables from the height picture.

#include "about/emblem_renderer.h"
#include "about/emblem_tables.h"
#include "about/height_picture.h"
#include "about/light_animation.h"
#include "tests/about/reference_emblem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace about;

// Reads res/emblem/emblem.bmp, found two directories above this source file. If the file cannot be
// opened, the stream yields no bytes and the vector comes back empty.
std::vector<std::uint8_t> EmblemBytes() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "res/emblem/emblem.bmp";
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One frame's three light positions, as LightAnimation leaves them in LightX and LightY. The
// renderer takes the two arrays as separate pointers.
struct LightSet {
    std::array<std::int32_t, 3> x;
    std::array<std::int32_t, 3> y;
};

// Members initialise in declaration order, and tables is built from picture while frame is sized
// from tables, so picture must stay declared first.
struct Scene {
    HeightPicture picture = LoadHeightPicture(EmblemBytes());
    EmblemTables tables = BuildEmblemTables(picture);
    // The coloured lights of 1000 animation ticks, and one white light
    // moving over the picture and a little beyond.
    std::vector<LightSet> animation;
    std::vector<LightSet> pointer;
    // Four bytes a pixel, width times height, filled with 0xFF before any render writes into it.
    std::vector<std::uint8_t> frame =
        std::vector<std::uint8_t>(std::size_t(tables.width) * std::size_t(tables.height) * 4, 0xFF);

    Scene() {
        LightAnimation lights;
        for (int i = 0; i < 1000; ++i) {
            // Each tick moves the animation on by one step; the lights it leaves are kept, giving
            // 1000 distinct frames to cycle through.
            lights.tick(tables.HalfWidthBytes, tables.HalfHeight);
            animation.push_back({lights.LightX, lights.LightY});
        }
        // The grid steps 19 in x and 23 in y, starting 50 beyond each edge, so the pointer light
        // also falls outside the picture. For a width of 100 that gives x = -50, -31, ..., 138, or
        // 10 columns.
        for (int y = -50; y < tables.height + 50; y += 23)
            for (int x = -50; x < tables.width + 50; x += 19) {
                lights.pointerLight(x, y, tables.width, tables.height, tables.width, tables.height);
                pointer.push_back({lights.LightX, lights.LightY});
            }
    }
};

// The scene is built on the first call and then shared by every benchmark, so loading the file and
// building the tables stay out of the timed loops.
const Scene& TheScene() {
    static Scene scene;
    return scene;
}

using RenderFunction = void (*)(const EmblemTables&, const std::int32_t*, const std::int32_t*,
                                std::uint8_t*, std::ptrdiff_t, int, int);

void RenderAvx2(const EmblemTables& t, const std::int32_t* x, const std::int32_t* y,
                std::uint8_t* row0, std::ptrdiff_t stride, int width, int height) {
    RenderEmblemWith(RenderPath::Avx2, t, x, y, row0, stride, width, height);
}

void RenderAvx512(const EmblemTables& t, const std::int32_t* x, const std::int32_t* y,
                  std::uint8_t* row0, std::ptrdiff_t stride, int width, int height) {
    RenderEmblemWith(RenderPath::Avx512, t, x, y, row0, stride, width, height);
}

void RenderPortable(const EmblemTables& t, const std::int32_t* x, const std::int32_t* y,
                    std::uint8_t* row0, std::ptrdiff_t stride, int width, int height) {
    RenderEmblemWith(RenderPath::Portable, t, x, y, row0, stride, width, height);
}

// Arg 0: the animation's coloured lights; 1: the white pointer light.
void Frames(benchmark::State& state, RenderFunction render, RenderPath path) {
    const Scene& scene = TheScene();
    if (!scene.picture.loaded()) {
        state.SkipWithError(scene.picture.error.c_str());
        return;
    }
    // The path is checked before timing, so a processor without AVX2 or AVX-512 skips that
    // benchmark instead of running it.
    if (!RenderPathAvailable(path)) {
        state.SkipWithError("this processor lacks the instructions of this path");
        return;
    }
    const auto& sets = state.range(0) == 0 ? scene.animation : scene.pointer;
    // Each benchmark renders into its own copy of the frame, with a stride of width times 4 bytes
    // and no row padding.
    std::vector<std::uint8_t> frame = scene.frame;
    const EmblemTables& t = scene.tables;
    std::size_t i = 0;
    for (auto _ : state) {
        // The light sets are taken in turn and wrap around by modulo, so iterations may outnumber
        // the sets.
        const LightSet& set = sets[i++ % sets.size()];
        render(t, set.x.data(), set.y.data(), frame.data(), std::ptrdiff_t(t.width) * 4, t.width,
               t.height);
        // These keep the frame's writes from being dropped as unused, which would otherwise time
        // an empty loop.
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReferenceFrame(benchmark::State& state) {
    // The reference loop is given the Portable path only for the availability check.
    Frames(state, reference::RenderEmblem, RenderPath::Portable);
}
void BM_PortableFrame(benchmark::State& state) {
    Frames(state, RenderPortable, RenderPath::Portable);
}
void BM_Avx2Frame(benchmark::State& state) {
    Frames(state, RenderAvx2, RenderPath::Avx2);
}
void BM_Avx512Frame(benchmark::State& state) {
    Frames(state, RenderAvx512, RenderPath::Avx512);
}
// What the program calls: the fastest path of this processor.
void BM_RenderEmblem(benchmark::State& state) {
    // RenderEmblem picks its path by itself; Portable here only serves the availability check.
    Frames(state, RenderEmblem, RenderPath::Portable);
}
BENCHMARK(BM_ReferenceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortableFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Avx2Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Avx512Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderEmblem)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The file is read once, outside the loop, so only decoding bytes already in memory is timed.
void BM_LoadHeightPicture(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EmblemBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadHeightPicture(bytes));
}
BENCHMARK(BM_LoadHeightPicture)->Unit(benchmark::kMicrosecond);

// LightMap, HeightMap and what the fast paths derive from them.
void BM_TableSetUp(benchmark::State& state) {
    // This uses the picture from the shared scene, so only building the tables is timed.
    const HeightPicture& picture = TheScene().picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildEmblemTables(picture));
}
BENCHMARK(BM_TableSetUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
