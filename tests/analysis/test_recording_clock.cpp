/*
 * Table-driven checks of two clock helpers. ClockOf takes a declared stamp clock as given and,
 * when it is Unknown, chooses by the size of the first timestamp. SameClock decides whether two
 * recordings share a clock.
 */
#include "analysis/recording_clock.h"

#include <QtTest>

using analysis::RecordingClock;
using capture::StampClock;

// Registered so both enums can be QTest data columns.
Q_DECLARE_METATYPE(capture::StampClock)
Q_DECLARE_METATYPE(analysis::RecordingClock)

class TestRecordingClock : public QObject {
    Q_OBJECT

private slots:
    void clockOfARecording_data() {
        QTest::addColumn<StampClock>("declared");
        QTest::addColumn<qint64>("firstUs");
        QTest::addColumn<RecordingClock>("clock");
        QTest::newRow("declared monotonic, whatever the stamps")
            << StampClock::Monotonic << qint64(0) << RecordingClock::Monotonic;
        QTest::newRow("declared realtime")
            << StampClock::Realtime << qint64(5'000'000) << RecordingClock::Realtime;
        // With the clock unknown, a first stamp under one second means times count from the first
        // event, an hour's worth means monotonic, and a far larger one means realtime.
        QTest::newRow("evemu-record's first event")
            << StampClock::Unknown << qint64(0) << RecordingClock::FromFirstEvent;
        QTest::newRow("within the first second")
            << StampClock::Unknown << qint64(999'999) << RecordingClock::FromFirstEvent;
        QTest::newRow("an hour after boot")
            << StampClock::Unknown << qint64(3'600'000'000) << RecordingClock::Monotonic;
        QTest::newRow("the wall clock in 2026")
            << StampClock::Unknown << qint64(1'781'000'000'000'000) << RecordingClock::Realtime;
    }
    void clockOfARecording() {
        QFETCH(StampClock, declared);
        QFETCH(qint64, firstUs);
        QFETCH(RecordingClock, clock);
        QCOMPARE(analysis::ClockOf(declared, firstUs), clock);
    }

    void sameClock_data() {
        QTest::addColumn<RecordingClock>("a");
        QTest::addColumn<RecordingClock>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("monotonic")
            << RecordingClock::Monotonic << RecordingClock::Monotonic << true;
        QTest::newRow("realtime") << RecordingClock::Realtime << RecordingClock::Realtime << true;
        // Two recordings each timed from their own first event are not on the same clock, even
        // though both use FromFirstEvent.
        QTest::newRow("each from its first event")
            << RecordingClock::FromFirstEvent << RecordingClock::FromFirstEvent << false;
        QTest::newRow("monotonic and realtime")
            << RecordingClock::Monotonic << RecordingClock::Realtime << false;
    }
    void sameClock() {
        QFETCH(RecordingClock, a);
        QFETCH(RecordingClock, b);
        QFETCH(bool, same);
        QCOMPARE(analysis::SameClock(a, b), same);
    }
};

QTEST_APPLESS_MAIN(TestRecordingClock)
#include "test_recording_clock.moc"
