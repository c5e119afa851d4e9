// The polling grid against streams whose answer is known from how they were
// made: the host's period, the slot use of the generated lattice
// (intervals / polls) and, for a switched rate, the report at which the
// switch was made.
#include "analysis/polling_grid.h"
#include "motion_stream.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <string>

using analysis::GridResult;
using analysis::PollingGrid;
using motion_stream::Host;
using motion_stream::Lattice;
using motion_stream::MakePolled;
using motion_stream::MakeUnpolled;
using motion_stream::SlotUse;
using motion_stream::SlotWeights;

namespace {

// One stretch of the truth: its period (0: none) and, for a lattice, the
// reports and polls it was made with.
struct Stretch {
    std::uint32_t periodUs = 0;
    std::uint64_t intervals = 0;
    std::uint64_t polls = 0;

    double slotUse() const { return polls ? double(intervals) / double(polls) : 0; }
};
using Truth = std::vector<Stretch>;

// How far a found segment boundary may lie from the report at which the rate
// was switched, and a segment's slot use from the truth: the reports
// around the switch cannot always be told to one rate or the other.
constexpr std::int64_t BoundaryReports = 4;
constexpr double SlotUseTolerance = 0.01;

Stretch Made(std::uint32_t periodUs, const Lattice& lattice) {
    return {periodUs, lattice.intervalsUs.size(), lattice.polls};
}

std::string Describe(const GridResult& r) {
    std::string text = "found " + std::to_string(r.periodUs) + " µs, slot use " +
                       std::to_string(r.slotUse) + ", segments:";
    for (const auto& s : r.segments)
        text += " [" + std::to_string(s.periodUs) + " µs ×" + std::to_string(s.intervals) +
                (s.polls ? " use " + std::to_string(double(s.intervals) / double(s.polls)) : "") +
                "]";
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Lattice)
Q_DECLARE_METATYPE(Truth)

class TestGridKnownAnswers : public QObject {
    Q_OBJECT

private slots:
    void findsWhatTheStreamWasMadeWith_data();
    void findsWhatTheStreamWasMadeWith();
};

void TestGridKnownAnswers::findsWhatTheStreamWasMadeWith_data() {
    QTest::addColumn<Lattice>("stream");
    QTest::addColumn<Truth>("truth");

    std::uint32_t seed = 100;
    const auto lattice = [&](const char* name, const Host& host, int intervals,
                             const motion_stream::SlotDraw& draw) {
        const Lattice made = MakePolled(1'000'000, host, intervals, draw, ++seed);
        QTest::newRow(name) << made << Truth{Made(host.periodUs, made)};
    };
    const auto none = [&](const char* name, const Lattice& made) {
        QTest::newRow(name) << made << Truth{{0, made.intervalsUs.size(), 0}};
    };

    // Every rate at slot uses from a slowly moved mouse to a report at every
    // poll, each report's time moved by up to ±20 µs.
    for (const std::uint32_t period : analysis::PollingPeriodsUs)
        for (const double use : {0.1, 0.3, 0.6, 1.0}) {
            const std::string name = std::to_string(1'000'000 / period) + " Hz, slot use " +
                                     std::to_string(int(use * 100)) + " %";
            lattice(name.c_str(), {period, 20}, 3000, SlotUse(use));
        }

    // Stamps moved by up to ±40 µs: a third of an 8000 Hz period either way.
    lattice("8000 Hz, slot use 100 %, ±40 µs", {125, 40}, 4000, SlotUse(1.0));
    lattice("8000 Hz, slot use 50 %, ±40 µs", {125, 40}, 4000, SlotUse(0.5));
    lattice("8000 Hz, slot use 10 %, ±40 µs", {125, 40}, 4000, SlotUse(0.1));
    lattice("4000 Hz, slot use 70 %, ±40 µs", {250, 40}, 4000, SlotUse(0.7));
    lattice("1000 Hz, slot use 40 %, ±40 µs", {1000, 40}, 4000, SlotUse(0.4));
    lattice("8000 Hz, mostly every 2nd poll, ±40 µs", {125, 40}, 4000,
            SlotWeights({10, 70, 5, 8, 3, 2, 1, 1}));
    lattice("8000 Hz, slot use 20 %, ±40 µs, frame clock 300 ppm fast", {125, 40, 300}, 60'000,
            SlotUse(0.2));

    // Mice that answer mostly every second poll: the single-poll and the
    // three-poll intervals rule the doubled period out.
    lattice("1000 Hz, mostly every 2nd poll, 2 % single", {1000, 20}, 4000,
            SlotWeights({2, 88, 6, 3, 1}));
    lattice("1000 Hz, mostly every 2nd poll, 5 % single", {1000, 20}, 4000,
            SlotWeights({5, 85, 6, 3, 1}));
    lattice("1000 Hz, mostly every 2nd poll, 10 % single", {1000, 20}, 4000,
            SlotWeights({10, 70, 5, 8, 3, 2, 1, 1}));
    lattice("4000 Hz, mostly every 2nd poll, 10 % single", {250, 20}, 4000,
            SlotWeights({10, 70, 5, 8, 3, 2, 1, 1}));
    lattice("8000 Hz, mostly every 2nd poll, 10 % single", {125, 20}, 4000,
            SlotWeights({10, 70, 5, 8, 3, 2, 1, 1}));

    // A host's odd late report: 3 in 1000 reports late by 0.4 periods.
    lattice("1000 Hz, 0.3 % reports late by 0.4 P", {1000, 10, 0, 0.003}, 6000, SlotUse(0.5));
    lattice("8000 Hz, 0.3 % reports late by 0.4 P", {125, 10, 0, 0.003}, 6000, SlotUse(0.5));
    // A long recording on a frame clock 300 ppm off the stamps' clock.
    lattice("1000 Hz, frame clock 300 ppm fast", {1000, 20, 300}, 60'000, SlotUse(0.5));
    lattice("8000 Hz, frame clock 300 ppm slow", {125, 20, -300}, 60'000, SlotUse(0.3));

    // Every interval on the 1 ms lattice but none shorter than 5 ms: 1000 Hz
    // cannot be told from a wireless link's 5–12 ms.
    QTest::newRow("1000 Hz, no interval under 5 polls")
        << MakePolled(0, {1000, 10}, 3000, SlotWeights({0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}),
                      ++seed)
        << Truth{{0, 3000, 0}};

    // No lattice.
    none("Bluetooth-like, 7.5–15 ms",
         MakeUnpolled(
             0, 3000,
             [](std::mt19937& r) { return std::uniform_real_distribution<double>(7500, 15000)(r); },
             ++seed));
    none("Bluetooth-like, 11.25 ms ± 0.5 ms",
         MakeUnpolled(
             0, 3000,
             [](std::mt19937& r) { return std::normal_distribution<double>(11250, 500)(r); },
             ++seed));
    none("PS/2-like, 100–200 Hz",
         MakeUnpolled(
             0, 3000,
             [](std::mt19937& r) { return std::uniform_real_distribution<double>(5000, 10000)(r); },
             ++seed));
    none("random, 0.2–3 ms",
         MakeUnpolled(
             0, 3000,
             [](std::mt19937& r) { return std::uniform_real_distribution<double>(200, 3000)(r); },
             ++seed));

    // The rate switched while recording: the later lattice starts at the
    // earlier one's last poll.
    const auto switched = [&](std::uint32_t from, double fromUse, int fromIntervals,
                              std::uint32_t to, double toUse, int toIntervals) {
        const Lattice first = MakePolled(0, {from, 20}, fromIntervals, SlotUse(fromUse), ++seed);
        const Lattice second =
            MakePolled(first.lastPollUs, {to, 20}, toIntervals, SlotUse(toUse), ++seed);
        const std::string name =
            std::to_string(1'000'000 / from) + " → " + std::to_string(1'000'000 / to) + " Hz";
        QTest::newRow(name.c_str())
            << motion_stream::Joined(first, second) << Truth{Made(from, first), Made(to, second)};
    };
    switched(1000, 0.9, 2000, 125, 0.7, 6000);
    switched(125, 0.7, 6000, 1000, 0.9, 2000);
    switched(1000, 0.9, 2000, 8000, 0.7, 6000);
    switched(8000, 0.7, 6000, 1000, 0.9, 2000);
    switched(8000, 0.9, 800, 250, 0.6, 3000);
    switched(500, 0.8, 3000, 250, 0.8, 1500);
    switched(1000, 0.5, 3000, 500, 0.9, 3000);
    switched(2000, 0.6, 4000, 4000, 0.5, 3000);
}

void TestGridKnownAnswers::findsWhatTheStreamWasMadeWith() {
    QFETCH(Lattice, stream);
    QFETCH(Truth, truth);

    PollingGrid grid;
    for (std::size_t i = 0; i < stream.intervalsUs.size(); ++i)
        grid.add(stream.timesUs[i + 1], stream.intervalsUs[i]);
    const GridResult r = grid.result();
    const std::string found = Describe(r);
    const char* const what = found.c_str();

    // The rate of the run is that of the stretch with the most reports.
    const Stretch& dominant =
        *std::max_element(truth.begin(), truth.end(), [](const Stretch& a, const Stretch& b) {
            return a.intervals < b.intervals;
        });
    QVERIFY2(r.periodUs == dominant.periodUs, what);
    QVERIFY2(std::abs(r.slotUse - dominant.slotUse()) <= SlotUseTolerance, what);

    if (truth.size() == 1 && truth[0].periodUs == 0) {
        for (const auto& segment : r.segments)
            QVERIFY2(segment.periodUs == 0, what);
        return;
    }
    QVERIFY2(r.segments.size() == truth.size(), what);
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const auto& segment = r.segments[i];
        QVERIFY2(segment.periodUs == truth[i].periodUs, what);
        const double use = double(segment.intervals) / double(segment.polls);
        QVERIFY2(std::abs(use - truth[i].slotUse()) <= SlotUseTolerance, what);
    }
    if (truth.size() == 2) {
        const auto found = std::int64_t(r.segments[0].intervals);
        const auto made = std::int64_t(truth[0].intervals);
        QVERIFY2(std::abs(found - made) <= BoundaryReports, what);
    }
}

QTEST_APPLESS_MAIN(TestGridKnownAnswers)
#include "test_grid_known_answers.moc"
