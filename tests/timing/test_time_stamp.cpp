/*
 * Checks timing::TickDifference, the signed tick count between two readings of an unsigned counter
 * that wraps. Also checks TicksToMicros, which turns a tick count into microseconds at a given
 * processor rate.
 */
#include "timing/time_stamp.h"

#include <QtTest>

#include <cstdint>
#include <limits>

class TestTimeStamp : public QObject {
    Q_OBJECT

private slots:
    // The counter is unsigned and wraps; a later reading below an earlier
    // one is a wrap when close to it, and a negative difference when a
    // processor's counter runs behind another's.
    void tickDifference_data() {
        QTest::addColumn<quint64>("later");
        QTest::addColumn<quint64>("earlier");
        QTest::addColumn<qint64>("ticks");
        constexpr quint64 Top = std::numeric_limits<quint64>::max();
        QTest::newRow("forward") << quint64(3'000'500) << quint64(500) << qint64(3'000'000);
        QTest::newRow("same reading") << quint64(77) << quint64(77) << qint64(0);
        // From Top − 4 to 5 is 10 steps modulo 2^64: four steps to Top, one to 0, and five more.
        QTest::newRow("across the wrap") << quint64(5) << Top - 4 << qint64(10);
        QTest::newRow("behind") << quint64(1000) << quint64(1250) << qint64(-250);
    }

    void tickDifference() {
        QFETCH(quint64, later);
        QFETCH(quint64, earlier);
        QFETCH(qint64, ticks);
        QCOMPARE(timing::TickDifference(later, earlier), ticks);
    }

    void ticksToMicros_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<qint64>("cpuHz");
        QTest::addColumn<double>("micros");
        QTest::newRow("one microsecond at 3 GHz") << qint64(3000) << qint64(3'000'000'000) << 1.0;
        // 6000 × 10^6 / (2.4 × 10^9) = 2.5 µs.
        QTest::newRow("a fraction at 2.4 GHz") << qint64(6000) << qint64(2'400'000'000) << 2.5;
        QTest::newRow("a 1000 Hz report at 3.6 GHz")
            << qint64(3'600'000) << qint64(3'600'000'000) << 1000.0;
        QTest::newRow("a counter behind") << qint64(-1500) << qint64(3'000'000'000) << -0.5;
        // 1.8 × 10^13 ticks at 5 × 10^9 Hz is 3600 s, which is 3.6 × 10^9 µs.
        QTest::newRow("an hour at 5 GHz")
            << qint64(18'000'000'000'000) << qint64(5'000'000'000) << 3.6e9;
    }

    void ticksToMicros() {
        QFETCH(qint64, ticks);
        QFETCH(qint64, cpuHz);
        QFETCH(double, micros);
        // QCOMPARE on doubles compares fuzzily, so rounding in the last bits still passes.
        QCOMPARE(timing::TicksToMicros(ticks, cpuHz), micros);
    }
};

QTEST_APPLESS_MAIN(TestTimeStamp)
#include "test_time_stamp.moc"
