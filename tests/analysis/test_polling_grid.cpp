#include "analysis/polling_grid.h"
#include "motion_stream.h"

#include <QtTest>

#include <cmath>

using analysis::GridResult;
using analysis::PollingGrid;
using motion_stream::Lattice;
using motion_stream::MakeLattice;

Q_DECLARE_METATYPE(std::vector<std::uint32_t>)

namespace {

void Feed(PollingGrid& grid, const Lattice& lattice) {
    for (std::size_t i = 0; i < lattice.intervalsUs.size(); ++i)
        grid.add(lattice.timesUs[i + 1], lattice.intervalsUs[i]);
}

} // namespace

class TestPollingGrid : public QObject {
    Q_OBJECT

private slots:
    void findsThePeriodOfALattice_data();
    void findsThePeriodOfALattice();
    void findsNoPeriodWhereNoneFits_data();
    void findsNoPeriodWhereNoneFits();
    void tellsTwoRatesApartAndReportsTheDominantOne();
    void judgesOnceEnoughIntervalsAreJudged();
    void aPauseRestartsThePhase();
    void aSteadyMouseShowsOneSegmentWhileRecording();
};

void TestPollingGrid::findsThePeriodOfALattice_data() {
    QTest::addColumn<uint>("periodUs");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<int>("maxSlots");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<bool>("onTimes");

    QTest::newRow("125 Hz, every slot") << 8000u << 300 << 1 << 0.0 << false;
    QTest::newRow("500 Hz, every slot") << 2000u << 300 << 1 << 0.0 << false;
    QTest::newRow("1000 Hz, every slot") << 1000u << 300 << 1 << 0.0 << false;
    QTest::newRow("8000 Hz, every slot") << 125u << 300 << 1 << 0.0 << false;
    QTest::newRow("125 Hz, slots skipped") << 8000u << 300 << 4 << 0.0 << false;
    QTest::newRow("1000 Hz, slots skipped") << 1000u << 1000 << 6 << 0.0 << false;
    QTest::newRow("8000 Hz, slots skipped") << 125u << 1000 << 8 << 0.0 << false;
    QTest::newRow("125 Hz, jitter 5 %") << 8000u << 300 << 3 << 0.05 << false;
    QTest::newRow("1000 Hz, jitter 5 %") << 1000u << 1000 << 3 << 0.05 << false;
    QTest::newRow("2000 Hz, jitter 5 %") << 500u << 1000 << 5 << 0.05 << false;
    QTest::newRow("8000 Hz, jitter 5 %") << 125u << 1000 << 3 << 0.05 << false;
    // The host's scheduling: 20 µs either way is 16 % of an 8000 Hz period.
    QTest::newRow("8000 Hz, scheduling jitter 16 %") << 125u << 2000 << 4 << 0.16 << false;
    QTest::newRow("1000 Hz, scheduling jitter 8 %") << 1000u << 2000 << 4 << 0.08 << false;
    QTest::newRow("1000 Hz, report times off by 5 %") << 1000u << 2000 << 4 << 0.05 << true;
    QTest::newRow("8000 Hz, report times off by 12 µs") << 125u << 2000 << 4 << 0.1 << true;
    QTest::newRow("just enough intervals")
        << 1000u << int(PollingGrid::MinIntervals + PollingGrid::Warmup - 1) << 2 << 0.02 << false;
}

void TestPollingGrid::findsThePeriodOfALattice() {
    QFETCH(uint, periodUs);
    QFETCH(int, intervals);
    QFETCH(int, maxSlots);
    QFETCH(double, jitter);
    QFETCH(bool, onTimes);

    const Lattice lattice =
        MakeLattice(1'000'000, periodUs, intervals, maxSlots, jitter, periodUs,
                    onTimes ? motion_stream::Jitter::OnTimes : motion_stream::Jitter::OnIntervals);
    PollingGrid grid;
    Feed(grid, lattice);
    const GridResult result = grid.result();
    QCOMPARE(result.periodUs, periodUs);
    QCOMPARE(result.rateHz(), 1e6 / periodUs);
    // The jitter never moves an interval to another slot count, so the slots
    // are those the stream was made with.
    QCOMPARE(result.slotUse, double(intervals) / double(lattice.polls));
    QCOMPARE(result.segments.size(), std::size_t{1});
    QCOMPARE(result.segments[0].intervals, std::uint64_t(intervals));
    QCOMPARE(result.segments[0].startUs, lattice.timesUs[1]);
    QCOMPARE(result.segments[0].endUs, lattice.timesUs.back());
}

