/*
 * Checks the plot-side data path against slow references. ReduceToColumns and
 * MinMaxColumn::extremes are compared with a per-point brute-force reduction and with direct scans
 * over seeded random series, and PathThrough is checked on hand-built pixel columns. PlotSeries is
 * fed motion reports to check its derived columns, how it skips or restarts around odd and lost
 * reports, and how it drops whole chunks past its capacity. Fixed seeds make each data row repeat
 * exactly.
 */
#include "analysis/plot_reduction.h"
#include "analysis/plot_series.h"
#include "motion_stream.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using analysis::MinMaxColumn;
using analysis::PixelColumn;
using analysis::PlotSeries;
using analysis::Reduction;
using analysis::SeriesKind;
using motion_stream::Motion;

// Registered so a vector of reports can be a QTest data column in
// seriesStartAfreshAfterALoss_data.
Q_DECLARE_METATYPE(std::vector<capture::Report>)

namespace {

using analysis::PlotChunkSize;
using analysis::PlotPoint;
using analysis::TimeColumn;

// RandomSeries appends to both columns once per point, so index i of times and index i of values
// always belong to the same point.
struct Series {
    TimeColumn times;
    MinMaxColumn values;
};

// Times with ties and gaps, values with spikes. With `uneven`, bursts of
// equal times and pauses of up to a minute come now and then, so that a
// column's end lies far from where evenly spread times would put it.
Series RandomSeries(std::size_t n, std::uint32_t seed, bool uneven = false) {
    // Steps of 0 to 300 µs give ties whenever a step is 0, and times never decrease, which
    // BruteForce relies on for before and after.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(0, 300);
    std::uniform_int_distribution<int> kind(0, 999);
    std::uniform_int_distribution<std::int64_t> pause(1'000, 60'000'000);
    std::normal_distribution<float> value(0, 100);
    Series s;
    // Starting below zero puts negative times into the series, so column arithmetic is exercised
    // on both sides of zero.
    std::int64_t t = -5000;
    int burst = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Without uneven, k is 999 and neither branch fires; with it, 2 draws in 1000 add a pause
        // and 2 more start a burst.
        const int k = uneven ? kind(random) : 999;
        if (k < 2)
            t += pause(random);
        else if (k < 4)
            burst = 2000;
        // During a burst time stands still for 2000 points, all with the same time; a pause drawn
        // inside a burst still moves t.
        if (burst > 0)
            --burst;
        else
            t += step(random);
        s.times.append(t);
        s.values.append(value(random));
    }
    return s;
}

// Every point read one by one.
std::vector<PlotPoint> Points(const TimeColumn& times, const MinMaxColumn& values) {
    std::vector<PlotPoint> points;
    for (std::size_t i = 0; i < times.size(); ++i)
        points.push_back({times[i], values[i]});
    return points;
}

// Every point looked at: the column of a time is the last one whose start
// is at or before it.
Reduction BruteForce(const std::vector<PlotPoint>& points, std::int64_t from, std::int64_t to,
                     int columns) {
    Reduction r;
    // Sized up front; a column no point reaches keeps count 0 and its other fields are never
    // compared.
    r.columns.resize(std::size_t(columns));
    for (const auto& [t, v] : points) {
        // Points come in time order, so overwriting on each earlier point leaves the last one
        // before from, while after keeps only the first point at or past to.
        if (t < from) {
            r.hasBefore = true;
            r.before = {t, v};
            continue;
        }
        if (t >= to) {
            if (!r.hasAfter) {
                r.hasAfter = true;
                r.after = {t, v};
            }
            continue;
        }
        // Column c covers [start(c), start(c+1)). With from 0, to 10 and 3 columns the starts are
        // 0, 3 and 6, so t 5 lands in column 1 and t 9 in column 2.
        const auto start = [&](std::int64_t c) { return from + (to - from) * c / columns; };
        // The proportional guess can miss by one, since the two integer divisions round
        // differently; the loops move c until start(c) <= t < start(c+1).
        std::int64_t c = std::min<std::int64_t>(columns - 1, (t - from) * columns / (to - from));
        while (start(c) > t)
            --c;
        while (c + 1 < columns && start(c + 1) <= t)
            ++c;
        PixelColumn& column = r.columns[std::size_t(c)];
        // Infinite starting extremes mean a column holding only NaN keeps min +infinity and max
        // -infinity.
        if (column.count == 0) {
            column.min = std::numeric_limits<float>::infinity();
            column.max = -column.min;
            column.first = v;
        }
        // A NaN (the interval of a series' first point) has no extremes.
        if (!std::isnan(v)) {
            column.min = std::min(column.min, v);
            column.max = std::max(column.max, v);
        }
        // last and count move on for NaN points too, so count covers every point in the column.
        column.last = v;
        ++column.count;
    }
    return r;
}

// A failing QCOMPARE returns only from this helper, so each caller checks QTest::currentTestFailed
// afterwards. Fields of empty columns and of absent before or after points are not compared.
void CompareReductions(const Reduction& got, const Reduction& want) {
    QCOMPARE(got.columns.size(), want.columns.size());
    for (std::size_t c = 0; c < got.columns.size(); ++c) {
        const PixelColumn& g = got.columns[c];
        const PixelColumn& w = want.columns[c];
        QCOMPARE(g.count, w.count);
        if (w.count == 0)
            continue;
        QCOMPARE(g.min, w.min);
        QCOMPARE(g.max, w.max);
        QCOMPARE(g.first, w.first);
        QCOMPARE(g.last, w.last);
    }
    QCOMPARE(got.hasBefore, want.hasBefore);
    QCOMPARE(got.hasAfter, want.hasAfter);
    if (want.hasBefore) {
        QCOMPARE(got.before.timeUs, want.before.timeUs);
        QCOMPARE(got.before.value, want.before.value);
    }
    if (want.hasAfter) {
        QCOMPARE(got.after.timeUs, want.after.timeUs);
        QCOMPARE(got.after.value, want.after.value);
    }
}

} // namespace

