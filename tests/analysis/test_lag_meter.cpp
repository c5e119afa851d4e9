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

} // namespace

Q_DECLARE_METATYPE(sensor_stream::MouseB)

class TestLagMeter : public QObject {
    Q_OBJECT

private slots:
    void findsTheLag_data();
    void findsTheLag();
    void recordingsApartDoNotOverlap();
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

QTEST_APPLESS_MAIN(TestLagMeter)
#include "test_lag_meter.moc"
