// The min/max reduction the plots draw from: a redraw of a run of
// 10,000,000 reports into a plot 1000 pixels wide, whole and zoomed in, and
// building the series as the reports come, below and past its capacity.
#include "analysis/count_path.h"
#include "analysis/plot_series.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

constexpr std::size_t Reports = 10'000'000;

// Motion reports of an 8000 Hz mouse with slots skipped.
class Mouse {
public:
    capture::Report next() {
        r_.timeUs += 125 * polls_(random_);
        r_.dx = counts_(random_) | 1;
        r_.dy = counts_(random_);
        return r_;
    }

private:
    std::mt19937 random_{3};
    std::uniform_int_distribution<int> polls_{1, 3};
    std::uniform_int_distribution<int> counts_{-20, 20};
    capture::Report r_;
};

// 10,000,000 reports: about 40 minutes.
const analysis::PlotSeries& TenMillion() {
    static const analysis::PlotSeries series = [] {
        analysis::PlotSeries s;
        Mouse mouse;
        for (std::size_t i = 0; i < Reports; ++i)
            s.add(mouse.next());
        return s;
    }();
    return series;
}

// state.range(0) reports into a series of capacity state.range(1) (0: the
// default). Counters: the cost of an add, the slowest batch of 8192 adds (a
// stall the window thread would show), and bytes held per point held, which
// stays flat however long the run.
void BM_AddPoints(benchmark::State& state) {
    const auto reports = std::size_t(state.range(0));
    const auto capacity =
        state.range(1) == 0 ? analysis::PlotSeries::DefaultCapacity : std::size_t(state.range(1));
    constexpr std::size_t Batch = 8192;
    double slowestBatch = 0;
    double bytesPerPoint = 0;
    double heldMB = 0;
    for (auto _ : state) {
        analysis::PlotSeries s(capacity);
        Mouse mouse;
        for (std::size_t done = 0; done < reports; done += Batch) {
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t i = done; i < std::min(done + Batch, reports); ++i)
                s.add(mouse.next());
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            slowestBatch = std::max(slowestBatch, took.count());
        }
        bytesPerPoint = double(s.bytesHeld()) / double(s.size());
        heldMB = double(s.bytesHeld()) / 1e6;
        benchmark::DoNotOptimize(s.size());
    }
    state.counters["per_add"] =
        benchmark::Counter(double(state.iterations() * reports),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slowest_8192_us"] = slowestBatch;
    state.counters["bytes_per_point"] = bytesPerPoint;
    state.counters["held_MB"] = heldMB;
}
BENCHMARK(BM_AddPoints)
    ->Args({1'000'000, 0})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1'000'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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

// The density of the whole run in a plot of 1000 by 300 pixels: intervals
// on a log axis (state.range(0) 0), velocity on a linear one (1), the axis
// built each time as a redraw builds it.
void BM_DensityWhole(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    const bool velocity = state.range(0) == 1;
    for (auto _ : state) {
        const analysis::DensityAxis axis(velocity ? 0 : 1, velocity ? 2e5 : 1e6, 300, !velocity);
        benchmark::DoNotOptimize(
            s.density(velocity ? analysis::SeriesKind::Velocity : analysis::SeriesKind::IntervalUs,
                      s.firstUs(), s.lastUs() + 1, 1000, axis));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * Reports));
}
BENCHMARK(BM_DensityWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Zoomed to a window of state.range(0) ms, as BM_ReduceZoomed.
void BM_DensityZoomed(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    const std::int64_t from = (s.firstUs() + s.lastUs()) / 3 + 77;
    const std::int64_t to = from + state.range(0) * 1000;
    const analysis::DensityAxis axis(1, 1e6, 300, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.density(analysis::SeriesKind::IntervalUs, from, to, 1000, axis));
}
BENCHMARK(BM_DensityZoomed)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The path of the counts of the whole run, thinned as the tab shows it: a
// pass over every report, made again only when the run or the stretch
// changed.
void BM_CountPathWhole(benchmark::State& state) {
    const analysis::PlotSeries& s = TenMillion();
    std::size_t points = 0;
    for (auto _ : state)
        points = analysis::CountPath(s, s.firstUs(), s.lastUs() + 1, 4000).size();
    state.counters["points"] = double(points);
}
BENCHMARK(BM_CountPathWhole)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
