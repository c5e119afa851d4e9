#include "analysis/lag_meter.h"

#include "sensor_stream.h"

#include <QtTest>

#include <algorithm>

using analysis::LagMeter;
using analysis::Mouse;
using sensor_stream::MouseB;
using sensor_stream::Reports;

Q_DECLARE_METATYPE(sensor_stream::Reports)

namespace {

// Both streams interleaved in time, as two event nodes deliver them.
analysis::LagResult Measure(const Reports& a, const Reports& b) {
    LagMeter meter;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].timeUs <= b[j].timeUs))
            meter.add(Mouse::A, a[i++]);
        else
            meter.add(Mouse::B, b[j++]);
    }
    meter.finish();
    return meter.result();
}

// Every report from `fromUs` on moved `byUs` later: a pause cut into a
// recording, or a recording moved elsewhere in time.
Reports Moved(Reports reports, std::int64_t fromUs, std::int64_t byUs) {
    for (capture::Report& r : reports)
        if (r.timeUs >= fromUs)
            r.timeUs += byUs;
    return reports;
}

Reports OneReport(std::int64_t timeUs) {
    capture::Report r;
    r.timeUs = timeUs;
    r.dx = 3;
    return {r};
}

constexpr std::int64_t Day = 86'400'000'000;

} // namespace

Q_DECLARE_METATYPE(sensor_stream::MouseB)

class TestLagMeter : public QObject {
    Q_OBJECT

private slots:
    void findsTheLag_data();
    void findsTheLag();
    void recordingsApartDoNotOverlap();
    void recordingsFarApartAreRefusedAtOnce_data();
    void recordingsFarApartAreRefusedAtOnce();
    void aLongPauseIsPassed_data();
    void aLongPauseIsPassed();
    void aRecordingAgainstItself_data();
    void aRecordingAgainstItself();
};

void TestLagMeter::findsTheLag_data() {
    QTest::addColumn<MouseB>("b");
    QTest::addColumn<double>("lagMs");
    for (const double d : {0.5, 1.0, 2.0, 4.0}) {
        QTest::addRow("delayed %.1f ms", d) << MouseB{.delayMs = d} << d;
        // A moving average of 4 reports at 1 ms lags by 1.5 ms more.
        QTest::addRow("delayed %.1f ms, averaged over 4", d)
            << MouseB{.delayMs = d, .average = 4} << d + 1.5;
        QTest::addRow("delayed %.1f ms, with noise", d) << MouseB{.delayMs = d, .noise = 1} << d;
        QTest::addRow("delayed %.1f ms, averaged over 4, with noise", d)
            << MouseB{.delayMs = d, .average = 4, .noise = 1} << d + 1.5;
    }
    QTest::newRow("B leads by 2 ms") << MouseB{.delayMs = -2} << -2.0;
    QTest::newRow("delayed 0.3 ms, between bins") << MouseB{.delayMs = 0.3} << 0.3;
    QTest::newRow("twice the resolution, delayed 1 ms") << MouseB{.delayMs = 1, .ratio = 2} << 1.0;
    QTest::newRow("8000 Hz, delayed 0.5 ms, averaged over 8")
        << MouseB{.delayMs = 0.5, .average = 8, .periodUs = 125} << 0.5 + 3.5 * 0.125;
}

void TestLagMeter::findsTheLag() {
    QFETCH(MouseB, b);
    QFETCH(double, lagMs);
    Reports a;
    Reports bReports;
    sensor_stream::TwoMice(b, 6, a, bReports);
    const analysis::LagResult r = Measure(a, bReports);
    QVERIFY(r.overlap);
    QVERIFY(r.measured);
    QVERIFY2(qAbs(r.lagMs - lagMs) <= 0.1, qPrintable(QString::number(r.lagMs, 'f', 4)));
    QVERIFY(r.uncertaintyMs);
    QVERIFY2(*r.uncertaintyMs < 0.05, qPrintable(QString::number(*r.uncertaintyMs, 'f', 4)));
    QVERIFY2(r.correlation > 0.95, qPrintable(QString::number(r.correlation)));
    QVERIFY(r.countsRatio);
    QVERIFY2(qAbs(*r.countsRatio / b.ratio - 1) < 0.02,
             qPrintable(QString::number(*r.countsRatio)));
}

void TestLagMeter::recordingsApartDoNotOverlap() {
    Reports a;
    Reports b;
    sensor_stream::TwoMice(MouseB{}, 1, a, b);
    for (capture::Report& r : b)
        r.timeUs += 2'000'000;
    const analysis::LagResult r = Measure(a, b);
    QVERIFY(!r.overlap);
    QVERIFY(!r.measured);
}

