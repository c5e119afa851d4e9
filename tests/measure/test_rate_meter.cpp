#include "measure/rate_meter.h"

#include <QtTest>

#include <climits>
#include <optional>

using measure::RateMeter;
using measure::RateSample;
using timing::TimeStamp;

namespace {

constexpr qint64 CpuHz = 3000000000;
constexpr qint64 OneMs = 3000000;

// Feeds samples spaced by `ticks` (the first one `ticks` after stamp 0, the
// meter's starting stamp) and returns what the last one showed.
RateSample feed(RateMeter& meter, const QList<qint64>& ticks, TimeStamp& stamp) {
    RateSample last;
    for (qint64 d : ticks) {
        stamp += TimeStamp(d);
        last = meter.sample(stamp, CpuHz);
    }
    return last;
}

QList<qint64> repeated(qint64 ticks, int count) {
    return QList<qint64>(count, ticks);
}

} // namespace

class TestRateMeter : public QObject {
    Q_OBJECT

private slots:
    void rateOfOneSample_data();
    void rateOfOneSample();
    void firstSampleMeasuresFromStampZero_data();
    void firstSampleMeasuresFromStampZero();
    void labelFirstChanges_data();
    void labelFirstChanges();
    void average_data();
    void average();
    void zeroInTheOldestSlotKeepsTheLabel();
    void historyShiftsTowardTheOldEnd();
};

void TestRateMeter::rateOfOneSample_data() {
    QTest::addColumn<qint64>("cpuHz");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<int>("rate");
    QTest::newRow("1 ms at 3 GHz") << CpuHz << OneMs << 1000;
    QTest::newRow("truncated down to 1000") << CpuHz << qint64(2999999) << 1000;
    QTest::newRow("truncated down to 999") << CpuHz << qint64(3000001) << 999;
    QTest::newRow("one second") << CpuHz << CpuHz << 1;
    QTest::newRow("just over a second") << CpuHz << CpuHz + 1 << 0;
    QTest::newRow("long pause") << CpuHz << 100 * CpuHz << 0;
    QTest::newRow("negative difference") << CpuHz << -OneMs << -1000;
    QTest::newRow("negative, truncated toward zero") << CpuHz << qint64(-3000001) << -999;
    // Beyond 32 bits the rate saturates instead of keeping its low 32 bits.
    QTest::newRow("one tick saturates") << CpuHz << qint64(1) << INT_MAX;
    QTest::newRow("minus one tick saturates") << CpuHz << qint64(-1) << INT_MIN;
    QTest::newRow("2^31 Hz saturates") << (qint64(1) << 32) << qint64(2) << INT_MAX;
    // The same stamp twice counts as one tick apart.
    QTest::newRow("same stamp at 3 GHz") << CpuHz << qint64(0) << INT_MAX;
    QTest::newRow("same stamp at 1 kHz") << qint64(1000) << qint64(0) << 1000;
}

void TestRateMeter::rateOfOneSample() {
    QFETCH(qint64, cpuHz);
    QFETCH(qint64, ticks);
    QFETCH(int, rate);
    RateMeter meter;
    const TimeStamp before = 987654321012345;
    meter.sample(before, cpuHz);
    const RateSample s = meter.sample(before + TimeStamp(ticks), cpuHz);
    QCOMPARE(s.rate, rate);
    QCOMPARE(meter.RateHistory()[1], rate);
    QCOMPARE(meter.LastRateStamp(), before + TimeStamp(ticks));
}

void TestRateMeter::firstSampleMeasuresFromStampZero_data() {
    QTest::addColumn<quint64>("stamp");
    QTest::addColumn<int>("rate");
    QTest::newRow("counter running for hours") << quint64(40000000000000) << 0;
    QTest::newRow("counter started a second ago") << quint64(CpuHz) << 1;
    QTest::newRow("counter started 1 ms ago") << quint64(OneMs) << 1000;
}

void TestRateMeter::firstSampleMeasuresFromStampZero() {
    QFETCH(quint64, stamp);
    QFETCH(int, rate);
    RateMeter meter;
    QCOMPARE(meter.LastRateStamp(), TimeStamp(0));
    QCOMPARE(meter.sample(stamp, CpuHz).rate, rate);
}

