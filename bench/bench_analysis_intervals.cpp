// The per-report cost of the timing analysis of one source: the interval
// statistics (histogram, sums, kept intervals, polling grid), the grid alone, the plot
// series, and the latency matching of a window event against the device.
#include "analysis/interval_stats.h"
#include "analysis/latency.h"
#include "analysis/plot_series.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// One second of a 1000 Hz mouse moving slowly (slots skipped, host jitter),
// repeated: its times go on growing from lap to lap.
std::vector<capture::Report> Lap() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> polls(1, 3);
    std::uniform_int_distribution<int> jitter(-30, 30);
    std::vector<capture::Report> reports;
    for (std::int64_t t = 0; t < 1'000'000; t += 1000 * polls(random)) {
        capture::Report r;
        r.timeUs = t + jitter(random);
        r.dx = 1 + int(t % 3);
        r.dy = -1;
        reports.push_back(r);
    }
    return reports;
}

template <typename Feed> void PerReport(benchmark::State& state, Feed feed) {
    const std::vector<capture::Report> lap = Lap();
    std::int64_t offset = 0;
    std::size_t fed = 0;
    for (auto _ : state) {
        for (capture::Report r : lap) {
            r.timeUs += offset;
            feed(r);
        }
        offset += 1'000'000;
        fed += lap.size();
    }
    state.SetItemsProcessed(std::int64_t(fed));
    // Seconds a report: shown as "25n" for 25 ns.
    state.counters["per_report"] =
        benchmark::Counter(double(fed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Keeping every interval, as the window does for exact values at stop.
void BM_IntervalStatsKeeping(benchmark::State& state) {
    analysis::IntervalStats stats(true);
    PerReport(state, [&](const capture::Report& r) { stats.add(r); });
    benchmark::DoNotOptimize(stats.summary());
}
BENCHMARK(BM_IntervalStatsKeeping);

void BM_IntervalStatsHistogramOnly(benchmark::State& state) {
    analysis::IntervalStats stats(false);
    PerReport(state, [&](const capture::Report& r) { stats.add(r); });
    benchmark::DoNotOptimize(stats.summary());
}
BENCHMARK(BM_IntervalStatsHistogramOnly);

// The polling grid's share of the above: each report judged against the
// lattice of every standard period.
void BM_PollingGrid(benchmark::State& state) {
    analysis::PollingGrid grid;
    std::int64_t last = 0;
    PerReport(state, [&](const capture::Report& r) {
        if (last != 0)
            grid.add(r.timeUs, std::uint32_t(r.timeUs - last));
        last = r.timeUs;
    });
    benchmark::DoNotOptimize(grid.result());
}
BENCHMARK(BM_PollingGrid);

void BM_PlotSeries(benchmark::State& state) {
    analysis::PlotSeries series;
    PerReport(state, [&](const capture::Report& r) { series.add(r); });
    benchmark::DoNotOptimize(series.size());
}
BENCHMARK(BM_PlotSeries);

// A device report and a window event 2 ms after it, as both sources live.
void BM_DeliveryLatency(benchmark::State& state) {
    analysis::DeliveryLatency latency;
    PerReport(state, [&](const capture::Report& r) {
        latency.addDevice(r.timeUs);
        latency.addWindow(r.timeUs + 2000);
    });
    benchmark::DoNotOptimize(latency.summary());
}
BENCHMARK(BM_DeliveryLatency);

// What the window asks once a display frame: the summary with the
// histogram's percentiles and the polling grid.
void BM_LiveSummary(benchmark::State& state) {
    analysis::IntervalStats stats(false);
    std::int64_t offset = 0;
    const std::vector<capture::Report> lap = Lap();
    for (int i = 0; i < 60; ++i, offset += 1'000'000)
        for (capture::Report r : lap) {
            r.timeUs += offset;
            stats.add(r);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(stats.summary());
}
BENCHMARK(BM_LiveSummary);

// Exact percentiles of 10,000,000 kept intervals at stop.
void BM_ExactSummary10M(benchmark::State& state) {
    const std::vector<capture::Report> lap = Lap();
    for (auto _ : state) {
        state.PauseTiming();
        analysis::IntervalStats stats(true);
        std::int64_t offset = 0;
        while (stats.intervals().count() < 10'000'000) {
            for (capture::Report r : lap) {
                r.timeUs += offset;
                stats.add(r);
            }
            offset += 1'000'000;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(stats.exactSummary());
    }
}
BENCHMARK(BM_ExactSummary10M)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
