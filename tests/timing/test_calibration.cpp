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
        // The stamp follows the reference counter, starting far from zero
        // so that a missing subtraction would show.
        return 1000000000000ull + timing::TimeStamp(double(counter) * ticksPerCount);
    }
};

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void rateFromTicks_data() {
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<double>("ticksPerCount");
        QTest::addColumn<qint64>("mhz");
        // 625000 counts at 10 MHz taking 187654321 ticks: 3002.47 MHz.
        QTest::newRow("worked example") << qint64(10000000) << 187654321.0 / 625000 << qint64(3002);
        // 3579545 / 16 truncates to 223721 counts (0.0624998 s); the ticks
        // are still divided as if a full sixteenth had passed.
        QTest::newRow("frequency not a multiple of 16")
            << qint64(3579545) << 3000.0 / 3.579545 << qint64(2999);
        QTest::newRow("fractional MHz truncates") << qint64(1000000000) << 2.3949 << qint64(2394);
        QTest::newRow("above 2^31 Hz") << qint64(1000000000) << 3.0 << qint64(3000);
    }
    void rateFromTicks() {
        QFETCH(qint64, frequency);
        QFETCH(double, ticksPerCount);
        QFETCH(qint64, mhz);
        FakePlatform p;
        p.frequency = frequency;
        p.ticksPerCount = ticksPerCount;
        QCOMPARE(timing::MeasureCpuMHz(p), mhz);
        QCOMPARE(timing::MeasureCpuMHz(p) * 1000000, mhz * 1000000);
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
