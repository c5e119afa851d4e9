// kestovan --compare on two 10-minute recordings of 8000 Hz mice moved
// together (4.8 million reports each, about 400 MB of evemu text each):
// both files read side by side through the edge's streams into the lag
// meter, as the command does. The files are written to /tmp once and
// removed at the end.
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

constexpr std::int64_t PeriodUs = 125;
constexpr std::int64_t Minutes = 10;

// A hand's motion seen by two mice; B 1.5 ms later, at twice the CPI.
bool WriteRecording(const std::string& path, std::int64_t delayUs, double scale) {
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
        for (std::int64_t i = 1; i <= Minutes * 60'000'000 / PeriodUs; ++i) {
            const double s = double(i * PeriodUs) * 1e-6;
            const auto x = std::llround(
                scale * (1800 * std::sin(tau * 1.3 * s) + 700 * std::sin(tau * 2.9 * s + 1)));
            const auto y = std::llround(scale * (1200 * std::sin(tau * 0.7 * s + 0.5) +
                                                 500 * std::sin(tau * 3.3 * s + 2.5)));
            capture::Report r;
            r.timeUs = 3'600'000'000 + i * PeriodUs + delayUs;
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

void BM_CompareFiles(benchmark::State& state) {
    const std::string a = "/tmp/kestovan-bench-compare-a.evemu";
    const std::string b = "/tmp/kestovan-bench-compare-b.evemu";
    if (!WriteRecording(a, 0, 1) || !WriteRecording(b, 1500, 2)) {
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
    state.counters["lag_ms"] = result.lagMs;
    state.counters["counts_ratio"] = result.countsRatio.value_or(0);
}
BENCHMARK(BM_CompareFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