// Stepping through every bin of the time between them took 3.6 s a day:
// these would take minutes, or for ever.
void TestLagMeter::recordingsFarApartAreRefusedAtOnce_data() {
    QTest::addColumn<Reports>("a");
    QTest::addColumn<Reports>("b");
    QTest::newRow("one report each, a year apart") << OneReport(1'000'000) << OneReport(365 * Day);
    QTest::newRow("one report each, the second near 10^12 s")
        << OneReport(1'000'000) << OneReport(999'999'990'000'000'000);
    Reports a;
    Reports b;
    sensor_stream::TwoMice(MouseB{}, 2, a, b);
    QTest::newRow("two seconds each, a week apart") << a << Moved(b, 0, 7 * Day);
    QTest::newRow("two seconds each, B first, a week apart") << Moved(a, 0, 7 * Day) << b;
}

void TestLagMeter::recordingsFarApartAreRefusedAtOnce() {
    QFETCH(Reports, a);
    QFETCH(Reports, b);
    const analysis::LagResult r = Measure(a, b);
    QVERIFY(r.any[0] && r.any[1]);
    QVERIFY(!r.overlap);
    QVERIFY(!r.measured);
}

// Both mice still for a while in the middle of the recording: the lag is
// the same whatever the length of the pause (a week took 23 s), and stamps
// near the largest a recording holds change nothing. The pause cuts a
// stroke short, so the seconds around it disagree more than the others.
void TestLagMeter::aLongPauseIsPassed_data() {
    QTest::addColumn<std::int64_t>("pauseUs");
    QTest::addColumn<std::int64_t>("shiftUs"); // of the whole recording
    QTest::newRow("ten seconds") << std::int64_t{10'000'000} << std::int64_t{0};
    QTest::newRow("a week") << 7 * Day << std::int64_t{0};
    QTest::newRow("a year, near 10^12 s") << 365 * Day << std::int64_t{999'900'000'000'000'000};
}

void TestLagMeter::aLongPauseIsPassed() {
    QFETCH(std::int64_t, pauseUs);
    QFETCH(std::int64_t, shiftUs);
    Reports a;
    Reports b;
    sensor_stream::TwoMice(MouseB{.delayMs = 2, .average = 4}, 6, a, b);
    // B reports what A did 2 ms later: its part after the pause starts so.
    const std::int64_t pauseAt = sensor_stream::TwoMiceStart + 3'000'000;
    const auto paused = [&](std::int64_t pause, std::int64_t shift) {
        return Measure(Moved(Moved(a, pauseAt, pause), 0, shift),
                       Moved(Moved(b, pauseAt + 2000, pause), 0, shift));
    };
    const analysis::LagResult reference = paused(2'000'000, 0);
    const analysis::LagResult r = paused(pauseUs, shiftUs);
    QVERIFY(r.overlap);
    QVERIFY(r.measured);
    QVERIFY2(qAbs(r.lagMs - 3.5) <= 0.1, qPrintable(QString::number(r.lagMs, 'f', 4)));
    QCOMPARE(r.lagMs, reference.lagMs);
    QCOMPARE(r.correlation, reference.correlation);
    QCOMPARE(r.blocks, reference.blocks);
    QVERIFY(r.uncertaintyMs && reference.uncertaintyMs);
    QCOMPARE(*r.uncertaintyMs, *reference.uncertaintyMs);
    QVERIFY(r.countsRatio);
    QVERIFY2(qAbs(*r.countsRatio - 1) < 0.02, qPrintable(QString::number(*r.countsRatio)));
}

// A recording compared with itself lags itself by nothing, or by an amount
// that cannot be told; never by a made-up one, and it always overlaps itself.
void TestLagMeter::aRecordingAgainstItself_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<bool>("measured");
    Reports a;
    Reports b;
    sensor_stream::TwoMice(MouseB{}, 3, a, b);
    QTest::newRow("three seconds of motion") << a << true;
    QTest::newRow("one report") << OneReport(1'000'000) << false;
    Reports oneStamp;
    for (int i = 0; i < 1000; ++i)
        oneStamp.push_back(OneReport(5'000'000).front());
    QTest::newRow("a thousand reports on one stamp") << oneStamp << false;
    Reports falling = a;
    for (std::size_t i = 0; i < falling.size(); ++i)
        falling[i].timeUs = a[falling.size() - 1 - i].timeUs;
    QTest::newRow("every stamp going back") << falling << false;
    // Every other report stamped half a period back: read in time order
    // beside itself, the two copies took turns differently (-1.72 ms).
    Reports backAndForth = a;
    for (std::size_t i = 1; i < backAndForth.size(); i += 2)
        backAndForth[i].timeUs -= 1500;
    QTest::newRow("stamps going back and forth") << backAndForth << true;
}

void TestLagMeter::aRecordingAgainstItself() {
    QFETCH(Reports, reports);
    QFETCH(bool, measured);
    const analysis::LagResult r = Measure(reports, reports);
    QVERIFY(r.overlap);
    QCOMPARE(r.measured, measured);
    if (measured)
        QCOMPARE(r.lagMs, 0.0);
    for (int mouse : {0, 1})
        QCOMPARE(r.wentBack[mouse],
                 std::uint64_t(std::count_if(
                     reports.begin() + 1, reports.end(),
                     [&, last = reports.front().timeUs](const capture::Report& x) mutable {
                         const bool back = x.timeUs < last;
                         last = std::max(last, x.timeUs);
                         return back;
                     })));
}

QTEST_APPLESS_MAIN(TestLagMeter)
#include "test_lag_meter.moc"