// Registered for the column data of pathThroughAColumn_data.
Q_DECLARE_METATYPE(PixelColumn)

class TestPlotReduction : public QObject {
    Q_OBJECT

private slots:
    void matchesEveryPointLookedAt_data();
    void matchesEveryPointLookedAt();
    void extremesOfAnyRunMatchEveryValueLookedAt();
    void passesOverNaN();
    void pathThroughAColumn_data();
    void pathThroughAColumn();
    void unusableRangesGiveNoColumns();
    void seriesOfMotionReports();
    void seriesLeaveOutReportsWithoutMotionOrOutOfOrder();
    void seriesStartAfreshAfterALoss_data();
    void seriesStartAfreshAfterALoss();
    void seriesPastCapacityDropOldestChunks_data();
    void seriesPastCapacityDropOldestChunks();
};

// Point counts sit around the small and large block sizes named in the rows, and column counts
// range from 1 to more than there are points.
void TestPlotReduction::matchesEveryPointLookedAt_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("uneven");

    QTest::newRow("empty series") << 0 << 10 << false;
    QTest::newRow("one point") << 1 << 10 << false;
    QTest::newRow("less than a small block") << 63 << 7 << false;
    QTest::newRow("one small block") << 64 << 1 << false;
    QTest::newRow("more columns than points") << 65 << 500 << false;
    QTest::newRow("across large blocks") << 20'000 << 13 << false;
    QTest::newRow("a plot's width") << 100'000 << 1000 << false;
    QTest::newRow("bursts and pauses, few columns") << 20'000 << 13 << true;
    QTest::newRow("bursts and pauses, a plot's width") << 100'000 << 1000 << true;
}

