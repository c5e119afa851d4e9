/*
 * Checks the density reduction behind the plots, which counts the points of a time range into a
 * grid of columns and value rows. The tests cover the ordering and downward rounding of
 * DensityKey/KeyValue and DensityAxis's mapping of values to rows on linear and logarithmic
 * scales. They also check ReduceToDensity and PlotSeries::density against BruteForce, which visits
 * every point. Series keeps times, values and keys appended together so the three stay
 * index-aligned. RandomSeries fills it with bunched intervals, NaNs, zeros, huge values, equal
 * times and long pauses, so the tests hit the awkward cases.
 */
#include "analysis/plot_density.h"
#include "analysis/plot_series.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

using analysis::Density;
using analysis::DensityAxis;
using analysis::DensityIndex;
using analysis::MinMaxColumn;
using analysis::PlotChunkSize;
using analysis::TimeColumn;

namespace {

// NaN marks a lost value; points holding it are skipped and counted in no column.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The three columns must have equal length and matching indices, which holds only while points are
// added through add.
struct Series {
    TimeColumn times;
    MinMaxColumn values;
    DensityIndex keys;

    void add(std::int64_t t, float v) {
        times.append(t);
        values.append(v);
        keys.append(v);
    }
};

// Intervals of a mouse that bunches: most near 125 or 2, some long gaps,
// some NaN (after a loss), some zero; times with ties and pauses.
Series RandomSeries(std::size_t n, std::uint32_t seed) {
    // The fixed seed makes every series reproducible for a given seed.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 999);
    std::uniform_int_distribution<int> step(0, 300);
    std::lognormal_distribution<float> spread(0, 0.1f);
    Series s;
    std::int64_t t = 1000;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = kind(random);
        // A kind below 3 (0.3%) adds a 5 s pause; otherwise the time grows by 0..300 µs, so a step
        // of 0 produces equal times.
        t += k < 3 ? 5'000'000 : step(random);
        // The log-normal factor has a median of 1, so about half the values cluster near 125 and
        // the rest near 2.
        float v = k < 500 ? 125 * spread(random) : 2 * spread(random);
        // The kinds below 10 become NaN (including the paused ones), 10..14 become zero, and
        // 15..19 land around 1e6, far above the axes used here.
        if (k < 10)
            v = NaN;
        else if (k < 15)
            v = 0;
        else if (k < 20)
            v = 1e6f * spread(random);
        s.add(t, v);
    }
    return s;
}

// Every point looked at: its column from its time (column c takes the times
// from fromUs + floor(span * c / columns) on), its row from the axis.
Density BruteForce(const TimeColumn& times, const MinMaxColumn& values, std::int64_t fromUs,
                   std::int64_t toUs, int columns, const DensityAxis& axis) {
    Density d;
    d.columns = columns;
    d.rows = axis.rows();
    d.counts.assign(std::size_t(columns * d.rows), 0);
    d.totals.assign(std::size_t(columns), 0);
    const std::int64_t span = toUs - fromUs;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::int64_t t = times[i];
        // The range is half-open, [fromUs, toUs); callers must pass toUs > fromUs, or span is zero
        // or negative.
        if (t < fromUs || t >= toUs || std::isnan(values[i]))
            continue;
        // This picks the largest c with floor(span * c / columns) <= t - fromUs; for example, with
        // span 10 and 4 columns the columns start at 0, 2, 5 and 7, and offset 4 gives (5 * 4 - 1)
        // / 10 = 1.
        const std::int64_t c = ((t - fromUs + 1) * columns - 1) / span;
        // The counts are stored column by column, with all the rows of column c at c * rows + row.
        ++d.counts[std::size_t(c * d.rows + axis.row(values[i]))];
        ++d.totals[std::size_t(c)];
    }
    return d;
}

void Compare(const Density& got, const Density& want) {
    QCOMPARE(got.columns, want.columns);
    QCOMPARE(got.rows, want.rows);
    QCOMPARE(got.totals, want.totals);
    QCOMPARE(got.counts, want.counts);
}

} // namespace

class TestPlotDensity : public QObject {
    Q_OBJECT

private slots:
    void keysKeepOrderAndRoundDown();
    void axisRowsOfValues_data();
    void axisRowsOfValues();
    void matchesEveryPointLookedAt_data();
    void matchesEveryPointLookedAt();
    void oneValue();
    void allValuesInOnePixel();
    void onlyNaNCountsNothing();
    void seriesPastCapacityMatchEveryPoint();
    void unusableRangesGiveNoColumns();
};

