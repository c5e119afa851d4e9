/*
 * Checks IntervalDistribution's percentiles against nearest-rank percentiles of the sorted input,
 * for both keeping modes. It then checks what happens once more values arrive than it may keep,
 * and how clear() restores exact answers. Percentile gives the reference answer, and Random gives
 * seeded inputs, so each row is the same on every run.
 */
#include "analysis/interval_distribution.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <vector>

using analysis::IntervalDistribution;
using analysis::Spread;
using Values = std::vector<std::uint32_t>;

namespace {

// Nearest rank among the values sorted.
double Percentile(Values values, double p) {
    std::sort(values.begin(), values.end());
    // The rank is ceil(p/100·n). The small epsilon stops rounding from pushing an exact whole
    // product one rank up. For example, n = 4 and p = 50 give rank 2, the second smallest value.
    const auto rank = std::size_t(std::ceil(p / 100 * double(values.size()) - 1e-9));
    // Ranks count from 1; clamping a rank of 0 to 1 keeps the index inside the vector.
    return values[std::max<std::size_t>(rank, 1) - 1];
}

Values Random(std::size_t n, std::uint32_t low, std::uint32_t high, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> value(low, high);
    Values v(n);
    for (std::uint32_t& x : v)
        x = value(random);
    return v;
}

} // namespace

class TestIntervalDistribution : public QObject {
    Q_OBJECT

private slots:
    void exactPercentilesMatchTheSortedValues_data();
    void exactPercentilesMatchTheSortedValues();
    void pastItsCapacityThePercentilesComeFromTheHistogram();
    void clearKeepsAgain();
};

void TestIntervalDistribution::exactPercentilesMatchTheSortedValues_data() {
    QTest::addColumn<Values>("values");

    QTest::newRow("one value") << Values{1234};
    QTest::newRow("all equal") << Values(1000, 125);
    QTest::newRow("buckets of one value each") << Random(5000, 0, 255, 1);
    // Most of them in the two buckets around 1000 µs, a tail on either side.
    Values polled = Random(20'000, 996, 1004, 2);
    for (std::uint32_t x : Random(300, 100, 5000, 3))
        polled.push_back(x);
    QTest::newRow("a 1000 Hz mouse with a tail") << polled;
    QTest::newRow("across chunks of kept values")
        << Random(3 * IntervalDistribution::ChunkValues + 17, 100, 1'000'000, 4);
    // Buckets millions of microseconds wide, whose values are gathered.
    QTest::newRow("wide buckets") << Random(3000, 3'000'000'000u, 3'000'000'900u, 5);
    // Values at the very top of the 32-bit range, with a duplicate, to show that neither mode
    // overflows or loses a maximum.
    QTest::newRow("the largest values") << Values{0xFFFFFFFFu, 0xFFFFFFFEu, 7, 0xFFFFFFFFu};
}

// Kept or counted, the values give the same exact percentiles.
void TestIntervalDistribution::exactPercentilesMatchTheSortedValues() {
    QFETCH(Values, values);
    for (const analysis::Keeping keeping : {analysis::Keeping::Values, analysis::Keeping::Counts}) {
        IntervalDistribution d(keeping);
        for (std::uint32_t x : values)
            d.add(x);
        const Spread s = d.exactSpread();
        QVERIFY(s.exact);
        QCOMPARE(s.count, qulonglong(values.size()));
        QCOMPARE(s.median, Percentile(values, 50));
        QCOMPARE(s.p1, Percentile(values, 1));
        QCOMPARE(s.p99, Percentile(values, 99));
        QCOMPARE(s.min, double(*std::min_element(values.begin(), values.end())));
        QCOMPARE(s.max, double(*std::max_element(values.begin(), values.end())));
        // Asking again gives the same: nothing was reordered or used up.
        QCOMPARE(d.exactSpread().median, s.median);
        d.clear();
        QCOMPARE(d.exactSpread().count, 0ull);
        // In Counts mode, clear() returns the footprint to that of a freshly built distribution.
        if (keeping == analysis::Keeping::Counts)
            QCOMPARE(d.bytesHeld(), IntervalDistribution(keeping).bytesHeld());
    }
}

void TestIntervalDistribution::pastItsCapacityThePercentilesComeFromTheHistogram() {
    const Values values = Random(IntervalDistribution::ChunkValues + 10, 300, 900, 6);
    // The second argument caps how many values are kept. Past it, keepsEveryValue() turns false
    // and valuesKept() stays at the cap. exactSpread() then reports exact as false and gives the
    // histogram's median, the same as spread().
    IntervalDistribution d(true, IntervalDistribution::ChunkValues + 5);
    for (std::size_t i = 0; i < IntervalDistribution::ChunkValues + 5; ++i)
        d.add(values[i]);
    QVERIFY(d.keepsEveryValue());
    QVERIFY(d.exactSpread().exact);
    for (std::size_t i = IntervalDistribution::ChunkValues + 5; i < values.size(); ++i)
        d.add(values[i]);
    QVERIFY(!d.keepsEveryValue());
    QCOMPARE(d.valuesKept(), IntervalDistribution::ChunkValues + 5);
    const Spread s = d.exactSpread();
    QVERIFY(!s.exact);
    QCOMPARE(s.count, qulonglong(values.size()));
    QCOMPARE(s.median, d.spread().median);
    // The histogram median must lie within 1/256 of the true one. With values from 300 to 900 and
    // a median near 600, that allows about 2.3 µs.
    QVERIFY(std::abs(s.median - Percentile(values, 50)) <= Percentile(values, 50) / 256);
}

void TestIntervalDistribution::clearKeepsAgain() {
    // Four values overflow a cap of 3. After clear() nothing is held and keeping starts again, so
    // the next three values {9, 1, 4} give an exact median of 4.
    IntervalDistribution d(true, 3);
    for (std::uint32_t x : {5u, 6u, 7u, 8u})
        d.add(x);
    QVERIFY(!d.exactSpread().exact);
    d.clear();
    QCOMPARE(d.bytesHeld(), std::size_t(0));
    for (std::uint32_t x : {9u, 1u, 4u})
        d.add(x);
    const Spread s = d.exactSpread();
    QVERIFY(s.exact);
    QCOMPARE(s.median, 4.0);
    QCOMPARE(s.count, 3ull);
}

QTEST_APPLESS_MAIN(TestIntervalDistribution)
#include "test_interval_distribution.moc"
