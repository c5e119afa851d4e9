// A burst of 16,000 moves at 8000 a second replayed into the report-rate tab
// of the real form, shown offscreen: each move is delivered at its time as
// the window system would, and between moves the event loop runs as in the
// program (the list, the scroll bar and the average catching up, painting).
// What matters to the tab's average is how long the window thread is away
// from the moves at a stretch: a move that arrives meanwhile waits and is
// stamped late. For each display frame of 1/60 s, the longest single
// stretch in the event loop within it, in the thread's processor time (on a
// busy machine the clock also counts the time other processes had); reported:
//   busy_max_us     the longest over all frames (the worst wait a move sees);
//   busy_p99_us     the frame at the 99th percentile;
//   busy_median_us  the median frame;
//   late_max_us     the most a move was handed over after its time.
// A burst of one second goes first, untimed, so that what the first frames
// set up once is not counted.
#include "app/frm_trevalo.h"
#include "ui/application.h"
#include "ui/panel.h"

#include <QMouseEvent>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Moves = 16'000;
constexpr double Rate = 8000;
constexpr double FrameUs = 1e6 / 60;

// When each move of the burst arrives, in microseconds from its start: 8000
// a second with the spread of a real stream, up to 20 us either way, the
// same on every run.
std::vector<double> StoredBurst() {
    std::mt19937 random(8000);
    std::uniform_real_distribution<double> spread(-20, 20);
    std::vector<double> due(Moves);
    for (int i = 0; i < Moves; ++i)
        due[std::size_t(i)] = i * 1e6 / Rate + (i > 0 ? spread(random) : 0);
    return due;
}

double Us(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// The processor time this thread has used, in microseconds.
double ThreadUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_RateTabBurst(benchmark::State& state) {
    TfrmTrevalo form;
    form.resize(1280, 800);
    form.show();
    form.pctrlTrevalo->setCurrentWidget(form.tshMouseFR);
    QCoreApplication::processEvents();
    const std::vector<double> due = StoredBurst();
    const QPointF at(form.pnlMouseFR->width() / 2.0, form.pnlMouseFR->height() / 2.0);

    // Replays the first `moves` of the burst; the longest stretch in the
    // event loop of each frame, and the most a move was late.
    auto replay = [&](int moves, std::vector<double>& frames, double& lateMax) {
        std::vector<double> longest(std::size_t(due[std::size_t(moves - 1)] / FrameUs) + 1, 0);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < moves; ++i) {
            for (;;) {
                const Clock::time_point before = Clock::now();
                if (Us(start, before) >= due[std::size_t(i)])
                    break;
                const double used = ThreadUs();
                QCoreApplication::processEvents();
                double& frame = longest[std::size_t(Us(start, before) / FrameUs)];
                frame = std::max(frame, ThreadUs() - used);
            }
            lateMax = std::max(lateMax, Us(start, Clock::now()) - due[std::size_t(i)]);
            // Alternate between two pixels: a real stream's positions change.
            const QPointF to = at + QPointF(i % 2, 0);
            QMouseEvent move(QEvent::MouseMove, to, form.pnlMouseFR->mapToGlobal(to), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.pnlMouseFR, &move);
        }
        frames.insert(frames.end(), longest.begin(), longest.end());
        return Us(start, Clock::now());
    };
    std::vector<double> frames;
    double lateMax = 0;
    replay(int(Rate), frames, lateMax);
    frames.clear();
    lateMax = 0;
    for (auto _ : state)
        state.SetIterationTime(replay(Moves, frames, lateMax) / 1e6);
    std::sort(frames.begin(), frames.end());
    state.counters["busy_max_us"] = frames.back();
    state.counters["busy_p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["busy_median_us"] = frames[frames.size() / 2];
    state.counters["late_max_us"] = lateMax;
    state.counters["listed"] = double(form.rateLog.size());
}
BENCHMARK(BM_RateTabBurst)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own event loop (app/startup.cpp), not GLib's.
    qputenv("QT_NO_GLIB", "1");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
