// The capture core on the measuring path: kernel events decoded into
// reports and stored for the run, per report, and the storage's bytes per
// report as a run grows to 10,000,000 reports (21 minutes at 8000 Hz).
#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "capture/report_log.h"

#include <benchmark/benchmark.h>

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

namespace {

// An 8000 Hz mouse moving: REL_X, REL_Y, SYN_REPORT every 125 us, with a
// button frame now and then, as the kernel's 24-byte records.
std::vector<std::byte> EventBytes(std::size_t reports) {
    std::vector<capture::InputEvent> events;
    events.reserve(reports * 3);
    std::int64_t us = 1'000'000'000;
    for (std::size_t i = 0; i < reports; ++i) {
        us += 125;
        const std::int64_t sec = us / 1000000;
        const std::int64_t usec = us % 1000000;
        if (i % 1000 == 0) {
            events.push_back({sec, usec, EV_KEY, BTN_LEFT, std::int32_t(i / 1000 % 2)});
        } else {
            events.push_back({sec, usec, EV_REL, REL_X, std::int32_t(i % 9) - 4});
            events.push_back({sec, usec, EV_REL, REL_Y, std::int32_t(i % 5) - 2});
        }
        events.push_back({sec, usec, EV_SYN, SYN_REPORT, 0});
    }
    std::vector<std::byte> bytes(events.size() * sizeof(capture::InputEvent));
    std::memcpy(bytes.data(), events.data(), bytes.size());
    return bytes;
}

// What one read of an event node gives at most: the kernel keeps 64 events
// for a reader of a mouse.
constexpr std::size_t ReadBytes = 64 * sizeof(capture::InputEvent);

double ThreadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Decoding and storing, in reads of 64 events as the capture thread gets
// them; the log is at its capacity, so every append also drops the oldest.
void BM_DecodeAndStore(benchmark::State& state) {
    const std::vector<std::byte> bytes = EventBytes(100'000);
    capture::EventDecoder decoder;
    capture::ReportLog log(1'000'000);
    std::vector<capture::Report> reports;
    reports.reserve(64);
    std::size_t stored = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += ReadBytes) {
            reports.clear();
            decoder.feed(std::span(bytes).subspan(at, std::min(ReadBytes, bytes.size() - at)),
                         reports);
            for (const capture::Report& r : reports)
                log.append(r);
            stored += reports.size();
        }
    }
    benchmark::DoNotOptimize(log.size());
    state.SetItemsProcessed(std::int64_t(stored));
    state.counters["ns_per_report"] = benchmark::Counter(
        double(stored), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeAndStore)->Unit(benchmark::kMillisecond);

// Decoding alone, for comparison.
void BM_Decode(benchmark::State& state) {
    const std::vector<std::byte> bytes = EventBytes(100'000);
    capture::EventDecoder decoder;
    std::vector<capture::Report> reports;
    reports.reserve(64);
    std::size_t decoded = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += ReadBytes) {
            reports.clear();
            decoder.feed(std::span(bytes).subspan(at, std::min(ReadBytes, bytes.size() - at)),
                         reports);
            decoded += reports.size();
        }
        benchmark::DoNotOptimize(reports.data());
    }
    state.SetItemsProcessed(std::int64_t(decoded));
    state.counters["ns_per_report"] = benchmark::Counter(
        double(decoded), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// A run growing to 10,000,000 reports in a log with the default capacity:
// at 1 and 10 million, the mean cost of decoding and storing one report over
// the 100,000 before that point (the thread's CPU time, so that other work on
// a busy machine does not count), the log's bytes per report and the growth
// of the process's resident memory per report.
void BM_ReportLogSoak(benchmark::State& state) {
    const std::vector<std::byte> bytes = EventBytes(100'000);
    for (auto _ : state) {
        const double residentBefore = ResidentBytes();
        capture::EventDecoder decoder;
        capture::ReportLog log;
        std::vector<capture::Report> reports;
        std::size_t at = 0;
        const auto oneRead = [&] {
            reports.clear();
            decoder.feed(std::span(bytes).subspan(at, std::min(ReadBytes, bytes.size() - at)),
                         reports);
            at = at + ReadBytes >= bytes.size() ? 0 : at + ReadBytes;
            for (const capture::Report& r : reports)
                log.append(r);
        };
        for (const std::size_t point : {std::size_t{1'000'000}, std::size_t{10'000'000}}) {
            while (log.size() < point - 100'000)
                oneRead();
            const std::size_t windowStart = log.size();
            const double t0 = ThreadCpuNs();
            while (log.size() < point)
                oneRead();
            const double ns = ThreadCpuNs() - t0;
            const std::string suffix = "_at_" + std::to_string(point / 1'000'000) + "M";
            state.counters["cpu_ns_per_report" + suffix] = ns / double(log.size() - windowStart);
            state.counters["log_bytes_per_report" + suffix] =
                double(log.bytesHeld()) / double(log.size());
            state.counters["rss_bytes_per_report" + suffix] =
                (ResidentBytes() - residentBefore) / double(log.size());
        }
    }
}
BENCHMARK(BM_ReportLogSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
