// The capture thread at 8000 Hz: a writer thread feeds a pipe with the
// three-event frames of a fast mouse (REL_X, REL_Y, SYN_REPORT) every 125 us,
// the real capture thread reads it, and this thread drains the ring once per
// display frame (16 ms), as the window does. Reported: reports written and
// received (lost = the difference, and any out of order), the capture
// thread's share of one core (its CPU time over the wall time), the most
// reports that waited beside a full ring, and the scheduling the thread got
// (second argument 1) or the default one (0).
#include "capture/input_event.h"
#include "edge/capture_thread.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr std::int64_t PeriodNs = 125'000; // 8000 Hz

const char* SchedulingName(capture::SchedulingKind kind) {
    switch (kind) {
    case capture::SchedulingKind::Fifo:
        return "SCHED_FIFO";
    case capture::SchedulingKind::RealtimeKit:
        return "RealtimeKit";
    case capture::SchedulingKind::Nice:
        return "nice";
    case capture::SchedulingKind::Unchanged:
        break;
    }
    return "unchanged";
}

void Feed(int fd, std::int64_t frames) {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (std::int64_t i = 0; i < frames; ++i) {
        next.tv_nsec += PeriodNs;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const capture::InputEvent frame[3] = {
            {next.tv_sec, next.tv_nsec / 1000, EV_REL, REL_X, std::int32_t(i)},
            {next.tv_sec, next.tv_nsec / 1000, EV_REL, REL_Y, 1},
            {next.tv_sec, next.tv_nsec / 1000, EV_SYN, SYN_REPORT, 0}};
        if (::write(fd, frame, sizeof frame) != sizeof frame)
            return;
    }
}

void BM_CaptureThread8000Hz(benchmark::State& state) {
    const std::int64_t seconds = state.range(0);
    // 1: the thread asks for real time as in the program; 0: it keeps the
    // default scheduling, to see what real time buys on a busy machine.
    const bool raise = state.range(1) != 0;
    const std::int64_t frames = seconds * 8000;
    for (auto _ : state) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        capture::CaptureThread thread(
            raise ? capture::CaptureThread::RaiseScheduling{}
                  : capture::CaptureThread::RaiseScheduling([] { return capture::Scheduling{}; }));
        thread.add(1, fds[0]);
        while (!thread.schedulingKnown())
            std::this_thread::yield();
        const std::int64_t cpuBefore = thread.cpuTimeNs();
        const auto start = std::chrono::steady_clock::now();
        std::thread writer(Feed, fds[1], frames);

        std::int64_t received = 0;
        std::int64_t outOfOrder = 0;
        std::int64_t drains = 0;
        const auto take = [&](std::span<const capture::CaptureItem> items) {
            for (const capture::CaptureItem& item : items)
                if (item.kind == capture::CaptureItem::Kind::Report) {
                    if (item.report.dx != received)
                        ++outOfOrder;
                    ++received;
                }
        };
        const auto deadline = start + std::chrono::seconds(seconds + 5);
        while (received < frames && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            thread.drain(take);
            ++drains;
        }
        writer.join();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = double(thread.cpuTimeNs() - cpuBefore) * 1e-9;
        ::close(fds[1]);

        state.counters["reports_written"] = double(frames);
        state.counters["reports_received"] = double(received);
        state.counters["reports_lost"] = double(frames - received);
        state.counters["out_of_order"] = double(outOfOrder);
        state.counters["core_share_pct"] = 100.0 * cpu / wall;
        state.counters["cpu_us_per_report"] = received ? cpu * 1e6 / double(received) : 0;
        state.counters["peak_backlog"] = double(thread.peakBacklog());
        state.counters["drains"] = double(drains);
        state.SetLabel(SchedulingName(thread.scheduling().kind));
    }
}
BENCHMARK(BM_CaptureThread8000Hz)
    ->Args({5, 1})
    ->Args({5, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
