#include "timing/calibration.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// A scripted system: the reference counter advances by `step` per reading,
// the time-stamp counter by `ticksPerReference` per reference count, and
// every priority call is logged.
class FakePlatform final : public timing::CalibrationPlatform {
public:
    std::int64_t frequency = 10000000;
    std::int64_t counter = 5000;
    std::int64_t step = 1;
    double ticksPerCount = 1.0;
    // Where the time-stamp counter stands when the reference counter
    // starts: far from zero, so that a missing subtraction would show.
    timing::TimeStamp stampAtStart = 1000000000000ull;
    int process = 0;
    timing::ThreadPriority thread{0, 0};
    std::vector<std::string> log;
    int referenceReads = 0;

    int processPriority() override { return process; }
    timing::ThreadPriority threadPriority() override { return thread; }
    void setProcessPriority(int p) override {
        process = p;
        log.push_back("process " + std::to_string(p));
    }
    void setThreadPriority(timing::ThreadPriority p) override {
        thread = p;
        log.push_back("thread " + std::to_string(p.policy) + "/" + std::to_string(p.priority));
    }
    int mostUrgentProcessPriority() override { return -20; }
    timing::ThreadPriority mostUrgentThreadPriority() override { return {1, 99}; }
    std::int64_t referenceFrequency() override { return frequency; }
    std::int64_t referenceCounter() override {
        ++referenceReads;
        counter += step;
        return counter;
    }
    timing::TimeStamp timeStamp() override {
        // The stamp follows the reference counter, wrapping as the
        // processor's counter does.
        return stampAtStart + timing::TimeStamp(double(counter) * ticksPerCount);
    }
};

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void rateFromTicks_data() {
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<double>("ticksPerCount");
        QTest::addColumn<quint64>("stampAtStart");
        QTest::addColumn<qint64>("mhz");
        const quint64 far = 1000000000000ull;
        // 625000 counts at 10 MHz taking 187654321 ticks: 3002.47 MHz.
        QTest::newRow("worked example")
            << qint64(10000000) << 187654321.0 / 625000 << far << qint64(3002);
        // 3579545 / 16 truncates to 223721 counts (0.0624998 s); the ticks
        // are still divided as if a full sixteenth had passed.
        QTest::newRow("frequency not a multiple of 16")
            << qint64(3579545) << 3000.0 / 3.579545 << far << qint64(2999);
        QTest::newRow("fractional MHz truncates")
            << qint64(1000000000) << 2.3949 << far << qint64(2394);
        // 5 * 10^9 ticks in the sixteenth: more than 32 bits hold.
        QTest::newRow("ticks beyond 2^32") << qint64(1000000000) << 80.0 << far << qint64(80000);
        // The counter passes 2^64 between the two readings: 3 GHz all the same.
        QTest::newRow("counter wraps")
            << qint64(1000000000) << 3.0 << quint64(0) - 100000000ull << qint64(3000);
    }
    void rateFromTicks() {
        QFETCH(qint64, frequency);
        QFETCH(double, ticksPerCount);
        QFETCH(quint64, stampAtStart);
        QFETCH(qint64, mhz);
        FakePlatform p;
        p.frequency = frequency;
        p.ticksPerCount = ticksPerCount;
        p.stampAtStart = stampAtStart;
        QCOMPARE(timing::MeasureCpuMHz(p), mhz);
    }

    void waitsUntilTheTarget() {
        FakePlatform p;
        p.frequency = 3579545;
        p.step = 1000;
        timing::MeasureCpuMHz(p);
        // Start reading, then readings until 223721 counts have passed.
        QCOMPARE(p.referenceReads, 1 + (223721 + 999) / 1000);
    }

    void restoresThreadThenProcess_data() {
        QTest::addColumn<int>("process");
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("priority");
        QTest::newRow("normal") << 5 << 0 << 0;
        QTest::newRow("already most urgent") << -20 << 1 << 99;
    }
    void restoresThreadThenProcess() {
        QFETCH(int, process);
        QFETCH(int, policy);
        QFETCH(int, priority);
        FakePlatform p;
        p.process = process;
        p.thread = {policy, priority};
        timing::MeasureCpuMHz(p);
        const std::vector<std::string> expected{"process -20", "thread 1/99",
                                                "thread " + std::to_string(policy) + "/" +
                                                    std::to_string(priority),
                                                "process " + std::to_string(process)};
        QCOMPARE(p.log, expected);
    }
};

QTEST_APPLESS_MAIN(TestCalibration)
#include "test_calibration.moc"
