// One rubber-band move of the resolution meter on a box the size of a
// 1024 x 768 screen's and on one the size of a 4K screen's, for the same
// short line. The band is restored where it was, so both should cost about
// the same; the full restore of every move is measured beside it.
#include "measure/res_meter.h"

#include <benchmark/benchmark.h>

namespace {

measure::Surface paintedBox(int width, int height) {
    measure::Surface box(width, height);
    box.fillAndFrame(box.rect());
    return box;
}

void BM_RubberBandMove(benchmark::State& state) {
    measure::Surface box = paintedBox(int(state.range(0)), int(state.range(1)));
    measure::ResMeter meter;
    meter.press(400, 300, box);
    int i = 0;
    for (auto _ : state) {
        // A pointer circling a few pixels around 40 pixels from the start.
        const int dx = (i & 7) - 4;
        const int dy = ((i >> 3) & 7) - 4;
        benchmark::DoNotOptimize(meter.move(440 + dx, 320 + dy, box, 1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RubberBandMove)->Args({1012, 587})->Args({3840, 2100});

// The plain way: the whole box restored from the snapshot on every move.
void BM_FullRestoreMove(benchmark::State& state) {
    measure::Surface box = paintedBox(int(state.range(0)), int(state.range(1)));
    const measure::Surface snapshot = box;
    int i = 0;
    for (auto _ : state) {
        const int dx = (i & 7) - 4;
        const int dy = ((i >> 3) & 7) - 4;
        box.copyRect(box.rect(), snapshot, snapshot.rect(), measure::White);
        box.moveTo(400, 300);
        benchmark::DoNotOptimize(box.lineTo(440 + dx, 320 + dy));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRestoreMove)->Args({1012, 587})->Args({3840, 2100});

} // namespace

BENCHMARK_MAIN();