void TestRateMeter::labelFirstChanges_data() {
    QTest::addColumn<qint64>("firstTicks");
    QTest::addColumn<int>("firstAverageAt");
    QTest::newRow("first sample 0 (the usual case)") << qint64(40000000000000) << 101;
    QTest::newRow("first sample non-zero") << OneMs << 100;
}

// The label changes only when the sample taken 99 samples before the
// current one is not 0.
void TestRateMeter::labelFirstChanges() {
    QFETCH(qint64, firstTicks);
    QFETCH(int, firstAverageAt);
    RateMeter meter;
    TimeStamp stamp = 0;
    feed(meter, {firstTicks}, stamp);
    for (int n = 2; n <= 105; ++n) {
        const RateSample s = feed(meter, {OneMs}, stamp);
        QCOMPARE(s.average.has_value(), n >= firstAverageAt);
        if (s.average)
            QCOMPARE(*s.average, 1000);
    }
}

void TestRateMeter::average_data() {
    QTest::addColumn<QList<qint64>>("ticks");
    QTest::addColumn<int>("average"); // -1: the label stays as it is
    // Every list holds 100 spacings; the first one lands in the oldest slot.
    QTest::newRow("steady 1 kHz") << repeated(OneMs, 100) << 1000;
    // Two events 2 us apart read 500000 Hz; the mean of the per-event rates
    // would give 5990.
    QTest::newRow("one burst") << repeated(OneMs, 99) + QList<qint64>{6000} << 1010;
    QTest::newRow("pause left out")
        << repeated(OneMs, 50) + QList<qint64>{4 * CpuHz} + repeated(OneMs, 49) << 1000;
    QTest::newRow("negative spacing left out")
        << repeated(OneMs, 50) + QList<qint64>{-OneMs} + repeated(2 * OneMs, 49) << 668;
    QTest::newRow("truncated") << repeated(OneMs + 1, 100) << 999;
    QTest::newRow("mixed spacings") << repeated(OneMs, 50) + repeated(OneMs / 2, 50) << 1333;
    QTest::newRow("all negative") << repeated(-OneMs, 100) << -1;
    QTest::newRow("only the oldest is counted")
        << QList<qint64>{OneMs} + repeated(-OneMs, 99) << 1000;
    QTest::newRow("saturated") << repeated(1, 100) << INT_MAX;
}

// The average is the rate over the newest 100 samples: their number over
// the time they took, leaving out pauses and negative spacings.
void TestRateMeter::average() {
    QFETCH(QList<qint64>, ticks);
    QFETCH(int, average);
    QCOMPARE(int(ticks.size()), RateMeter::HistoryLength);
    RateMeter meter;
    TimeStamp stamp = 0;
    const RateSample s = feed(meter, ticks, stamp);
    QCOMPARE(s.average.has_value(), average != -1);
    if (s.average)
        QCOMPARE(*s.average, average);
}

// For the one sample at which a pause sits in the oldest slot the average
// is not recomputed; before and after it, it is.
void TestRateMeter::zeroInTheOldestSlotKeepsTheLabel() {
    RateMeter meter;
    TimeStamp stamp = 0;
    feed(meter, repeated(OneMs, 100), stamp);
    QVERIFY(feed(meter, {5 * CpuHz}, stamp).average.has_value());
    for (int n = 1; n <= 100; ++n) {
        const RateSample s = feed(meter, {OneMs}, stamp);
        QCOMPARE(s.average.has_value(), n != 99);
    }
}

void TestRateMeter::historyShiftsTowardTheOldEnd() {
    RateMeter meter;
    TimeStamp stamp = 0;
    feed(meter, {OneMs, OneMs / 2, OneMs / 4}, stamp);
    const auto& history = meter.RateHistory();
    QCOMPARE(history[0], 4000); // stays until the next sample overwrites it
    QCOMPARE(history[1], 4000);
    QCOMPARE(history[2], 2000);
    QCOMPARE(history[3], 1000);
    QCOMPARE(history[4], 0);
    QCOMPARE(meter.LastRateStamp(), stamp);
}

QTEST_APPLESS_MAIN(TestRateMeter)
#include "test_rate_meter.moc"
