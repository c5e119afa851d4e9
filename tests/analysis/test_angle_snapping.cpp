/*
 * Checks AngleSnapping's verdict, threshold angle and stroke count on synthetic report streams
 * built by sensor_stream::AxisStrokes. Each data row pairs a stream with its expected result; the
 * test feeds every report through add() in order and then reads result() once.
 */
#include "analysis/angle_snapping.h"

#include "sensor_stream.h"

#include <QtTest>

using analysis::AngleSnapping;
using analysis::SnapVerdict;
using sensor_stream::Reports;
Q_DECLARE_METATYPE(sensor_stream::Reports)

Q_DECLARE_METATYPE(analysis::SnapVerdict)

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
        << sensor_stream::AxisStrokes(8, 0.2, 0) << SnapVerdict::None << 0.0 << 80;
    QTest::newRow("snapped below 3°")
        << sensor_stream::AxisStrokes(8, 0.2, 3) << SnapVerdict::Snapping << 3.0 << 80;
    QTest::newRow("snapped below 5°")
        << sensor_stream::AxisStrokes(8, 0.2, 5) << SnapVerdict::Snapping << 5.0 << 80;
    QTest::newRow("coarse spread, snapped below 3°")
        << sensor_stream::AxisStrokes(8, 0.5, 3) << SnapVerdict::Snapping << 3.0 << 32;
    // A ruler's strokes and a sensor that snaps all of them look the same.
    QTest::newRow("pure axis strokes")
        << sensor_stream::AxisStrokes(8, 0.2, 10) << SnapVerdict::Unknown << 0.0 << 80;
    // Even when the verdict is Unknown, the strokes found are still counted, here 4.
    QTest::newRow("too few strokes")
        << sensor_stream::AxisStrokes(2, 1, 0) << SnapVerdict::Unknown << 0.0 << 4;
    // An empty stream gives Unknown with zero strokes rather than failing.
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
    // The belowDeg column is read only for Snapping rows; the other rows carry 0.0 and it is never
    // compared.
    if (verdict == SnapVerdict::Snapping) {
        // The first stroke above the threshold is within one step of it; its
        // angle is read from whole counts (0.15° at 400 counts).
        QVERIFY2(result.belowDeg >= belowDeg - 0.15 && result.belowDeg <= belowDeg + 0.6,
                 qPrintable(QString::number(result.belowDeg)));
    }
    // The stroke count is checked in every row whatever the verdict; the coarser 0.5 spread in the
    // fourth row yields 32 strokes instead of 80.
    QCOMPARE(result.strokes, std::size_t(strokes));
}

QTEST_APPLESS_MAIN(TestAngleSnapping)
#include "test_angle_snapping.moc"
