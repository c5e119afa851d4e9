/*
 * Checks RateLog, which keeps int32 values in chunks of EntriesPerChunk entries, with at(0) the
 * oldest entry still kept. Appending counting values lets each kept entry name the append it came
 * from, so size(), dropped() and at() are checked by plain arithmetic and bytesHeld() against
 * about 4 bytes an entry.
 */
#include "measure/rate_log.h"

#include <QtTest>

using measure::RateLog;

namespace {

constexpr std::size_t Chunk = RateLog::EntriesPerChunk;

} // namespace

class TestRateLog : public QObject {
    Q_OBJECT

private slots:
    void keepsEntriesInOrder();
    void dropsTheOldestBeyondItsCapacity_data();
    void dropsTheOldestBeyondItsCapacity();
    void memoryStaysBoundedWhenFull();
    void capacityBelowOneCountsAsOne();
};

void TestRateLog::keepsEntriesInOrder() {
    RateLog log;
    // Two full chunks plus 7, so the rows read below fall on both sides of each chunk boundary.
    const std::size_t count = 2 * Chunk + 7;
    for (std::size_t i = 0; i < count; ++i)
        log.append(std::int32_t(i) - 1000);
    QCOMPARE(log.size(), count);
    QCOMPARE(log.dropped(), std::uint64_t{0});
    for (std::size_t row : {std::size_t{0}, Chunk - 1, Chunk, 2 * Chunk, count - 1})
        QCOMPARE(log.at(row), std::int32_t(row) - 1000);
    // About 4 bytes an entry once a few chunks are in use.
    QVERIFY(log.bytesHeld() <= 3 * Chunk * 4 + 64);
}

void TestRateLog::dropsTheOldestBeyondItsCapacity_data() {
    QTest::addColumn<qulonglong>("capacity");
    QTest::addColumn<qulonglong>("appended");
    QTest::newRow("3 of 5") << 3ull << 5ull;
    QTest::newRow("full, nothing dropped") << 5ull << 5ull;
    QTest::newRow("1 of many") << 1ull << qulonglong(Chunk + 2);
    QTest::newRow("across chunk boundaries") << qulonglong(Chunk + 3) << qulonglong(3 * Chunk + 5);
}

void TestRateLog::dropsTheOldestBeyondItsCapacity() {
    QFETCH(qulonglong, capacity);
    QFETCH(qulonglong, appended);
    RateLog log(capacity);
    for (qulonglong i = 0; i < appended; ++i)
        log.append(std::int32_t(i));
    // Entry i holds i, so row 0 holds the drop count: capacity 3 with 5 appended drops 2 and keeps
    // 2, 3, 4.
    const qulonglong dropped = appended - capacity;
    QCOMPARE(log.size(), std::size_t(capacity));
    QCOMPARE(log.dropped(), std::uint64_t(dropped));
    QCOMPARE(log.at(0), std::int32_t(dropped));
    QCOMPARE(log.at(log.size() / 2), std::int32_t(dropped + log.size() / 2));
    QCOMPARE(log.at(log.size() - 1), std::int32_t(appended - 1));
}

void TestRateLog::memoryStaysBoundedWhenFull() {
    RateLog log(2 * Chunk);
    for (std::size_t i = 0; i < 2 * Chunk; ++i)
        log.append(1);
    const std::size_t full = log.bytesHeld();
    // Once full, memory may exceed its full size by at most one chunk of 4-byte entries plus 64
    // bytes, however many appends follow.
    for (std::size_t i = 0; i < 10 * Chunk; ++i) {
        log.append(2);
        QVERIFY(log.bytesHeld() <= full + Chunk * 4 + 64);
    }
    QCOMPARE(log.at(0), 2);
}

void TestRateLog::capacityBelowOneCountsAsOne() {
    // Capacity 0 is taken as 1, so the second append pushes out the first.
    RateLog log(0);
    log.append(7);
    log.append(8);
    QCOMPARE(log.size(), std::size_t{1});
    QCOMPARE(log.at(0), 8);
}

QTEST_APPLESS_MAIN(TestRateLog)
#include "test_rate_log.moc"
