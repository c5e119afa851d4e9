// The report-rate meter and the list's storage over a long session: the
// cost of one sample (rate, average, append) and the memory per entry as
// the list grows to 10,000,000 entries.
#include "measure/rate_log.h"
#include "measure/rate_meter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t CpuHz = 3000000000;

// Spacings of a 1000 Hz mouse whose events now and then arrive in bunches.
std::int64_t spacing(std::uint64_t i) {
    return i % 16 == 0 ? 6000 : 3000000 - std::int64_t(i % 7) * 1000;
}

double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// 10,000,000 samples through the meter into the log (21 minutes of an
// 8000 Hz mouse). At 1, 5 and 10 million entries it reports the mean cost of
// a sample over the 100,000 samples before that point, how many samples
// since the previous point took over 1 us and over 10 us (page faults of a
// growing log, and the scheduler, show there), the log's own bytes per entry
// and the growth of the process's resident memory per entry.
void BM_RateSoak(benchmark::State& state) {
    for (auto _ : state) {
        const double residentBefore = residentBytes();
        measure::RateMeter meter;
        measure::RateLog log;
        timing::TimeStamp stamp = 1000000000000;
        std::uint64_t n = 0;
        const auto one = [&] {
            stamp += timing::TimeStamp(spacing(n));
            const measure::RateSample s = meter.sample(stamp, CpuHz);
            log.append(s.rate);
            benchmark::DoNotOptimize(s);
            ++n;
        };
        for (const std::uint64_t point : {1000000u, 5000000u, 10000000u}) {
            double over1us = 0;
            double over10us = 0;
            while (n < point - 100000) {
                const Clock::time_point t0 = Clock::now();
                one();
                const Clock::duration took = Clock::now() - t0;
                over1us += took > std::chrono::microseconds(1);
                over10us += took > std::chrono::microseconds(10);
            }
            const Clock::time_point windowStart = Clock::now();
            while (n < point)
                one();
            const double windowNs =
                std::chrono::duration<double, std::nano>(Clock::now() - windowStart).count();
            const std::string at = "_at_" + std::to_string(point / 1000000) + "M";
            state.counters["ns_per_sample" + at] = windowNs / 100000;
            state.counters["over_1us_before" + at] = over1us;
            state.counters["over_10us_before" + at] = over10us;
            state.counters["log_bytes_per_entry" + at] = double(log.bytesHeld()) / double(n);
            state.counters["rss_bytes_per_entry" + at] =
                (residentBytes() - residentBefore) / double(n);
        }
    }
}
BENCHMARK(BM_RateSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

// One sample with the log already holding 0, 1,000,000 or 10,000,000
// entries.
void BM_RateSample(benchmark::State& state) {
    measure::RateMeter meter;
    measure::RateLog log;
    timing::TimeStamp stamp = 1000000000000;
    std::uint64_t n = 0;
    for (; n < std::uint64_t(state.range(0)); ++n) {
        stamp += timing::TimeStamp(spacing(n));
        log.append(meter.sample(stamp, CpuHz).rate);
    }
    for (auto _ : state) {
        stamp += timing::TimeStamp(spacing(n++));
        const measure::RateSample s = meter.sample(stamp, CpuHz);
        log.append(s.rate);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateSample)->Arg(0)->Arg(1000000)->Arg(10000000);

// The log at its capacity: every append drops the oldest entry.
void BM_FullLogAppend(benchmark::State& state) {
    measure::RateLog log(1000000);
    for (int i = 0; i < 1000000; ++i)
        log.append(i);
    std::int32_t rate = 0;
    for (auto _ : state)
        log.append(++rate);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullLogAppend);

} // namespace

BENCHMARK_MAIN();
