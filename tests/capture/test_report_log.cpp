#include "capture/report_log.h"

#include "capture_fixtures.h"

#include <QtTest>

#include <random>

using capture::Report;
using capture::ReportLog;
namespace flag = capture::flag;

namespace {

constexpr std::size_t Chunk = ReportLog::ReportsPerChunk;

// Reports of a fast mouse, each unlike its neighbours in every field, with
// one that does not fit the packed form now and then when `wide` is set.
Report Nth(std::uint64_t n, bool wide) {
    Report r;
    r.timeUs = 5'000'000'000 + std::int64_t(n) * 125;
    r.dx = std::int32_t(n % 61) - 30;
    r.dy = -std::int32_t(n % 37);
    r.wheel = std::int32_t(n % 3) - 1;
    r.hwheel = std::int32_t(n % 5 == 0);
    r.wheelHiRes = r.wheel * 120 + std::int32_t(n % 7);
    r.hwheelHiRes = r.hwheel * -120;
    r.deviceTimeUs = std::uint32_t(n * 997);
    r.buttons = std::uint8_t(n >> 3);
    r.changed = std::uint8_t(n * 7);
    r.flags = std::uint8_t(n % 16);
    r.losses = r.flags & capture::flag::AfterLoss ? 1 : 0;
    if (wide && n % 1000 == 3) {
        switch (n / 1000 % 4) {
        case 0:
            r.dx = 40000;
            break;
        case 1:
            r.wheelHiRes = -40000;
            break;
        case 2:
            r.hwheel = 200;
            break;
        default:
            r.timeUs = std::int64_t{1} << 60;
            break;
        }
    }
    return r;
}

} // namespace

class TestReportLog : public QObject {
    Q_OBJECT

private slots:
    void keepsEveryFieldOfEveryReport_data();
    void keepsEveryFieldOfEveryReport();
    void dropsTheOldestBeyondItsCapacity_data();
    void dropsTheOldestBeyondItsCapacity();
    void holdsAtMost24BytesAReport();
    void clearForgetsEverything();
};

void TestReportLog::keepsEveryFieldOfEveryReport_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<bool>("whole"); // kept whole in the side table
    QTest::newRow("zero") << Report{} << false;
    QTest::newRow("packed limits") << Report{.timeUs = (std::int64_t{1} << 55) - 1,
                                             .dx = 32767,
                                             .dy = -32768,
                                             .wheel = 7,
                                             .hwheel = -8,
                                             .wheelHiRes = -32768,
                                             .hwheelHiRes = 32767,
                                             .deviceTimeUs = 0xFFFFFFFFu,
                                             .buttons = 0xFF,
                                             .changed = 0xFF,
                                             .flags = 0x7F,
                                             .losses = 1}
                                   << false;
    QTest::newRow("earliest packed time") << Report{.timeUs = -(std::int64_t{1} << 55)} << false;
    QTest::newRow("time beyond 56 bits")
        << Report{.timeUs = std::int64_t{1} << 55, .dx = 1} << true;
    QTest::newRow("time far before 0") << Report{.timeUs = INT64_MIN} << true;
    QTest::newRow("dx beyond 16 bits") << Report{.timeUs = 1, .dx = 32768} << true;
    QTest::newRow("dy beyond 16 bits") << Report{.timeUs = 1, .dy = -32769} << true;
    QTest::newRow("notches beyond 4 bits") << Report{.timeUs = 1, .wheel = 8} << true;
    QTest::newRow("horizontal notches beyond 4 bits") << Report{.timeUs = 1, .hwheel = -9} << true;
    QTest::newRow("high resolution beyond 16 bits")
        << Report{.timeUs = 1, .wheelHiRes = INT32_MIN, .hwheelHiRes = INT32_MAX} << true;
    QTest::newRow("every flag bit") << Report{.timeUs = 1, .flags = 0xFF} << true;
    // The AfterLoss flag stands for one loss; more need the whole report.
    QTest::newRow("one loss")
        << Report{.timeUs = 1, .dx = 3, .flags = capture::flag::AfterLoss, .losses = 1} << false;
    QTest::newRow("two losses") << Report{.timeUs = 1,
                                          .flags = capture::flag::AfterLoss,
                                          .losses = 2}
                                << true;
}

void TestReportLog::keepsEveryFieldOfEveryReport() {
    QFETCH(Report, report);
    QFETCH(bool, whole);
    ReportLog log;
    log.append(Nth(1, false));
    log.append(report);
    log.append(Nth(2, false));
    QCOMPARE(log.size(), std::size_t{3});
    QCOMPARE(log.at(0), Nth(1, false));
    QCOMPARE(log.at(1), report);
    QCOMPARE(log.at(2), Nth(2, false));
    QCOMPARE(log.sideTableSize(), std::size_t(whole));
}

void TestReportLog::dropsTheOldestBeyondItsCapacity_data() {
    QTest::addColumn<qulonglong>("capacity");
    QTest::addColumn<qulonglong>("appended");
    QTest::newRow("nothing dropped") << qulonglong(3 * Chunk) << qulonglong(2 * Chunk + 5);
    QTest::newRow("1 of many") << 1ull << qulonglong(Chunk + 2);
    QTest::newRow("across chunk boundaries") << qulonglong(Chunk + 3) << qulonglong(3 * Chunk + 5);
    QTest::newRow("capacity 0 counts as 1") << 0ull << 7ull;
}

void TestReportLog::dropsTheOldestBeyondItsCapacity() {
    QFETCH(qulonglong, capacity);
    QFETCH(qulonglong, appended);
    ReportLog log(capacity);
    for (qulonglong i = 0; i < appended; ++i)
        log.append(Nth(i, true));
    const qulonglong kept = std::min(appended, std::max(capacity, 1ull));
    const qulonglong dropped = appended - kept;
    QCOMPARE(log.size(), std::size_t(kept));
    QCOMPARE(log.dropped(), std::uint64_t(dropped));
    std::size_t wideKept = 0;
    for (std::size_t row = 0; row < log.size(); ++row) {
        QCOMPARE(log.at(row), Nth(dropped + row, true));
        wideKept += (dropped + row) % 1000 == 3;
    }
    // The side table lets go of what went past the capacity.
    QCOMPARE(log.sideTableSize(), wideKept);
}

void TestReportLog::holdsAtMost24BytesAReport() {
    ReportLog log;
    const std::size_t count = 8 * Chunk;
    for (std::size_t i = 0; i < count; ++i)
        log.append(Nth(i, false));
    QCOMPARE(log.sideTableSize(), std::size_t{0});
    QVERIFY2(log.bytesHeld() < count * 24,
             QByteArray::number(double(log.bytesHeld()) / double(count)));
}

void TestReportLog::clearForgetsEverything() {
    ReportLog log(Chunk);
    for (std::size_t i = 0; i < Chunk + 10; ++i)
        log.append(Nth(i, true));
    log.clear();
    QCOMPARE(log.size(), std::size_t{0});
    QCOMPARE(log.dropped(), std::uint64_t{0});
    QCOMPARE(log.sideTableSize(), std::size_t{0});
    QCOMPARE(log.bytesHeld(), std::size_t{0});
    QCOMPARE(log.capacity(), Chunk);
    log.append(Nth(3003, true));
    QCOMPARE(log.at(0), Nth(3003, true));
    QCOMPARE(log.sideTableSize(), std::size_t{1});
}

QTEST_GUILESS_MAIN(TestReportLog)
#include "test_report_log.moc"
