/*
 * Checks IntervalHistogram's bucket layout, its quantile estimates and BinHistogram's regrouping
 * of buckets into plot bins. The layout tests call the static BucketLow, BucketHigh, BucketOf and
 * BucketMiddle with no instance. The quantile tests fill a histogram through add() and hold
 * quantile() to within 1/256 of the nearest-rank value of the sorted samples. The plot tests
 * compare each bin count, the below and above totals and the outer edges.
 */
#include "analysis/interval_histogram.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using analysis::BinAxis;
using analysis::HistogramBins;
using analysis::IntervalHistogram;

class TestIntervalHistogram : public QObject {
    Q_OBJECT

private slots:
    void bucketsTileTheValuesWithoutGaps();
    void everyValueIsWithinItsBoundOfItsBucketMiddle();
    void quantilesOfRandomDurations_data();
    void quantilesOfRandomDurations();
    void emptyGivesZero();
    void binsForAPlot_data();
    void binsForAPlot();
    void unusableBinsKeepTheCount();
};

// Buckets must tile the values: each bucket's high plus one is the next bucket's low, and both of
// its ends map back to it, so no value falls between buckets or into two.
void TestIntervalHistogram::bucketsTileTheValuesWithoutGaps() {
    QCOMPARE(IntervalHistogram::BucketLow(0), std::uint64_t{0});
    for (std::size_t b = 0; b + 1 < IntervalHistogram::BucketCount; ++b) {
        QVERIFY(IntervalHistogram::BucketLow(b) <= IntervalHistogram::BucketHigh(b));
        QCOMPARE(IntervalHistogram::BucketHigh(b) + 1, IntervalHistogram::BucketLow(b + 1));
        QCOMPARE(IntervalHistogram::BucketOf(IntervalHistogram::BucketLow(b)), b);
        QCOMPARE(IntervalHistogram::BucketOf(IntervalHistogram::BucketHigh(b)), b);
    }
    const std::size_t last = IntervalHistogram::BucketCount - 1;
    // The last bucket ends at the largest 32-bit value, yet 2^40 still maps to it, so larger
    // values are gathered into the last bucket.
    QCOMPARE(IntervalHistogram::BucketHigh(last), std::uint64_t{0xffff'ffff});
    QCOMPARE(IntervalHistogram::BucketOf(std::uint64_t{1} << 40), last);
}

void TestIntervalHistogram::everyValueIsWithinItsBoundOfItsBucketMiddle() {
    // Steps by one up to 100000, then by about a thousandth of v (at 997000 the step is 1000), so
    // the whole 32-bit range is crossed in a few thousand steps.
    for (std::uint64_t v = 0; v < 0xffff'ffff; v = v < 100'000 ? v + 1 : v + v / 997) {
        const double middle = IntervalHistogram::BucketMiddle(IntervalHistogram::BucketOf(v));
        // The bound is relative; at v = 0 it is zero, so the middle of bucket 0 must be exactly 0.
        QVERIFY2(std::abs(middle - double(v)) <= double(v) / 256,
                 qPrintable(QStringLiteral("%1 in a bucket around %2").arg(v).arg(middle)));
    }
}

void TestIntervalHistogram::quantilesOfRandomDurations_data() {
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("spread");
    // Each row gives the median and the log-spread of a lognormal sample of durations in
    // microseconds.
    QTest::newRow("8000 Hz, narrow") << 125.0 << 0.05;
    QTest::newRow("1000 Hz, wide") << 1000.0 << 0.8;
    QTest::newRow("pauses and stalls") << 50'000.0 << 2.5;
}

void TestIntervalHistogram::quantilesOfRandomDurations() {
    QFETCH(double, median);
    QFETCH(double, spread);
    // A fixed seed makes every run draw the same durations.
    std::mt19937 random(31);
    std::lognormal_distribution<double> duration(std::log(median), spread);
    std::vector<std::uint64_t> values(20'001);
    IntervalHistogram histogram;
    for (std::uint64_t& v : values) {
        v = std::uint64_t(std::llround(duration(random)));
        histogram.add(v);
    }
    std::sort(values.begin(), values.end());
    QCOMPARE(histogram.count(), std::uint64_t(values.size()));
    // Nearest rank ceil(p * n / 100), in whole numbers.
    for (std::size_t p : {1u, 10u, 50u, 90u, 99u, 100u}) {
        // Nearest rank in integers: for p = 50 and n = 20001, (1000050 + 99) / 100 = 10001, index
        // 10000; for p = 100 it is the last value.
        const double exact = double(values[(p * values.size() + 99) / 100 - 1]);
        const double estimate = histogram.quantile(double(p) / 100);
        QVERIFY2(std::abs(estimate - exact) <= exact / 256,
                 qPrintable(QStringLiteral("p%1: %2 against %3").arg(p).arg(estimate).arg(exact)));
    }
    // Quantile 0 is compared with no tolerance to the middle of the smallest value's bucket.
    QCOMPARE(histogram.quantile(0),
             IntervalHistogram::BucketMiddle(IntervalHistogram::BucketOf(values.front())));
}

// An empty histogram, whether new or cleared, answers 0 for any quantile, and clear() also resets
// the count.
void TestIntervalHistogram::emptyGivesZero() {
    IntervalHistogram histogram;
    QCOMPARE(histogram.quantile(0.5), 0.0);
    histogram.add(42);
    histogram.clear();
    QCOMPARE(histogram.count(), std::uint64_t{0});
    QCOMPARE(histogram.quantile(0.99), 0.0);
}

void TestIntervalHistogram::binsForAPlot_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("bins");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<qulonglong>>("counts");
    QTest::addColumn<qulonglong>("below");
    QTest::addColumn<qulonglong>("above");

    // Width 50: 0 and 49 go to bin 0, 50 to bin 1, both 120s to bin 2 and 199 to bin 3, so each
    // bin includes its low edge.
    QTest::newRow("linear, values on their bins")
        << int(BinAxis::Linear) << 0.0 << 200.0 << 4 << QList<int>{0, 49, 50, 120, 120, 199}
        << QList<qulonglong>{2, 1, 2, 1} << 0ull << 0ull;
    // 99 is below; 200 and 5000 are above, so the high end is excluded.
    QTest::newRow("linear, outside on both sides")
        << int(BinAxis::Linear) << 100.0 << 200.0 << 2 << QList<int>{99, 100, 150, 200, 5000}
        << QList<qulonglong>{1, 1} << 1ull << 2ull;
    // One bin a decade: 10…100, 100…1000, 1000…10000.
    QTest::newRow("log, a bin a decade")
        << int(BinAxis::Logarithmic) << 10.0 << 10'000.0 << 3
        << QList<int>{9, 11, 99, 101, 125, 999, 1000, 8000, 9000, 20'000}
        << QList<qulonglong>{2, 3, 3} << 1ull << 1ull;
}

void TestIntervalHistogram::binsForAPlot() {
    QFETCH(int, axis);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, bins);
    QFETCH(QList<int>, values);
    QFETCH(QList<qulonglong>, counts);
    QFETCH(qulonglong, below);
    QFETCH(qulonglong, above);
    IntervalHistogram histogram;
    for (int v : values)
        histogram.add(std::uint64_t(v));
    // Each row's values are counted through the histogram first, then regrouped into the plot
    // bins.
    const HistogramBins b = analysis::BinHistogram(histogram, low, high, bins, BinAxis(axis));
    QCOMPARE(b.counts.size(), std::size_t(bins));
    for (int i = 0; i < bins; ++i)
        QCOMPARE(b.counts[std::size_t(i)], std::uint64_t(counts[i]));
    QCOMPARE(b.below, std::uint64_t(below));
    QCOMPARE(b.above, std::uint64_t(above));
    QCOMPARE(b.edge(0), low);
    // The top edge gets a relative tolerance, since a logarithmic edge is computed in floating
    // point.
    QVERIFY(std::abs(b.edge(std::size_t(bins)) - high) < 1e-9 * high);
}

// Zero bins, an empty range and a logarithmic axis starting at 0 all give no bins, yet both values
// still land in below or above.
void TestIntervalHistogram::unusableBinsKeepTheCount() {
    IntervalHistogram histogram;
    histogram.add(5);
    histogram.add(500);
    for (const HistogramBins& b :
         {analysis::BinHistogram(histogram, 0, 100, 0, BinAxis::Linear),
          analysis::BinHistogram(histogram, 100, 100, 10, BinAxis::Linear),
          analysis::BinHistogram(histogram, 0, 100, 10, BinAxis::Logarithmic)}) {
        QVERIFY(b.counts.empty());
        QCOMPARE(b.below + b.above, std::uint64_t{2});
    }
}

QTEST_APPLESS_MAIN(TestIntervalHistogram)
#include "test_interval_histogram.moc"
