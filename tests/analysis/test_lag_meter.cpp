#include "analysis/lag_meter.h"

#include "sensor_stream.h"

#include <QtTest>

#include <algorithm>
#include <random>

using analysis::LagMeter;
using analysis::Mouse;
using sensor_stream::Reports;

Q_DECLARE_METATYPE(sensor_stream::Reports)

namespace {

constexpr std::int64_t Start = 10'000'000;

// Hand motion in counts of mouse A at `us`: strokes back and forth a few
// times a second, up to about 30 counts a ms.
void Hand(double us, double& x, double& y) {
    const double s = us * 1e-6;
    const double tau = 2 * std::numbers::pi;
    x = 1800 * std::sin(tau * 1.3 * s) + 700 * std::sin(tau * 2.9 * s + 1) +
        300 * std::sin(tau * 4.1 * s + 2);
    y = 1200 * std::sin(tau * 0.7 * s + 0.5) + 500 * std::sin(tau * 3.3 * s + 2.5);
}

struct MouseB {
    double delayMs = 0;
    int average = 1;       // a moving average over this many of its reports
    double noise = 0;      // counts of white noise on its position
    double ratio = 1;      // its resolution over A's
    std::int64_t periodUs = 1000;
};

// Both mice polled every periodUs for `seconds`; B sees the hand delayMs
// later, smoothed and noisy as asked.
void Make(const MouseB& b, double seconds, Reports& outA, Reports& outB) {
    const int n = int(seconds * 1e6 / double(b.periodUs));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, b.noise > 0 ? b.noise : 1);
    std::vector<double> hx(std::size_t(n) + 1);
    std::vector<double> hy(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        Hand(double(i * b.periodUs), hx[std::size_t(i)], hy[std::size_t(i)]);
    sensor_stream::Follow(outA, Start, b.periodUs, n, [&](int i, double& x, double& y) {
        x = hx[std::size_t(i)];
        y = hy[std::size_t(i)];
    });
    // Noise drawn once a report, in order, so the path is the same however
    // often the generator asks for a position.
    std::vector<double> nx(std::size_t(n) + 1);
    std::vector<double> ny(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        nx[std::size_t(i)] = b.noise > 0 ? b.noise * noise(random) / (b.noise > 0 ? 1 : 1) : 0;
        ny[std::size_t(i)] = b.noise > 0 ? b.noise * noise(random) : 0;
    }
    const std::int64_t delay = std::llround(b.delayMs * 1000);
    sensor_stream::Follow(outB, Start + delay, b.periodUs, n, [&](int i, double& x, double& y) {
        x = y = 0;
        for (int k = 0; k < b.average; ++k) {
            const std::size_t at = std::size_t(std::max(0, i - k));
            x += hx[at];
            y += hy[at];
        }
        x = b.ratio * x / b.average + nx[std::size_t(i)];
        y = b.ratio * y / b.average + ny[std::size_t(i)];
    });
}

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

Q_DECLARE_METATYPE(MouseB)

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
    QTest::newRow("twice the resolution, delayed 1 ms")
        << MouseB{.delayMs = 1, .ratio = 2} << 1.0;
    QTest::newRow("8000 Hz, delayed 0.5 ms, averaged over 8")
        << MouseB{.delayMs = 0.5, .average = 8, .periodUs = 125} << 0.5 + 3.5 * 0.125;
}

void TestLagMeter::findsTheLag() {
    QFETCH(MouseB, b);
    QFETCH(double, lagMs);
    Reports a;
    Reports bReports;
    Make(b, 6, a, bReports);
    const analysis::LagResult r = Measure(a, bReports);
    QVERIFY(r.overlap);
    QVERIFY(r.measured);
    QVERIFY2(qAbs(r.lagMs - lagMs) <= 0.0, qPrintable(QString::number(r.lagMs, 'f', 4) + " u " + QString::number(*r.uncertaintyMs,'f',4) + " c " + QString::number(r.correlation) + " ratio " + QString::number(*r.countsRatio)));
    QVERIFY(r.uncertaintyMs);
    QVERIFY2(*r.uncertaintyMs < 0.0, qPrintable(QString::number(*r.uncertaintyMs, 'f', 4)));
    QVERIFY2(r.correlation > 0.95, qPrintable(QString::number(r.correlation)));
    QVERIFY(r.countsRatio);
    QVERIFY2(qAbs(*r.countsRatio / b.ratio - 1) < 0.02, qPrintable(QString::number(*r.countsRatio)));
}

void TestLagMeter::recordingsApartDoNotOverlap() {
    Reports a;
    Reports b;
    Make(MouseB{}, 1, a, b);
    for (capture::Report& r : b)
        r.timeUs += 2'000'000;
    const analysis::LagResult r = Measure(a, b);
    QVERIFY(!r.overlap);
    QVERIFY(!r.measured);
}

QTEST_APPLESS_MAIN(TestLagMeter)
#include "test_lag_meter.moc"
