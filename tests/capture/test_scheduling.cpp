#include "capture/scheduling.h"

#include <QtTest>

using capture::Scheduling;
using capture::SchedulingKind;

Q_DECLARE_METATYPE(SchedulingKind)

class TestScheduling : public QObject {
    Q_OBJECT

private slots:
    void takesTheBestThatIsAllowed_data();
    void takesTheBestThatIsAllowed();
};

void TestScheduling::takesTheBestThatIsAllowed_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<int>("rtkitGrants"); // 0: RealtimeKit absent or refusing
    QTest::addColumn<int>("niceFloor");   // the lowest nice allowed
    QTest::addColumn<int>("currentNice");
    QTest::addColumn<SchedulingKind>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("askedRtkit");
    QTest::newRow("root or CAP_SYS_NICE")
        << true << 20 << -20 << 0 << SchedulingKind::Fifo << capture::CapturePriority << false;
    QTest::newRow("desktop with RealtimeKit")
        << false << 15 << 0 << 0 << SchedulingKind::RealtimeKit << 15 << true;
    QTest::newRow("RLIMIT_NICE 30 allows -10")
        << false << 0 << -10 << 0 << SchedulingKind::Nice << -10 << true;
    QTest::newRow("nothing allowed")
        << false << 0 << 0 << 0 << SchedulingKind::Unchanged << 0 << true;
    QTest::newRow("started niced, may only go back to 0")
        << false << 0 << 0 << 5 << SchedulingKind::Nice << 0 << true;
    QTest::newRow("already at the floor")
        << false << 0 << -5 << -5 << SchedulingKind::Unchanged << -5 << true;
}

void TestScheduling::takesTheBestThatIsAllowed() {
    QFETCH(bool, fifo);
    QFETCH(int, rtkitGrants);
    QFETCH(int, niceFloor);
    QFETCH(int, currentNice);
    QFETCH(SchedulingKind, kind);
    QFETCH(int, value);
    QFETCH(bool, askedRtkit);

    bool rtkitAsked = false;
    int nice = currentNice;
    capture::SchedulingCalls calls;
    int fifoAsked = 0;
    calls.setFifo = [&](int priority) {
        fifoAsked = priority;
        return fifo;
    };
    calls.askRealtimeKit = [&](int) -> std::optional<int> {
        rtkitAsked = true;
        if (rtkitGrants == 0)
            return std::nullopt;
        return rtkitGrants;
    };
    calls.currentNice = [&] { return nice; };
    calls.setNice = [&](int wanted) {
        if (wanted < niceFloor)
            return false;
        nice = wanted;
        return true;
    };
    QCOMPARE(capture::RaiseScheduling(calls), (Scheduling{kind, value}));
    QCOMPARE(fifoAsked, capture::CapturePriority);
    QCOMPARE(rtkitAsked, askedRtkit);
    if (kind == SchedulingKind::Nice)
        QCOMPARE(nice, value);
    else if (kind != SchedulingKind::Unchanged || !askedRtkit)
        QCOMPARE(nice, currentNice);
}

QTEST_APPLESS_MAIN(TestScheduling)
#include "test_scheduling.moc"
