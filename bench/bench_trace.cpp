// One move over the trace area with the pen down: one pixel plotted and the
// magnifier redrawn. The work does not depend on the area's size.
#include "measure/trace.h"

#include <benchmark/benchmark.h>

namespace {

// The pointer moves a few pixels per report along a path over the area, as
// a real pointer does (`jump` 0); with `jump` 1 every move lands somewhere
// else on the area, which adds the cache misses of touching memory far
// apart on a big area.
void BM_TraceMove(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool jump = state.range(2) != 0;
    measure::Surface area(width, height);
    measure::Surface zoom(205, 205, 0xefefef);
    zoom.fillAndFrame(zoom.rect());
    measure::Trace trace;
    trace.press();
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned x = jump ? i * 7919u : i * 3u;
        const unsigned y = jump ? i * 104729u : i * 2u;
        benchmark::DoNotOptimize(
            trace.move(int(x % unsigned(width)), int(y % unsigned(height)), area, zoom));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceMove)
    ->ArgNames({"width", "height", "jump"})
    ->Args({200, 150, 0})
    ->Args({1012, 717, 0})
    ->Args({3836, 2096, 0})
    ->Args({200, 150, 1})
    ->Args({1012, 717, 1})
    ->Args({3836, 2096, 1});

} // namespace

BENCHMARK_MAIN();
