// The drawing operations the measuring tabs use per event.
#include "measure/surface.h"

#include <benchmark/benchmark.h>

#include <climits>

namespace {

void BM_LineTo(benchmark::State& state) {
    measure::Surface s(1012, 587);
    const int length = int(state.range(0));
    for (auto _ : state) {
        s.moveTo(100, 100);
        benchmark::DoNotOptimize(s.lineTo(100 + length, 100 + length / 3));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineTo)->Arg(40)->Arg(900);

// A line between points at the limits of int costs no more than one across
// the surface.
void BM_LineToFarOutside(benchmark::State& state) {
    measure::Surface s(1012, 587);
    for (auto _ : state) {
        s.moveTo(INT_MIN, INT_MIN);
        benchmark::DoNotOptimize(s.lineTo(INT_MAX, INT_MAX));
    }
}
BENCHMARK(BM_LineToFarOutside);

// The magnifier's two steps: 24 x 24 sampled into 25 x 25, then 25 x 25
// stretched onto 202 x 202.
void BM_SampleMagnifierSource(benchmark::State& state) {
    const measure::Surface area(1012, 717);
    measure::Surface sample(25, 25);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sample.copyRect(sample.rect(), area, {488, 288, 512, 312}, measure::White));
}
BENCHMARK(BM_SampleMagnifierSource);

void BM_StretchMagnifierPicture(benchmark::State& state) {
    const measure::Surface sample(25, 25);
    measure::Surface zoom(205, 205);
    for (auto _ : state)
        benchmark::DoNotOptimize(zoom.stretchDraw({1, 1, 203, 203}, sample));
}
BENCHMARK(BM_StretchMagnifierPicture);

void BM_FillAndFrame(benchmark::State& state) {
    measure::Surface s(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.fillAndFrame(s.rect()));
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1) * 4);
}
BENCHMARK(BM_FillAndFrame)->Args({1012, 587})->Args({3840, 2100});

} // namespace

BENCHMARK_MAIN();
