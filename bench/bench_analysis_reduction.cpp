// The min/max reduction the plots draw from: a redraw of a run of
// 10,000,000 reports into a plot 1000 pixels wide, whole and zoomed in, and
// building the series as the reports come.
#include "analysis/plot_series.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr std::size_t Reports = 10'000'000;

// 10,000,000 motion reports of an 8000 Hz mouse with slots skipped: about
// 40 minutes.
const analysis::PlotSeries& TenMillion() {
    static const analysis::PlotSeries series = [] {
        analysis::PlotSeries s;
        s.reserve(Reports);
        std::mt19937 random(3);
        std::uniform_int_distribution<int> polls(1, 3);
        std::uniform_int_distribution<int> counts(-20, 20);
        capture::Report r;
        for (std::size_t i = 0; i < Reports; ++i) {
            r.timeUs += 125 * polls(random);
            r.dx = counts(random) | 1;
            r.dy = counts(random);
            s.add(r);
        }
        return s;
    }();
    return series;
}

// One series over the whole run, 1000 columns.
void BM_ReduceWhole(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.reduce(analysis::SeriesKind::IntervalUs, s.firstUs(), s.lastUs() + 1, 1000));
    state.SetItemsProcessed(std::int64_t(state.iterations() * Reports));
}
BENCHMARK(BM_ReduceWhole)->Unit(benchmark::kMicrosecond);

// Every time series a source's tab draws (interval, rate, X, Y, velocity):
// what a redraw of the whole run costs the window thread.
void BM_ReduceEveryPlot(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    for (auto _ : state)
        for (std::size_t kind = 0; kind < analysis::SeriesKindCount; ++kind)
            benchmark::DoNotOptimize(
                s.reduce(analysis::SeriesKind(kind), s.firstUs(), s.lastUs() + 1, 1000));
}
BENCHMARK(BM_ReduceEveryPlot)->Unit(benchmark::kMicrosecond);

// Zoomed to a window of state.range(0) ms somewhere in the middle, its
// edges falling inside blocks.
void BM_ReduceZoomed(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    const std::int64_t from = (s.firstUs() + s.lastUs()) / 3 + 77;
    const std::int64_t to = from + state.range(0) * 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.reduce(analysis::SeriesKind::Velocity, from, to, 1000));
}
BENCHMARK(BM_ReduceZoomed)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