void TestPlotDensity::keysKeepOrderAndRoundDown() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> exponent(-20, 20);
    std::bernoulli_distribution negative(0.3);
    // The magnitudes range from 2^-20 to 2^20 and 30% of them are negative, so ordering and
    // rounding are exercised on both signs.
    for (int i = 0; i < 20000; ++i) {
        const float a = (negative(random) ? -1.f : 1.f) * std::exp2(exponent(random));
        const float b = (negative(random) ? -1.f : 1.f) * std::exp2(exponent(random));
        if (a < b)
            QVERIFY(analysis::DensityKey(a) <= analysis::DensityKey(b));
        const float low = analysis::KeyValue(analysis::DensityKey(a));
        QVERIFY(low <= a);
        // A key's value rounds down towards negative infinity and stays within 1/128 of the
        // value's magnitude.
        QVERIFY(std::abs(a - low) <= std::abs(a) / 128);
    }
    QCOMPARE(analysis::KeyValue(analysis::DensityKey(0.f)), 0.f);
    QCOMPARE(analysis::KeyValue(analysis::DensityKey(125.f)), 125.f);
}

void TestPlotDensity::axisRowsOfValues_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("linear middle") << 0.0 << 100.0 << 10 << false << 55.f << 5;
    QTest::newRow("linear low end") << 0.0 << 100.0 << 10 << false << 0.f << 0;
    QTest::newRow("linear below") << 0.0 << 100.0 << 10 << false << -5.f << 0;
    QTest::newRow("linear above") << 0.0 << 100.0 << 10 << false << 1000.f << 9;
    // Four rows of width 50 over -100..100 put -30, which lies in [-50, 0), in row 1.
    QTest::newRow("linear negative") << -100.0 << 100.0 << 4 << false << -30.f << 1;
    // With four rows over 1..1e4 each decade is one row, so 500, in [100, 1000), lands in row 2.
    QTest::newRow("log decade 2") << 1.0 << 10000.0 << 4 << true << 500.f << 2;
    QTest::newRow("log decade 1") << 1.0 << 10000.0 << 4 << true << 50.f << 1;
    QTest::newRow("log top") << 1.0 << 10000.0 << 4 << true << 9000.f << 3;
    // Zero and infinity fall outside the logarithmic range and are clamped to the bottom and top
    // rows.
    QTest::newRow("log zero") << 1.0 << 10000.0 << 4 << true << 0.f << 0;
    QTest::newRow("log infinity") << 1.0 << 10000.0 << 4 << true
                                  << std::numeric_limits<float>::infinity() << 3;
    // 400 rows over four decades give 100 rows per decade, and log10(2) ≈ 0.301 puts 2 in row 30.
    QTest::newRow("log fine rows") << 1.0 << 1e4 << 400 << true << 2.f << 30;
}

void TestPlotDensity::axisRowsOfValues() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, rows);
    QFETCH(bool, logarithmic);
    QFETCH(float, value);
    QFETCH(int, row);
    const DensityAxis axis(low, high, rows, logarithmic);
    QCOMPARE(axis.rows(), rows);
    QCOMPARE(axis.row(value), row);
}

void TestPlotDensity::matchesEveryPointLookedAt_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<qint64>("fromUs");
    QTest::addColumn<qint64>("toUs");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("logarithmic");
    // Times start at 1000 and grow by 150 a point on average, with pauses:
    // ranges cut blocks of 256 and chunks anywhere.
    QTest::newRow("whole, log") << 100'000 << qint64(0) << qint64(60'000'000) << 800 << 300 << true;
    QTest::newRow("whole, linear")
        << 100'000 << qint64(0) << qint64(60'000'000) << 640 << 200 << false;
    QTest::newRow("cut mid-block")
        << 70'000 << qint64(1'234'567) << qint64(7'654'321) << 333 << 250 << true;
    QTest::newRow("few per column")
        << 50'000 << qint64(2'000'003) << qint64(2'100'017) << 900 << 120 << true;
    QTest::newRow("one column") << 40'000 << qint64(17) << qint64(9'000'001) << 1 << 64 << true;
    QTest::newRow("one row") << 40'000 << qint64(0) << qint64(9'000'000) << 100 << 1 << false;
    QTest::newRow("past the end") << 20'000 << qint64(2'000'000) << qint64(90'000'000) << 500 << 100
                                  << true;
}

void TestPlotDensity::matchesEveryPointLookedAt() {
    QFETCH(int, points);
    QFETCH(qint64, fromUs);
    QFETCH(qint64, toUs);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, logarithmic);
    // Deriving the seed from the row's parameters gives each row different, reproducible data.
    const Series s = RandomSeries(std::size_t(points), std::uint32_t(points + columns));
    // The logarithmic axis starts at 1 because zero has no logarithm, and the values near 1e6 land
    // above the 2e5 top.
    const DensityAxis axis(logarithmic ? 1 : 0, 2e5, rows, logarithmic);
    Compare(analysis::ReduceToDensity(s.times, s.values, s.keys, fromUs, toUs, columns, axis),
            BruteForce(s.times, s.values, fromUs, toUs, columns, axis));
}

