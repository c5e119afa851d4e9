// kestovan --compare on recordings with long stretches of stillness: two
// 1000 Hz mice moved together for 20 s, still for a while (none, a week, a
// year), and moved together for 20 s more, read side by side from files
// through the edge's streams into the lag meter, as the command does; and
// two such recordings lying far apart, one of them near the largest stamp
// a recording holds. The time per report must not grow with the pause or
// with the stamps: stepping through the still bins took 3.6 s a day.
#include "analysis/lag_meter.h"
#include "capture/evemu_writer.h"
#include "edge/fd_stream.h"
#include "edge/recording_stream.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr std::int64_t PeriodUs = 1000;
constexpr std::int64_t StrokeReports = 20'000;
constexpr std::int64_t Day = 86'400'000'000;

// A hand's motion seen by a mouse `delayUs` late: a stroke of StrokeReports
// from `startUs`, then `pauseUs` of stillness, then another.
bool WriteRecording(const std::string& path, std::int64_t startUs, std::int64_t pauseUs,
                    std::int64_t delayUs) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    {
        capture::EvemuWriter writer(capture::FdSink(fd));
        capture::DeviceInfo device;
        device.name = "Benchmark mouse";
        device.clock = capture::StampClock::Monotonic;
        writer.writeHeader(device);
        const double tau = 2 * std::numbers::pi;
        std::int64_t px = 0;
        std::int64_t py = 0;
        for (std::int64_t i = 1; i <= 2 * StrokeReports; ++i) {
            const double s = double(i * PeriodUs) * 1e-6;
            const auto x =
                std::llround(1800 * std::sin(tau * 1.3 * s) + 700 * std::sin(tau * 2.9 * s + 1));
            const auto y = std::llround(1200 * std::sin(tau * 0.7 * s + 0.5));
            capture::Report r;
            r.timeUs = startUs + i * PeriodUs + delayUs + (i > StrokeReports ? pauseUs : 0);
            r.dx = std::int32_t(x - px);
            r.dy = std::int32_t(y - py);
            px = x;
            py = y;
            if (r.moved())
                writer.writeReport(r);
        }
        ok = writer.flush();
    }
    return ::close(fd) == 0 && ok;
}

// state.range(0): the pause inside each recording, in days; state.range(1):
// how far B lies after A, in days (0: together, B 1.5 ms behind the hand).
void BM_ComparePause(benchmark::State& state) {
    const std::int64_t pauseUs = state.range(0) * Day;
    const std::int64_t apartUs = state.range(1) * Day;
    const std::string a = "/tmp/kestovan-bench-pause-a.evemu";
    const std::string b = "/tmp/kestovan-bench-pause-b.evemu";
    if (!WriteRecording(a, 3'600'000'000, pauseUs, 0) ||
        !WriteRecording(b, 3'600'000'000 + apartUs, pauseUs, 1500)) {
        state.SkipWithError("cannot write the recordings to /tmp");
        return;
    }
    analysis::LagResult result;
    std::int64_t reports = 0;
    for (auto _ : state) {
        capture::RecordingStream sa(a.c_str());
        capture::RecordingStream sb(b.c_str());
        analysis::LagMeter meter;
        reports = 0;
        const capture::Report* na = sa.peek();
        const capture::Report* nb = sb.peek();
        while (na || nb) {
            if (na && (!nb || na->timeUs <= nb->timeUs)) {
                meter.add(analysis::Mouse::A, *na);
                sa.pop();
                na = sa.peek();
            } else {
                meter.add(analysis::Mouse::B, *nb);
                sb.pop();
                nb = sb.peek();
            }
            ++reports;
        }
        meter.finish();
        result = meter.result();
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
    state.counters["reports"] = double(reports);
    // Seconds a report.
    state.counters["per_report"] =
        benchmark::Counter(double(reports), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    state.counters["overlap"] = result.overlap;
    state.counters["lag_ms"] = result.measured ? result.lagMs : 0;
}
BENCHMARK(BM_ComparePause)
    ->ArgNames({"pause_days", "apart_days"})
    ->Args({0, 0})
    ->Args({7, 0})
    ->Args({365, 0})
    ->Args({0, 365})
    ->Args({0, 11'574'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
