// The sensor's flaws and the lag between two mice, fed report by report as
// a recording or a live tab feeds them: a hand's motion from an 8000 Hz
// mouse (strokes back and forth a few times a second, up to 30 counts a
// millisecond), in ns a report. Memory is flat by construction (fixed
// members); the state's size is given as a counter.
#include "analysis/flaw_session.h"
#include "analysis/lag_meter.h"
#include "analysis/sensor_flaws.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr std::int64_t PeriodUs = 125;

// Ten seconds of a hand's motion; longer runs repeat it, later.
const std::vector<capture::Report>& TenSeconds() {
    static const std::vector<capture::Report> reports = [] {
        std::vector<capture::Report> out;
        const double tau = 2 * std::numbers::pi;
        std::int64_t px = 0;
        std::int64_t py = 0;
        for (std::int64_t i = 1; i <= 10'000'000 / PeriodUs; ++i) {
            const double s = double(i * PeriodUs) * 1e-6;
            const auto x =
                std::llround(1800 * std::sin(tau * 1.3 * s) + 700 * std::sin(tau * 2.9 * s + 1));
            const auto y = std::llround(1200 * std::sin(tau * 0.7 * s + 0.5) +
                                        500 * std::sin(tau * 3.3 * s + 2.5));
            capture::Report r;
            r.timeUs = i * PeriodUs;
            r.dx = std::int32_t(x - px);
            r.dy = std::int32_t(y - py);
            px = x;
            py = y;
            if (r.moved())
                out.push_back(r);
        }
        return out;
    }();
    return reports;
}

void BM_SensorFlaws(benchmark::State& state) {
    const std::vector<capture::Report>& reports = TenSeconds();
    const std::int64_t repeats = state.range(0) / 10;
    std::int64_t fed = 0;
    for (auto _ : state) {
        analysis::SensorFlaws flaws;
        fed = 0;
        for (std::int64_t k = 0; k < repeats; ++k)
            for (capture::Report r : reports) {
                r.timeUs += k * 10'000'000;
                flaws.add(r);
                ++fed;
            }
        benchmark::DoNotOptimize(flaws.speed().maxCountsPerS);
        benchmark::DoNotOptimize(flaws.jitter().deviationCounts);
    }
    state.SetItemsProcessed(state.iterations() * fed);
    state.counters["ns_per_report"] =
        benchmark::Counter(double(state.iterations() * fed),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["state_bytes"] = double(sizeof(analysis::SensorFlaws));
}
BENCHMARK(BM_SensorFlaws)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

// Two mice, B 1 ms behind A, both from one hand, interleaved in time order.
void BM_LagMeter(benchmark::State& state) {
    const std::vector<capture::Report>& reports = TenSeconds();
    const std::int64_t repeats = state.range(0) / 10;
    std::int64_t fed = 0;
    for (auto _ : state) {
        analysis::LagMeter meter;
        fed = 0;
        for (std::int64_t k = 0; k < repeats; ++k)
            for (capture::Report r : reports) {
                r.timeUs += k * 10'000'000;
                meter.add(analysis::Mouse::A, r);
                r.timeUs += 1000;
                meter.add(analysis::Mouse::B, r);
                fed += 2;
            }
        meter.finish();
        benchmark::DoNotOptimize(meter.result().lagMs);
    }
    state.SetItemsProcessed(state.iterations() * fed);
    state.counters["ns_per_report"] =
        benchmark::Counter(double(state.iterations() * fed),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["state_bytes"] = double(sizeof(analysis::LagMeter));
}
BENCHMARK(BM_LagMeter)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

// The sensor tab's live tests over 60 s, each display frame's reports of
// each mouse handed over as a batch (133 reports at 8000 Hz): the cost of
// one test with its evidence, and of the lag with its merging queues.
void BM_FlawSession(benchmark::State& state) {
    using Test = analysis::FlawSession::Test;
    const auto test = Test(state.range(0));
    const std::vector<capture::Report>& reports = TenSeconds();
    capture::DeviceInfo info;
    info.clock = capture::StampClock::Monotonic;
    constexpr std::size_t Frame = 133;
    std::int64_t fed = 0;
    for (auto _ : state) {
        analysis::FlawSession session;
        session.chooseDevice(1, info);
        session.chooseSecond(2, info);
        session.start(test);
        fed = 0;
        std::vector<capture::Report> a;
        std::vector<capture::Report> b;
        for (std::int64_t k = 0; k < 6; ++k)
            for (std::size_t at = 0; at < reports.size(); at += Frame) {
                a.clear();
                b.clear();
                for (std::size_t i = at; i < std::min(at + Frame, reports.size()); ++i) {
                    capture::Report r = reports[i];
                    r.timeUs += k * 10'000'000;
                    a.push_back(r);
                    r.timeUs += 1000;
                    b.push_back(r);
                }
                session.addDeviceReports(1, a);
                fed += std::int64_t(a.size());
                if (test == Test::Lag) {
                    session.addDeviceReports(2, b);
                    fed += std::int64_t(b.size());
                }
                session.mergeArrived();
            }
        session.stop();
        benchmark::DoNotOptimize(session.speed().maxCountsPerS);
        benchmark::DoNotOptimize(session.lag().lagMs);
    }
    state.SetItemsProcessed(state.iterations() * fed);
    state.counters["ns_per_report"] =
        benchmark::Counter(double(state.iterations() * fed),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlawSession)->ArgName("test")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
