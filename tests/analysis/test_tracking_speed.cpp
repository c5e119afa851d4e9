/*
 * Feeds synthetic report streams from sensor_stream into analysis::TrackingSpeed one report at a
 * time, then checks the single result: the peak speed in counts per second and, for each spin-out,
 * its stamp, whether it was a direction flip, and the speed just before it. The data table holds
 * six streams: a clean fast stroke, a dropout, a flip, a dropout while speeding up, two strokes
 * with a pause between them and slow motion. The clean stroke and the last two must give no
 * spin-out.
 */
#include "analysis/tracking_speed.h"

#include "sensor_stream.h"

#include <QtTest>

using analysis::TrackingSpeed;
using sensor_stream::Reports;

// Lets Reports be a QTest data column.
Q_DECLARE_METATYPE(sensor_stream::Reports)

namespace {

// Base stamp in microseconds for every stream, so expected spin-out stamps read as Start plus an
// offset.
constexpr std::int64_t Start = 1'000'000;

// Two strokes with a calm stop between them, the second after 30 ms.
Reports TwoStrokes(double top) {
    Reports out = sensor_stream::FastStroke(Start, top);
    // A second, separate stroke whose stamps are all moved 530'000 µs later; the case expects no
    // spin-out across the gap between the copies.
    for (capture::Report r : sensor_stream::FastStroke(Start, top)) {
        r.timeUs += 530'000;
        out.push_back(r);
    }
    return out;
}

// Slow motion: one count every 5 ms for a second.
Reports Crawl() {
    Reports out;
    sensor_stream::Follow(out, Start, 1000, 1000, [](int i, double& x, double& y) {
        // x rises by 0.2 a step, so a whole count appears every fifth step; this matches the
        // expected peak of 200 counts/s.
        x = i * 0.2;
        y = 0;
    });
    return out;
}

} // namespace

class TestTrackingSpeed : public QObject {
    Q_OBJECT

private slots:
    void findsSpinOutsAtTheirSpeed_data();
    void findsSpinOutsAtTheirSpeed();
};

void TestTrackingSpeed::findsSpinOutsAtTheirSpeed_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<double>("maxCountsPerS");
    QTest::addColumn<QList<std::int64_t>>("spinOutsUs");
    QTest::addColumn<QList<bool>>("flips");
    QTest::addColumn<double>("spinOutCountsPerS");
    QTest::newRow("clean at 60000 counts/s") << sensor_stream::FastStroke(Start, 60) << 60000.0
                                             << QList<std::int64_t>{} << QList<bool>{} << 0.0;
    // The spin-out is expected at the dropout's start, 200'000 µs after Start, and it is not a
    // flip.
    QTest::newRow("counts gone for 8 ms at 60000 counts/s")
        << sensor_stream::Dropout(Start, sensor_stream::FastStroke(Start, 60), 200, 8) << 60000.0
        << QList<std::int64_t>{Start + 200'000} << QList<bool>{false} << 60000.0;
    // The flip is expected one millisecond ahead of the 250 passed to Flip, at Start + 249'000.
    QTest::newRow("direction flipped at 60000 counts/s")
        << sensor_stream::Flip(Start, sensor_stream::FastStroke(Start, 60), 250) << 60000.0
        << QList<std::int64_t>{Start + 249'000} << QList<bool>{true} << 60000.0;
    // The peak is still the stroke's 60000, but the speed at the spin-out is expected at half of
    // that, early in the stroke.
    QTest::newRow("counts gone while speeding up, at 30000 counts/s")
        << sensor_stream::Dropout(Start, sensor_stream::FastStroke(Start, 60), 50, 8) << 60000.0
        << QList<std::int64_t>{Start + 50'000} << QList<bool>{false} << 30000.0;
    QTest::newRow("a calm stop and a new stroke")
        << TwoStrokes(60) << 60000.0 << QList<std::int64_t>{} << QList<bool>{} << 0.0;
    QTest::newRow("slow sporadic reports")
        << Crawl() << 200.0 << QList<std::int64_t>{} << QList<bool>{} << 0.0;
}

void TestTrackingSpeed::findsSpinOutsAtTheirSpeed() {
    QFETCH(Reports, reports);
    QFETCH(double, maxCountsPerS);
    QFETCH(QList<std::int64_t>, spinOutsUs);
    QFETCH(QList<bool>, flips);
    QFETCH(double, spinOutCountsPerS);
    TrackingSpeed speed;
    for (const capture::Report& r : reports)
        speed.add(r);
    // The peak tolerance below for the clean stroke is 250 + 60000 × 0.002 = 370 counts/s; for the
    // 200 counts/s crawl it is 250.4.
    const analysis::TrackingSpeedResult& result = speed.result();
    // Speed over 4 ms of whole counts: within a count of the truth.
    QVERIFY2(qAbs(result.maxCountsPerS - maxCountsPerS) <= 250 + maxCountsPerS * 0.002,
             qPrintable(QString::number(result.maxCountsPerS)));
    // Spin-outs are compared by index, so they must come out in stream order, with flips aligned
    // to them.
    QCOMPARE(result.spinOutCount, std::size_t(spinOutsUs.size()));
    for (qsizetype i = 0; i < spinOutsUs.size(); ++i) {
        QCOMPARE(result.spinOuts[std::size_t(i)].timeUs, spinOutsUs[i]);
        QCOMPARE(result.spinOuts[std::size_t(i)].flip, flips[i]);
        // The speed over the 4 ms before it; speeding up, 2 ms behind.
        const double got = result.spinOuts[std::size_t(i)].countsPerS;
        // Five per cent: at 60000 counts/s the speed may be off by up to 3000.
        QVERIFY2(qAbs(got - spinOutCountsPerS) <= spinOutCountsPerS * 0.05,
                 qPrintable(QString::number(got)));
    }
}

// No QApplication is made, since no widget is used.
QTEST_APPLESS_MAIN(TestTrackingSpeed)
#include "test_tracking_speed.moc"
