#include "ui/rate_list_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <deque>

namespace {

class DequeRows final : public ui::IntRows {
public:
    explicit DequeRows(const std::deque<std::int32_t>& log) : log_(log) {}
    std::size_t size() const override { return log_.size(); }
    std::int32_t at(std::size_t row) const override { return log_[row]; }

private:
    const std::deque<std::int32_t>& log_;
};

// A shown list, sized like the one on the form, over a log that already
// holds `entries` rates. The memory of `room` more entries is touched and
// handed back first, so that runs at every size append into memory the heap
// already has: otherwise the first run pays for fresh pages and later ones
// reuse what an earlier run freed, which says nothing about the list.
struct ShownList {
    ShownList(std::size_t entries, std::size_t room) : log(entries + room, 1000), rows(log) {
        log.resize(entries);
        view.setSuffix(" Hz");
        view.setRows(&rows);
        view.resize(89, 600);
        view.show();
        view.rowsAppended();
        QCoreApplication::processEvents();
    }

    void sample(std::int32_t rate) {
        log.push_back(rate);
        view.rowsAppended();
    }

    std::deque<std::int32_t> log;
    DequeRows rows;
    ui::RateListView view;
};

std::size_t heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// One sample's work on the list: the append to the log and the call after it.
void BM_Sample(benchmark::State& state) {
    ShownList list(static_cast<std::size_t>(state.range(0)),
                   static_cast<std::size_t>(state.max_iterations));
    std::int32_t rate = 0;
    for (auto _ : state)
        list.sample(rate++ % 9000);
    state.counters["entries_at_end"] = static_cast<double>(list.log.size());
}
BENCHMARK(BM_Sample)
    ->Arg(0)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1'000'000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with a turn of the event loop after every sample, as in the
// running program, so the once-per-frame repaint is shared out among them.
void BM_SampleWithEventLoop(benchmark::State& state) {
    ShownList list(static_cast<std::size_t>(state.range(0)),
                   static_cast<std::size_t>(state.max_iterations));
    std::int32_t rate = 0;
    for (auto _ : state) {
        list.sample(rate++ % 9000);
        QCoreApplication::processEvents();
    }
    state.counters["entries_at_end"] = static_cast<double>(list.log.size());
}
BENCHMARK(BM_SampleWithEventLoop)
    ->Arg(0)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(200'000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the once-per-frame repaint of the full list costs.
void BM_Repaint(benchmark::State& state) {
    ShownList list(static_cast<std::size_t>(state.range(0)), 0);
    for (auto _ : state)
        list.view.viewport()->repaint();
}
BENCHMARK(BM_Repaint)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

// Heap growth of the log and the shown list together, per entry appended.
void BM_MemoryPerEntry(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        ShownList list(0, 0);
        const std::size_t before = heapInUse();
        for (std::size_t i = 0; i < entries; ++i)
            list.sample(static_cast<std::int32_t>(i % 9000));
        QCoreApplication::processEvents();
        state.counters["bytes_per_entry"] =
            static_cast<double>(heapInUse() - before) / static_cast<double>(entries);
    }
}
BENCHMARK(BM_MemoryPerEntry)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Freed memory stays in the heap for the next run instead of going back
    // to the system (see ShownList).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