void TestPollingGrid::findsNoPeriodWhereNoneFits_data() {
    QTest::addColumn<std::vector<std::uint32_t>>("intervalsUs");

    QTest::newRow("none") << std::vector<std::uint32_t>{};
    QTest::newRow("a single interval") << std::vector<std::uint32_t>{1000};
    QTest::newRow("too few intervals")
        << std::vector<std::uint32_t>(PollingGrid::MinIntervals + PollingGrid::Warmup - 2, 1000);
    {
        std::mt19937 random(5);
        std::uniform_int_distribution<std::uint32_t> any(900, 20'000);
        std::vector<std::uint32_t> scattered(2000);
        for (std::uint32_t& x : scattered)
            x = any(random);
        QTest::newRow("scattered intervals") << scattered;
    }
    {
        // A wireless link's 7.5 ms: a multiple of 500 µs, but never a short one.
        std::mt19937 random(6);
        std::uniform_int_distribution<int> shift(-40, 40);
        std::vector<std::uint32_t> wireless(1000);
        for (std::uint32_t& x : wireless)
            x = std::uint32_t(7500 + shift(random));
        QTest::newRow("a steady rate off every lattice") << wireless;
    }
    {
        // 1000 Hz with a jitter of a third of its period.
        const Lattice loose = MakeLattice(0, 1000, 2000, 3, 0.35, 9);
        QTest::newRow("jitter beyond any tolerance") << loose.intervalsUs;
    }
}

void TestPollingGrid::findsNoPeriodWhereNoneFits() {
    QFETCH(std::vector<std::uint32_t>, intervalsUs);
    PollingGrid grid;
    std::int64_t t = 0;
    for (std::uint32_t x : intervalsUs)
        grid.add(t += x, x);
    const GridResult result = grid.result();
    QVERIFY(!result.found());
    QCOMPARE(result.periodUs, 0u);
    QCOMPARE(result.slotUse, 0.0);
    QCOMPARE(result.rateHz(), 0.0);
    for (const auto& segment : result.segments)
        QCOMPARE(segment.periodUs, 0u);
}

void TestPollingGrid::tellsTwoRatesApartAndReportsTheDominantOne() {
    // 1000 Hz for 2000 intervals, then switched to 500 Hz for 3000.
    const Lattice fast = MakeLattice(0, 1000, 2000, 2, 0.04, 21);
    const Lattice slow = MakeLattice(fast.timesUs.back(), 2000, 3000, 2, 0.04, 22);
    PollingGrid grid;
    Feed(grid, fast);
    Feed(grid, slow);
    const GridResult result = grid.result();

    QCOMPARE(result.periodUs, 2000u);
    QCOMPARE(result.segments.size(), std::size_t{2});
    const auto& [first, second] = std::tie(result.segments[0], result.segments[1]);
    QCOMPARE(first.periodUs, 1000u);
    QCOMPARE(second.periodUs, 2000u);
    QCOMPARE(first.intervals + second.intervals, std::uint64_t{5000});
    // The boundary lies where the last interval the slower lattice cannot
    // explain ends: within a few reports of the switch.
    QVERIFY(std::abs(std::int64_t(first.intervals) - 2000) <= 4);
    QVERIFY(second.startUs > first.endUs);
    QCOMPARE(result.slotUse, double(second.intervals) / double(second.polls));
    QVERIFY(std::abs(result.slotUse - 3000.0 / double(slow.polls)) < 0.005);
}

void TestPollingGrid::judgesOnceEnoughIntervalsAreJudged() {
    // The phase of the first few reports settles the lattice rather than
    // being judged against it.
    const int enough = int(PollingGrid::MinIntervals + PollingGrid::Warmup - 1);
    const Lattice lattice = MakeLattice(0, 250, enough, 2, 0.02, 4);
    PollingGrid grid;
    for (int i = 0; i + 1 < enough; ++i)
        grid.add(lattice.timesUs[std::size_t(i) + 1], lattice.intervalsUs[std::size_t(i)]);
    QVERIFY(!grid.result().found());
    grid.add(lattice.timesUs.back(), lattice.intervalsUs.back());
    const GridResult result = grid.result();
    QCOMPARE(result.segments.size(), std::size_t{1});
    QCOMPARE(result.segments[0].intervals, std::uint64_t(enough));
    QCOMPARE(result.periodUs, 250u);
}

void TestPollingGrid::aPauseRestartsThePhase() {
    // Strokes of an 8000 Hz mouse, each after a pause over which the frame
    // clock has drifted by some part of a period: only the intervals within
    // a stroke are fed, as IntervalStats does.
    std::mt19937 random(8);
    std::uniform_int_distribution<int> drift(20, 105);
    PollingGrid grid;
    std::uint64_t intervals = 0;
    std::uint64_t polls = 0;
    std::int64_t start = 0;
    for (int stroke = 0; stroke < 40; ++stroke) {
        const Lattice lattice = motion_stream::MakePolled(start, {125, 15}, 150,
                                                          motion_stream::SlotUse(0.5), 30 + stroke);
        Feed(grid, lattice);
        intervals += lattice.intervalsUs.size();
        polls += lattice.polls;
        start = lattice.lastPollUs + 2'000'000 + drift(random);
    }
    const GridResult result = grid.result();
    QCOMPARE(result.periodUs, 125u);
    QCOMPARE(result.segments.size(), std::size_t{1});
    QCOMPARE(result.slotUse, double(intervals) / double(polls));
}

void TestPollingGrid::aSteadyMouseShowsOneSegmentWhileRecording() {
    // A 1000 Hz mouse that answers mostly every second poll, its result
    // asked for as the window does while recording: the odd single and
    // triple polls rule 2 ms out at every moment, not in most blocks.
    const Lattice lattice = motion_stream::MakePolled(
        0, {1000, 20}, 20'000, motion_stream::SlotWeights({10, 70, 5, 8, 3, 2, 1, 1}), 12);
    PollingGrid grid;
    for (std::size_t i = 0; i < lattice.intervalsUs.size(); ++i) {
        grid.add(lattice.timesUs[i + 1], lattice.intervalsUs[i]);
        if (i % 50 != 49)
            continue;
        const GridResult result = grid.result();
        QCOMPARE(result.segments.size(), std::size_t{1});
        QCOMPARE(result.periodUs, 1000u);
    }
    QCOMPARE(grid.result().slotUse, 20'000.0 / double(lattice.polls));
}

QTEST_APPLESS_MAIN(TestPollingGrid)
#include "test_polling_grid.moc"
