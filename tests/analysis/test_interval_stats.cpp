/*
 * Tests IntervalStats, which turns a stream of capture reports into an IntervalSummary: report and
 * motion counts, intervals between consecutive motion reports, motion time, rate, summed deltas,
 * losses and the polling grid. Streams are built by Steady and Joined here and by the
 * motion_stream helpers. Most checks run on both summary() and exactSummary(), the exact one being
 * held to no tolerance only when intervals were kept. Percentile recomputes nearest-rank values as
 * a reference for the exact summary.
 */
#include "analysis/interval_stats.h"
#include "motion_stream.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using analysis::IntervalStats;
using analysis::IntervalSummary;
using capture::Report;
using motion_stream::Lose;
using motion_stream::Motion;
using motion_stream::Still;

// Lets a vector of reports serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<Report>)

namespace {

// Gives count motion reports periodUs apart from startUs, each moving dx, dy; Steady(10000, 1000,
// 1001, 2, -1) spans 10000 to 1010000 and sums to 2002, -1001.
std::vector<Report> Steady(std::int64_t startUs, std::int64_t periodUs, int count, int dx = 1,
                           int dy = 0) {
    std::vector<Report> reports;
    for (int i = 0; i < count; ++i)
        reports.push_back(Motion(startUs + i * periodUs, dx, dy));
    return reports;
}

// Takes the first stream by value and appends the second to it.
std::vector<Report> Joined(std::vector<Report> a, const std::vector<Report>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Nearest rank, counted the long way.
double Percentile(std::vector<std::uint32_t> values, double p) {
    std::sort(values.begin(), values.end());
    // The small subtraction keeps a product that should be whole from rounding up a rank; the rank
    // for p = 50 of 4000 values must stay 2000.
    const auto rank = std::size_t(std::ceil(p / 100 * double(values.size()) - 1e-9));
    // Rank 0, as for p = 0, is raised to 1, giving the smallest value.
    return values[std::max<std::size_t>(rank, 1) - 1];
}

} // namespace

class TestIntervalStats : public QObject {
    Q_OBJECT

private slots:
    void summarisesCraftedStreams_data();
    void summarisesCraftedStreams();
    void lossesLeaveNoStall_data();
    void lossesLeaveNoStall();
    void percentilesFromTheHistogramStayWithinTheirBound();
    void exactPercentilesAndSpreadMatchAReference();
    void withoutKeptIntervalsTheSummaryComesFromTheHistogram();
    void findsTheGridOfMotionBetweenPauses();
    void clearStartsAfresh();
};

void TestIntervalStats::summarisesCraftedStreams_data() {
    QTest::addColumn<std::vector<Report>>("reports");
    QTest::addColumn<qulonglong>("motionReports");
    QTest::addColumn<qulonglong>("intervals");
    QTest::addColumn<qlonglong>("motionUs");
    QTest::addColumn<double>("rateHz");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("maxUs");
    QTest::addColumn<qlonglong>("countsX");
    QTest::addColumn<qlonglong>("countsY");
    QTest::addColumn<qulonglong>("lost");

    QTest::newRow("none") << std::vector<Report>{} << 0ull << 0ull << 0ll << 0.0 << 0.0 << 0.0
                          << 0ll << 0ll << 0ull;
    // One report gives no interval, but its motion is still summed.
    QTest::newRow("a single report") << std::vector<Report>{Motion(5000, 3, -4)} << 1ull << 0ull
                                     << 0ll << 0.0 << 0.0 << 0.0 << 3ll << -4ll << 0ull;
    // 1001 reports 1 ms apart: 1000 intervals, 1000000 µs of motion, 1000 Hz.
    QTest::newRow("1000 Hz for a second")
        << Steady(10'000, 1000, 1001, 2, -1) << 1001ull << 1000ull << 1'000'000ll << 1000.0
        << 1000.0 << 1000.0 << 2002ll << -1001ll << 0ull;
    // Two bursts of 101 reports two seconds apart: the pause is no interval.
    QTest::newRow("a pause is left out")
        << Joined(Steady(0, 1000, 101), Steady(2'100'000, 1000, 101)) << 202ull << 200ull
        << 200'000ll << 1000.0 << 1000.0 << 1000.0 << 202ll << 0ll << 0ull;
    // The gap runs from 2000 to 1002000, exactly 1 s, and is kept: 5 intervals over 2000 + 1000000
    // + 2000 µs, so the rate is 5e6 / 1004000, about 4.98 Hz.
    QTest::newRow("a gap of exactly a second still counts")
        << Joined(Steady(0, 1000, 3), Steady(1'002'000, 1000, 3)) << 6ull << 5ull << 1'004'000ll
        << 5e6 / 1'004'000 << 1000.0 << 1'000'000.0 << 6ll << 0ll << 0ull;
    // Button reports between motion reports end no interval.
    QTest::newRow("reports without motion")
        << std::vector<Report>{Motion(0),   Still(300),  Motion(2000),
                               Still(2100), Still(2200), Motion(4000)}
        << 3ull << 2ull << 4000ll << 500.0 << 2000.0 << 2000.0 << 3ll << 0ll << 0ull;
    // 10000 to 11000 gives 1000; 11000 to 4000 goes back and gives none; 4000 to 6000 gives 2000,
    // so 3000 µs of motion and 2 intervals.
    QTest::newRow("time going back starts afresh")
        << std::vector<Report>{Motion(10'000), Motion(11'000), Motion(4000), Motion(6000)} << 4ull
        << 2ull << 3000ll << 2e6 / 3000 << 1000.0 << 2000.0 << 4ll << 0ll << 0ull;
}

void TestIntervalStats::summarisesCraftedStreams() {
    QFETCH(std::vector<Report>, reports);
    QFETCH(qulonglong, motionReports);
    QFETCH(qulonglong, intervals);
    QFETCH(qlonglong, motionUs);
    QFETCH(double, rateHz);
    QFETCH(double, median);
    QFETCH(double, maxUs);
    QFETCH(qlonglong, countsX);
    QFETCH(qlonglong, countsY);
    QFETCH(qulonglong, lost);

    IntervalStats stats;
    stats.add(reports);
    // Both summaries must agree on every figure except the median's tolerance.
    for (const IntervalSummary& s : {stats.summary(), stats.exactSummary()}) {
        QCOMPARE(s.reports, qulonglong(reports.size()));
        QCOMPARE(s.motionReports, motionReports);
        QCOMPARE(s.intervalUs.count, intervals);
        QCOMPARE(s.motionUs, motionUs);
        QVERIFY2(std::abs(s.rateHz - rateHz) < 1e-9 * std::max(1.0, rateHz),
                 qPrintable(QString::number(s.rateHz)));
        // The histogram's estimate lies within 1/256 of the value.
        const double allowed = s.intervalUs.exact ? 0 : median / 256;
        QVERIFY2(std::abs(s.intervalUs.median - median) <= allowed,
                 qPrintable(QString::number(s.intervalUs.median)));
        // The maximum is compared with no tolerance in both summaries.
        QCOMPARE(s.intervalUs.max, maxUs);
        QCOMPARE(s.countsX, countsX);
        QCOMPARE(s.countsY, countsY);
        QCOMPARE(s.lost, lost);
        // First and last are stamps in arrival order, 0 when empty; in the row where time goes
        // back, lastUs is 6000 though 11000 came earlier.
        QCOMPARE(s.firstUs, reports.empty() ? 0 : reports.front().timeUs);
        QCOMPARE(s.lastUs, reports.empty() ? 0 : reports.back().timeUs);
    }
}

void TestIntervalStats::lossesLeaveNoStall_data() {
    QTest::addColumn<std::vector<Report>>("reports");
    QTest::addColumn<qulonglong>("intervals");
    QTest::addColumn<qulonglong>("lost");
    QTest::addColumn<qlonglong>("lostSpanUs");

    // 1000 Hz for a second. Losing 21 reports from number 300 on takes the
    // 22 intervals around them and leaves a blind stretch of 22 ms, from
    // report 299 to report 321.
    const std::vector<Report> steady = Steady(0, 1000, 1001);
    QTest::newRow("one loss") << Lose(steady, 300, 21) << 978ull << 1ull << 22'000ll;
    // Losing 5 from report 600 takes 6 more intervals and 6 ms more: 978 - 6 = 972 and 22000 +
    // 6000 = 28000.
    QTest::newRow("two losses") << Lose(Lose(steady, 600, 5), 300, 21) << 972ull << 2ull
                                << 28'000ll;
    // The last argument puts two losses into the one discard: lost counts 2 while intervals and
    // span stay those of one loss.
    QTest::newRow("two SYN_DROPPED in one discard")
        << Lose(steady, 300, 21, 2) << 978ull << 2ull << 22'000ll;
    {
        // The loss comes with a report without motion: the next motion
        // report starts afresh all the same.
        std::vector<Report> buttonAfterLoss = steady;
        // Reports 490 to 499 are lost and report 500 becomes a button report; the span ends at it,
        // 500000 - 489000 = 11000, but intervals resume only at motion report 501, so 12 are taken
        // and 988 remain.
        buttonAfterLoss[500] = Still(500'000);
        buttonAfterLoss = Lose(buttonAfterLoss, 490, 10);
        QTest::newRow("a button report after the loss")
            << buttonAfterLoss << 988ull << 1ull << 11'000ll;
    }
    {
        // The stream stopped inside a discard 5 ms after the last report.
        std::vector<Report> endsInLoss = steady;
        // A flagged report 5 ms after the last one ends the stream inside a loss; its span is
        // 1005000 - 1000000 = 5000 and it adds no interval.
        endsInLoss.push_back({.timeUs = 1'005'000,
                              .flags = capture::flag::AfterLoss | capture::flag::Unterminated,
                              .losses = 1});
        QTest::newRow("ends in a loss") << endsInLoss << 1000ull << 1ull << 5000ll;
    }
}

// A mouse that reported at every poll still did, whatever the kernel lost:
// the figures of the reports that came are those of a lossless stream.
void TestIntervalStats::lossesLeaveNoStall() {
    QFETCH(std::vector<Report>, reports);
    QFETCH(qulonglong, intervals);
    QFETCH(qulonglong, lost);
    QFETCH(qlonglong, lostSpanUs);

    IntervalStats stats;
    stats.add(reports);
    const IntervalSummary s = stats.exactSummary();
    QCOMPARE(s.intervalUs.count, intervals);
    QCOMPARE(s.intervalUs.max, 1000.0);
    QCOMPARE(s.intervalUs.stddev, 0.0);
    // Motion time is the kept intervals times the period, so blind stretches are not counted in
    // it.
    QCOMPARE(s.motionUs, qlonglong(intervals) * 1000);
    QCOMPARE(s.rateHz, 1000.0);
    QCOMPARE(s.grid.periodUs, 1000u);
    // Lost stretches count neither as empty slots of the grid nor as stalls.
    QCOMPARE(s.grid.slotUse, 1.0);
    QCOMPARE(s.lost, lost);
    QCOMPARE(s.lostSpanUs, lostSpanUs);
}

void TestIntervalStats::percentilesFromTheHistogramStayWithinTheirBound() {
    // Intervals over five decades, so that every octave of the histogram is
    // used.
    std::mt19937 random(7);
    std::lognormal_distribution<double> interval(std::log(3000.0), 1.6);
    IntervalStats stats;
    std::int64_t t = 0;
    for (int i = 0; i < 50'000; ++i) {
        stats.add(Motion(t));
        // Each step is clamped to 0 … 1 s, so no gap exceeds the second that still counts as an
        // interval; a step of 0 gives two reports on one stamp.
        t += std::clamp<std::int64_t>(std::llround(interval(random)), 0, 1'000'000);
    }
    const IntervalSummary approximate = stats.summary();
    const IntervalSummary exact = stats.exactSummary();
    QVERIFY(!approximate.intervalUs.exact);
    QVERIFY(exact.intervalUs.exact);
    const std::pair<double, double> pairs[] = {
        {approximate.intervalUs.median, exact.intervalUs.median},
        {approximate.intervalUs.p1, exact.intervalUs.p1},
        {approximate.intervalUs.p99, exact.intervalUs.p99}};
    for (const auto& [estimate, value] : pairs)
        QVERIFY2(std::abs(estimate - value) <= value / 256 + 0.5,
                 qPrintable(QStringLiteral("%1 against %2").arg(estimate).arg(value)));
}

void TestIntervalStats::exactPercentilesAndSpreadMatchAReference() {
    const motion_stream::Lattice lattice = motion_stream::MakeLattice(123, 1000, 4001, 3, 0.05, 3);
    // Passing true keeps the intervals themselves, so exactSummary() can compute exact percentiles
    // from them.
    IntervalStats stats(true);
    for (std::int64_t t : lattice.timesUs)
        stats.add(Motion(t));
    const IntervalSummary s = stats.exactSummary();
    const std::vector<std::uint32_t>& v = lattice.intervalsUs;
    const double n = double(v.size());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    // Squared deviations divided by n, not n - 1: the spread compared is that of the whole
    // population.
    double squares = 0;
    for (std::uint32_t x : v)
        squares += (x - mean) * (x - mean);
    QCOMPARE(s.intervalUs.count, qulonglong(v.size()));
    QVERIFY(std::abs(s.intervalUs.mean - mean) < 1e-9 * mean);
    QVERIFY(std::abs(s.intervalUs.stddev - std::sqrt(squares / n)) < 1e-6 * mean);
    QCOMPARE(s.intervalUs.min, double(*std::min_element(v.begin(), v.end())));
    QCOMPARE(s.intervalUs.max, double(*std::max_element(v.begin(), v.end())));
    QCOMPARE(s.intervalUs.median, Percentile(v, 50));
    QCOMPARE(s.intervalUs.p1, Percentile(v, 1));
    QCOMPARE(s.intervalUs.p99, Percentile(v, 99));
}

void TestIntervalStats::withoutKeptIntervalsTheSummaryComesFromTheHistogram() {
    // With false no interval is kept, and exactSummary() falls back to the histogram's estimate,
    // so exact is false.
    IntervalStats stats(false);
    for (std::int64_t t = 0; t <= 1'000'000; t += 700)
        stats.add(Motion(t));
    QCOMPARE(stats.intervals().valuesKept(), std::size_t(0));
    const IntervalSummary s = stats.exactSummary();
    QVERIFY(!s.intervalUs.exact);
    QVERIFY(std::abs(s.intervalUs.median - 700) <= 700.0 / 256);
}

void TestIntervalStats::findsTheGridOfMotionBetweenPauses() {
    // Two stretches of a 500 Hz mouse with slots skipped, three seconds apart:
    // the pause neither breaks the lattice nor counts as slots.
    const auto first = motion_stream::MakeLattice(0, 2000, 300, 3, 0.03, 11);
    const auto second =
        motion_stream::MakeLattice(first.timesUs.back() + 3'000'000, 2000, 300, 3, 0.03, 12);
    IntervalStats stats;
    for (const auto* lattice : {&first, &second})
        for (std::int64_t t : lattice->timesUs)
            stats.add(Motion(t));
    const IntervalSummary s = stats.summary();
    QCOMPARE(s.grid.periodUs, 2000u);
    QCOMPARE(s.intervalUs.count, 600ull);
    const double polls = double(first.polls + second.polls);
    // Slot use is intervals over polls; the three-second pause adds no polls.
    QCOMPARE(s.grid.slotUse, 600 / polls);
}

void TestIntervalStats::clearStartsAfresh() {
    IntervalStats stats;
    // After clear() nothing of this lossy stream remains: counts, losses, spans and the first
    // stamp all come from the three later reports alone.
    stats.add(Lose(Steady(0, 1000, 50, 5, 5), 10, 3));
    stats.clear();
    stats.add(Steady(7'000'000, 250, 3));
    const IntervalSummary s = stats.exactSummary();
    QCOMPARE(s.reports, 3ull);
    QCOMPARE(s.intervalUs.count, 2ull);
    QCOMPARE(s.intervalUs.max, 250.0);
    QCOMPARE(s.countsX, 3ll);
    QCOMPARE(s.firstUs, 7'000'000ll);
    QCOMPARE(s.lost, 0ull);
    QCOMPARE(s.lostSpanUs, 0ll);
}

QTEST_APPLESS_MAIN(TestIntervalStats)
#include "test_interval_stats.moc"