void TestPlotReduction::matchesEveryPointLookedAt() {
    QFETCH(int, points);
    QFETCH(int, columns);
    QFETCH(bool, uneven);
    // The seed comes from the row's figures, so each row gets its own series, the same on every
    // run.
    const Series s = RandomSeries(std::size_t(points), std::uint32_t(points + columns), uneven);
    const std::vector<PlotPoint> all = Points(s.times, s.values);
    std::mt19937 random(99);
    // An empty series still gets a usable range of 0 to 1000 to draw from and to.
    const std::int64_t first = all.empty() ? 0 : all.front().timeUs;
    const std::int64_t last = all.empty() ? 1000 : all.back().timeUs;
    // Drawing 500 µs beyond both ends gives ranges with and without points before, inside and
    // after them.
    std::uniform_int_distribution<std::int64_t> any(first - 500, last + 500);
    for (int round = 0; round < 40; ++round) {
        std::int64_t from = any(random);
        std::int64_t to = any(random);
        if (round == 0) {
            // to is exclusive, so last + 1 is the smallest range holding every point.
            from = first;
            to = last + 1;
        }
        // Makes the range non-empty: from 7, to 3 becomes from 3, to 8, and from == to becomes one
        // microsecond wide.
        if (from >= to)
            std::swap(from, to), ++to;
        const Reduction got = analysis::ReduceToColumns(s.times, s.values, from, to, columns);
        CompareReductions(got, BruteForce(all, from, to, columns));
        // Stops at the first failing round so one fault does not repeat forty times.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestPlotReduction::extremesOfAnyRunMatchEveryValueLookedAt() {
    // Runs that start and end inside small and large blocks, and cover
    // whole ones, of a column still filling its last blocks.
    const std::size_t n = 3 * MinMaxColumn::LargeBlock + 100;
    const Series s = RandomSeries(n, 1);
    std::mt19937 random(2);
    std::uniform_int_distribution<std::size_t> any(0, n - 1);
    for (int round = 0; round < 2000; ++round) {
        std::size_t begin = any(random);
        std::size_t end = any(random);
        if (begin > end)
            std::swap(begin, end);
        // Makes end exclusive and the run at least one value long: begin = end = 5 becomes [5, 6).
        ++end;
        float low = std::numeric_limits<float>::infinity();
        float high = -low;
        for (std::size_t i = begin; i < end; ++i) {
            low = std::min(low, s.values[i]);
            high = std::max(high, s.values[i]);
        }
        const MinMaxColumn::Extremes e = s.values.extremes(begin, end);
        QCOMPARE(e.min, low);
        QCOMPARE(e.max, high);
    }
}

void TestPlotReduction::passesOverNaN() {
    MinMaxColumn column;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // After the leading NaN the values run 1 to 69, then 0 to 69 over and over, so the extremes of
    // the whole column are 0 and 69.
    for (int i = 0; i < 200; ++i)
        column.append(i == 0 ? nan : float(i % 70));
    QCOMPARE(column.extremes(0, 200).min, 0.0f);
    QCOMPARE(column.extremes(0, 200).max, 69.0f);
    // A run holding only the NaN has no extremes and reports min as +infinity, as BruteForce does
    // for such a column.
    QCOMPARE(column.extremes(0, 1).min, std::numeric_limits<float>::infinity());
}

void TestPlotReduction::pathThroughAColumn_data() {
    QTest::addColumn<PixelColumn>("column");
    QTest::addColumn<float>("previous");
    QTest::addColumn<QList<float>>("path");

    // NaN as previous means no line comes into the column.
    const float none = std::numeric_limits<float>::quiet_NaN();
    //                                            min max first last count
    QTest::newRow("no points") << PixelColumn{0, 0, 0, 0, 0} << none << QList<float>{};
    QTest::newRow("one point") << PixelColumn{3, 3, 3, 3, 1} << 7.f << QList<float>{3};
    QTest::newRow("equal points") << PixelColumn{3, 3, 3, 3, 9} << none << QList<float>{3};
    QTest::newRow("two rising") << PixelColumn{1, 5, 1, 5, 2} << none << QList<float>{1, 5};
    QTest::newRow("two falling") << PixelColumn{1, 5, 5, 1, 2} << none << QList<float>{5, 1};
    QTest::newRow("two in time order, wherever the line comes from")
        << PixelColumn{1, 5, 1, 5, 2} << 9.f << QList<float>{1, 5};
    // With nothing coming in, the rows expect the path to start at the extreme nearer first: first
    // 2 is nearer min 1, so {1, 9}; first 8 gives {9, 1}; first 5, halfway, gives the minimum
    // first.
    QTest::newRow("from nowhere, starting near the minimum")
        << PixelColumn{1, 9, 2, 8, 50} << none << QList<float>{1, 9};
    QTest::newRow("from nowhere, starting near the maximum")
        << PixelColumn{1, 9, 8, 2, 50} << none << QList<float>{9, 1};
    QTest::newRow("from nowhere, starting midway")
        << PixelColumn{1, 9, 5, 5, 50} << none << QList<float>{1, 9};
    // With a previous value the nearer extreme to it comes first: 8.5 is nearer 9 than 1, so {9,
    // 1}, overriding first 2.
    QTest::newRow("coming from near the maximum")
        << PixelColumn{1, 9, 2, 8, 50} << 8.5f << QList<float>{9, 1};
    QTest::newRow("coming from below") << PixelColumn{1, 9, 8, 2, 50} << -3.f << QList<float>{1, 9};
    QTest::newRow("negative values")
        << PixelColumn{-9, -1, -2, -8, 4} << none << QList<float>{-1, -9};
}

void TestPlotReduction::pathThroughAColumn() {
    QFETCH(PixelColumn, column);
    QFETCH(float, previous);
    QFETCH(QList<float>, path);
    const analysis::ColumnPath got = analysis::PathThrough(column, previous);
    // The path is compared as a list built from values[0] up to count.
    QCOMPARE(QList<float>(got.values, got.values + got.count), path);
}

void TestPlotReduction::unusableRangesGiveNoColumns() {
    const Series s = RandomSeries(100, 3);
    // Equal bounds, reversed bounds and zero columns each yield no columns at all.
    QVERIFY(analysis::ReduceToColumns(s.times, s.values, 10, 10, 5).columns.empty());
    QVERIFY(analysis::ReduceToColumns(s.times, s.values, 10, 5, 5).columns.empty());
    QVERIFY(analysis::ReduceToColumns(s.times, s.values, 0, 1000, 0).columns.empty());
    // The widest range there is: nothing overflows, every point lands.
    const Reduction all =
        analysis::ReduceToColumns(s.times, s.values, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), 3);
    std::uint32_t total = 0;
    for (const PixelColumn& c : all.columns)
        total += c.count;
    QCOMPARE(total, 100u);
}

