#include "analysis/angle_snapping.h"

#include "sensor_stream.h"

#include <QtTest>

using analysis::AngleSnapping;
using analysis::SnapVerdict;
using sensor_stream::Reports;
Q_DECLARE_METATYPE(sensor_stream::Reports)

Q_DECLARE_METATYPE(analysis::SnapVerdict)

namespace {

// Strokes of 400 counts, 4 counts a report at 1000 Hz, 100 ms apart, at
// angles from -8° to 8° off an axis in steps of `stepDeg` (offset so none
// lies on a threshold), alternating between the axes and the directions. A
// snapping sensor reports the strokes under `snapBelowDeg` exactly along
// their axis.
Reports Strokes(double spreadDeg, double stepDeg, double snapBelowDeg) {
    Reports out;
    int n = 0;
    for (double a = -spreadDeg + stepDeg / 4; a <= spreadDeg; a += stepDeg, ++n) {
        const double off = std::abs(a) < snapBelowDeg ? 0 : a;
        const double axis = 90.0 * (n % 4);
        sensor_stream::Straight(out, sensor_stream::End(out) + 100'000, 1000, 400, axis + off, 4);
    }
    return out;
}

} // namespace

class TestAngleSnapping : public QObject {
    Q_OBJECT

private slots:
    void judgesTheSpreadOfAngles_data();
    void judgesTheSpreadOfAngles();
};

void TestAngleSnapping::judgesTheSpreadOfAngles_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<SnapVerdict>("verdict");
    QTest::addColumn<double>("belowDeg");
    QTest::addColumn<int>("strokes");
    QTest::newRow("a hand's spread over ±8°")
        << Strokes(8, 0.2, 0) << SnapVerdict::None << 0.0 << 80;
    QTest::newRow("snapped below 3°") << Strokes(8, 0.2, 3) << SnapVerdict::Snapping << 3.0 << 80;
    QTest::newRow("snapped below 5°") << Strokes(8, 0.2, 5) << SnapVerdict::Snapping << 5.0 << 80;
    QTest::newRow("coarse spread, snapped below 3°")
        << Strokes(8, 0.5, 3) << SnapVerdict::Snapping << 3.0 << 32;
    // A ruler's strokes and a sensor that snaps all of them look the same.
    QTest::newRow("pure axis strokes")
        << Strokes(8, 0.2, 10) << SnapVerdict::Unknown << 0.0 << 80;
    QTest::newRow("too few strokes") << Strokes(2, 1, 0) << SnapVerdict::Unknown << 0.0 << 4;
    QTest::newRow("no motion") << Reports{} << SnapVerdict::Unknown << 0.0 << 0;
}

void TestAngleSnapping::judgesTheSpreadOfAngles() {
    QFETCH(Reports, reports);
    QFETCH(SnapVerdict, verdict);
    QFETCH(double, belowDeg);
    QFETCH(int, strokes);
    AngleSnapping snapping;
    for (const capture::Report& r : reports)
        snapping.add(r);
    const analysis::AngleSnappingResult result = snapping.result();
    QCOMPARE(result.verdict, verdict);
    if (verdict == SnapVerdict::Snapping) {
        // The first stroke above the threshold is within one step of it; its
        // angle is read from whole counts (0.15° at 400 counts).
        QVERIFY2(result.belowDeg >= belowDeg - 0.15 && result.belowDeg <= belowDeg + 0.6,
                 qPrintable(QString::number(result.belowDeg)));
    }
    QCOMPARE(result.strokes, std::size_t(strokes));
}

QTEST_APPLESS_MAIN(TestAngleSnapping)
#include "test_angle_snapping.moc"