void TestPlotDensity::oneValue() {
    Series s;
    s.add(500, 125.f);
    const DensityAxis axis(1, 1e4, 4, true);
    // Point 500 in [0, 1000) with 10 columns falls in column 5, and 125 on the four-decade axis
    // falls in row 2.
    const Density d = analysis::ReduceToDensity(s.times, s.values, s.keys, 0, 1000, 10, axis);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 4; ++r)
            QCOMPARE(d.at(c, r), c == 5 && r == 2 ? 1u : 0u);
    QCOMPARE(d.totals[5], 1u);
}

void TestPlotDensity::allValuesInOnePixel() {
    // Every value in one pixel, most of them through whole blocks: the
    // counts of the lists add up to every value.
    Series s;
    // Three whole chunks plus 77 points make the range cover complete chunks and a partial one.
    constexpr std::size_t N = 3 * PlotChunkSize + 77;
    for (std::size_t i = 0; i < N; ++i)
        s.add(std::int64_t(i), i % 2 ? 125.f : 126.f);
    // With two rows per decade, 125 and 126 both map to row 4 (log10 ≈ 2.1, times 2 ≈ 4.2).
    const DensityAxis axis(1, 1e4, 8, true);
    const Density d =
        analysis::ReduceToDensity(s.times, s.values, s.keys, 0, std::int64_t(N), 1, axis);
    QCOMPARE(d.at(0, 4), std::uint32_t(N));
    QCOMPARE(d.totals[0], std::uint32_t(N));
}

void TestPlotDensity::onlyNaNCountsNothing() {
    Series s;
    for (int i = 0; i < 1000; ++i)
        s.add(i, NaN);
    const DensityAxis axis(0, 10, 5, false);
    const Density d = analysis::ReduceToDensity(s.times, s.values, s.keys, 0, 1000, 4, axis);
    QCOMPARE(d.totals, std::vector<std::uint32_t>(4, 0));
    // Four columns times five rows give 20 counts, all of which must stay zero.
    QCOMPARE(d.counts, std::vector<std::uint32_t>(20, 0));
}

void TestPlotDensity::seriesPastCapacityMatchEveryPoint() {
    // Past its capacity the series drops its oldest chunks: the keys go with
    // their values, and what is held still adds up point by point.
    analysis::PlotSeries series(2 * PlotChunkSize);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> polls(1, 3);
    std::uniform_int_distribution<int> counts(-30, 30);
    capture::Report r;
    // With a capacity of two chunks, feeding three chunks plus 1000 reports forces the series to
    // drop its oldest data.
    for (std::size_t i = 0; i < 3 * PlotChunkSize + 1000; ++i) {
        r.timeUs += 125 * polls(random);
        // Setting the low bit makes every dx odd, so it is never zero.
        r.dx = counts(random) | 1;
        r.dy = counts(random);
        series.add(r);
    }
    QVERIFY(series.dropped() > 0);
    using analysis::SeriesKind;
    const struct {
        SeriesKind kind;
        DensityAxis axis;
    } plots[] = {{SeriesKind::IntervalUs, DensityAxis(10, 1000, 90, true)},
                 {SeriesKind::Velocity, DensityAxis(0, 2e5, 150, false)}};
    // The offsets put both ends of the range inside the held data rather than on its first or last
    // point.
    const std::int64_t from = series.firstUs() + 777;
    const std::int64_t to = series.lastUs() - 555;
    for (const auto& plot : plots)
        Compare(series.density(plot.kind, from, to, 700, plot.axis),
                BruteForce(series.timesUs(), series.column(plot.kind), from, to, 700, plot.axis));
}

void TestPlotDensity::unusableRangesGiveNoColumns() {
    const Series s = RandomSeries(1000, 3);
    const DensityAxis axis(1, 10, 5, true);
    // An empty range, a reversed range and zero columns each give a density with no columns;
    // BruteForce is not used here, since a zero span would divide by zero.
    QCOMPARE(analysis::ReduceToDensity(s.times, s.values, s.keys, 500, 500, 10, axis).columns, 0);
    QCOMPARE(analysis::ReduceToDensity(s.times, s.values, s.keys, 600, 500, 10, axis).columns, 0);
    QCOMPARE(analysis::ReduceToDensity(s.times, s.values, s.keys, 0, 500, 0, axis).columns, 0);
}

QTEST_APPLESS_MAIN(TestPlotDensity)
#include "test_plot_density.moc"