void TestPlotReduction::seriesOfMotionReports() {
    // 3 right and 4 down every millisecond: 5 counts a report, 1000 reports a
    // second, so 5000 counts a second once the windows have filled.
    PlotSeries series;
    // 300 reports 1 ms apart, from 1000 to 300000 µs.
    for (std::int64_t t = 1000; t <= 300'000; t += 1000)
        series.add(Motion(t, 3, 4));
    QCOMPARE(series.size(), std::size_t{300});
    QCOMPARE(series.firstUs(), 1000);
    QCOMPARE(series.lastUs(), 300'000);
    const auto& interval = series.column(SeriesKind::IntervalUs);
    // The first report has no predecessor, so its interval is NaN.
    QVERIFY(std::isnan(interval[0]));
    QCOMPARE(interval[1], 1000.0f);
    QCOMPARE(series.column(SeriesKind::CountsX)[7], 3.0f);
    QCOMPARE(series.column(SeriesKind::CountsY)[7], 4.0f);
    // The rate window holds the reports of the last 100 ms.
    QCOMPARE(series.column(SeriesKind::RateHz)[9], 10 * 1e6f / 100'000);
    QCOMPARE(series.column(SeriesKind::RateHz)[299], 1000.0f);
    QCOMPARE(series.column(SeriesKind::Velocity)[299], 5000.0f);
    // Velocity at index 0 is 5 counts over a 20 ms window, 250 counts a second, so the velocity
    // window spans 20 ms; at index 299 it holds 20 reports, 100 counts, giving 5000.
    QCOMPARE(series.column(SeriesKind::Velocity)[0], 5 * 1e6f / 20'000);

    // 100 ms in 10 columns is 10 ms each, so 10 reports per column, all at the full rate.
    const Reduction r = series.reduce(SeriesKind::RateHz, 200'000, 300'000, 10);
    for (const PixelColumn& c : r.columns) {
        QCOMPARE(c.count, 10u);
        QCOMPARE(c.min, 1000.0f);
        QCOMPARE(c.max, 1000.0f);
    }
    // At least an 8-byte time and five 4-byte values per point: 300 × 28 = 8400 bytes.
    QVERIFY(series.bytesHeld() >= 300 * (8 + 5 * 4));
    series.clear();
    QCOMPARE(series.size(), std::size_t{0});
}

void TestPlotReduction::seriesLeaveOutReportsWithoutMotionOrOutOfOrder() {
    PlotSeries series;
    // The Still report and the report at 2000, older than 3000, are left out, leaving 1000, 3000
    // and the tie at 3000: intervals 2000 then 0.
    series.add(Motion(1000));
    series.add(motion_stream::Still(1500));
    series.add(Motion(3000, -2, 0));
    series.add(Motion(2000));
    series.add(Motion(3000, 0, 5));
    QCOMPARE(series.size(), std::size_t{3});
    QCOMPARE(series.column(SeriesKind::IntervalUs)[1], 2000.0f);
    QCOMPARE(series.column(SeriesKind::IntervalUs)[2], 0.0f);
    // Over the velocity window: (1 - 2 + 0, 0 + 0 + 5) counts.
    QCOMPARE(series.column(SeriesKind::Velocity)[2], float(std::hypot(-1.0, 5.0) * 1e6 / 20'000));
}

void TestPlotReduction::seriesStartAfreshAfterALoss_data() {
    QTest::addColumn<std::vector<capture::Report>>("reports");
    QTest::addColumn<qlonglong>("lossEndUs"); // the report that carries the loss

    // 3 right and 4 down at 1000 Hz, with 21 reports from 150 ms on lost.
    std::vector<capture::Report> steady;
    for (std::int64_t t = 1000; t <= 300'000; t += 1000)
        steady.push_back(Motion(t, 3, 4));
    // Reports 149 to 169 (150000 to 170000 µs) are removed, so the one at 171000 is the first
    // after the loss.
    QTest::newRow("motion after the loss") << motion_stream::Lose(steady, 149, 21) << 171'000ll;
    std::vector<capture::Report> button = steady;
    // Index 170 is the report at 171000; replacing it with a Still makes a report without motion
    // carry the loss.
    button[170] = motion_stream::Still(171'000);
    QTest::newRow("a button report after the loss")
        << motion_stream::Lose(button, 149, 21) << 171'000ll;
}

// The mouse kept reporting through the loss: no point may show it slowing.
// Every point after the loss holds the steady figures once its window is
// clear of the lost stretch, and NaN (a gap) before.
void TestPlotReduction::seriesStartAfreshAfterALoss() {
    QFETCH(std::vector<capture::Report>, reports);
    QFETCH(qlonglong, lossEndUs);
    PlotSeries series;
    series.add(reports);
    const auto& interval = series.column(SeriesKind::IntervalUs);
    const auto& rate = series.column(SeriesKind::RateHz);
    const auto& velocity = series.column(SeriesKind::Velocity);
    bool first = true;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const std::int64_t t = series.timesUs()[i];
        // Points before the loss are not examined.
        if (t < lossEndUs)
            continue;
        // Only the first point at or after the loss shows a gap in its interval; every later one
        // shows 1000.
        QCOMPARE(std::isnan(interval[i]), first);
        if (!first)
            QCOMPARE(interval[i], 1000.0f);
        first = false;
        // Rate and velocity stay NaN until the loss lies wholly outside their window.
        if (t < lossEndUs + PlotSeries::RateWindowUs)
            QVERIFY(std::isnan(rate[i]));
        else
            QCOMPARE(rate[i], 1000.0f);
        if (t < lossEndUs + PlotSeries::VelocityWindowUs)
            QVERIFY(std::isnan(velocity[i]));
        else
            QCOMPARE(velocity[i], 5000.0f);
    }
    // Fails if no point after the loss was checked at all.
    QVERIFY(!first);
}

void TestPlotReduction::seriesPastCapacityDropOldestChunks_data() {
    QTest::addColumn<qulonglong>("capacity");
    QTest::addColumn<qulonglong>("reports");
    QTest::addColumn<int>("columns");

    const qulonglong chunk = PlotChunkSize;
    QTest::newRow("full, nothing dropped") << 2 * chunk << 2 * chunk << 50;
    QTest::newRow("one past full drops a chunk") << 2 * chunk << 2 * chunk + 1 << 50;
    QTest::newRow("capacity between whole chunks, several drops")
        << 2 * chunk + 1000 << 7 * chunk + 5 << 1000;
    // A capacity of 10 is raised to two chunks, as checked below.
    QTest::newRow("capacity below two chunks counts as two") << qulonglong{10} << 3 * chunk << 13;
}

void TestPlotReduction::seriesPastCapacityDropOldestChunks() {
    QFETCH(qulonglong, capacity);
    QFETCH(qulonglong, reports);
    QFETCH(int, columns);
    // Ties, gaps that empty the windows, and motion both ways.
    std::mt19937 random(std::uint32_t(capacity + reports));
    std::uniform_int_distribution<int> step(0, 300);
    std::uniform_int_distribution<int> gap(0, 999);
    std::uniform_int_distribution<int> counts(-20, 20);
    PlotSeries series(capacity);
    PlotSeries everything;
    std::int64_t t = 1000;
    for (qulonglong n = 0; n < reports; ++n) {
        // Roughly 1 step in 1000 jumps 250 ms; other steps may be 0 and give ties.
        t += gap(random) == 0 ? 250'000 : step(random);
        // OR with 1 makes x odd and so never 0: every report has motion and is kept by both
        // series, so their points line up.
        const capture::Report r = Motion(t, counts(random) | 1, counts(random));
        series.add(r);
        everything.add(r);
    }
    // Capacity is at least two chunks; drops come in whole chunks, so past the first drop at most
    // one chunk short of capacity is held.
    QCOMPARE(series.capacity(), std::max<std::size_t>(capacity, 2 * PlotChunkSize));
    QCOMPARE(series.size() + series.dropped(), everything.size());
    QCOMPARE(series.dropped() % PlotChunkSize, 0u);
    QVERIFY(series.size() <= series.capacity());
    if (series.dropped() > 0)
        QVERIFY(series.size() > series.capacity() - PlotChunkSize);

    // The points held are the newest ones, each with the values it had when
    // nothing was dropped: the windows still saw the points before it.
    const std::size_t offset = series.dropped();
    for (std::size_t i = 0; i < series.size(); ++i) {
        QCOMPARE(series.timesUs()[i], everything.timesUs()[i + offset]);
        for (std::size_t kind = 0; kind < analysis::SeriesKindCount; ++kind) {
            const float got = series.column(SeriesKind(kind))[i];
            const float want = everything.column(SeriesKind(kind))[i + offset];
            // NaN never equals NaN, so two NaNs count as a match.
            if (!(std::isnan(got) && std::isnan(want)))
                QCOMPARE(got, want);
        }
    }

    // Ranges anywhere over the whole run, some reaching into the dropped
    // part or lying wholly in it, give what the points held give.
    std::uniform_int_distribution<std::int64_t> any(everything.firstUs() - 500,
                                                    everything.lastUs() + 500);
    for (std::size_t kind = 0; kind < analysis::SeriesKindCount; ++kind) {
        // The reference uses only the points held, so ranges over dropped times must reduce as if
        // those points never existed.
        const auto held = Points(series.timesUs(), series.column(SeriesKind(kind)));
        for (int round = 0; round < 12; ++round) {
            std::int64_t from = any(random);
            std::int64_t to = any(random);
            // Round 0 spans from the first point ever up to, but not including, the oldest held
            // point; round 1 reaches 1 ms past it. With nothing dropped, round 0 becomes a
            // one-microsecond range.
            if (round == 0)
                from = everything.firstUs(), to = series.firstUs();
            if (round == 1)
                from = everything.firstUs(), to = series.firstUs() + 1000;
            if (from >= to)
                std::swap(from, to), ++to;
            const Reduction got = series.reduce(SeriesKind(kind), from, to, columns);
            CompareReductions(got, BruteForce(held, from, to, columns));
            if (QTest::currentTestFailed())
                return;
            if (round == 0 && offset > 0) {
                // Only dropped points in the range: nothing to draw but the
                // line towards the oldest point held.
                QVERIFY(!got.hasBefore);
                QVERIFY(std::all_of(got.columns.begin(), got.columns.end(),
                                    [](const PixelColumn& c) { return c.count == 0; }));
                QCOMPARE(got.after.timeUs, series.firstUs());
            }
        }
    }

    // Clearing also resets dropped, and the next report starts afresh with a NaN interval.
    series.clear();
    QCOMPARE(series.size(), std::size_t{0});
    QCOMPARE(series.dropped(), 0u);
    series.add(Motion(t + 1));
    QVERIFY(std::isnan(series.column(SeriesKind::IntervalUs)[0]));
}

QTEST_APPLESS_MAIN(TestPlotReduction)
#include "test_plot_reduction.moc"
