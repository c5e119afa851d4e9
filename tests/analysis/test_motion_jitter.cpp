#include "analysis/motion_jitter.h"

#include "sensor_stream.h"

#include <QtTest>

using analysis::JitterVerdict;
using analysis::MotionJitter;
using sensor_stream::Reports;

Q_DECLARE_METATYPE(sensor_stream::Reports)
Q_DECLARE_METATYPE(analysis::JitterVerdict)

namespace {

// Slow diagonals of 200 reports, 2 ms apart, one count of X each; Y steps
// one count every other report (26.6°). With a staircase the minor axis
// goes back one count and forward two once every ten reports: two reversals
// a period, the same net motion.
Reports Diagonals(int strokes, bool staircase, int xStep = 1) {
    Reports out;
    for (int s = 0; s < strokes; ++s) {
        std::int64_t t = sensor_stream::End(out) + 200'000;
        const int sign = s % 2 ? -1 : 1;
        for (int i = 0; i < 200; ++i) {
            const int k = i % 10;
            int dy = k % 2;
            if (staircase && k >= 8)
                dy = k == 8 ? -1 : 2;
            capture::Report r;
            r.timeUs = t += 2000;
            r.dx = sign * xStep;
            r.dy = sign * dy;
            out.push_back(r);
        }
    }
    return out;
}

// Strokes along X: no diagonal to judge.
Reports AlongAxis() {
    Reports out;
    for (int s = 0; s < 5; ++s)
        sensor_stream::Straight(out, sensor_stream::End(out) + 200'000, 2000, 200, 0, 1);
    return out;
}

} // namespace

class TestMotionJitter : public QObject {
    Q_OBJECT

private slots:
    void measuresTheStaircase_data();
    void measuresTheStaircase();
};

void TestMotionJitter::measuresTheStaircase_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<JitterVerdict>("verdict");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<double>("reversalsPer100");
    // 40 reversals over sqrt(200² + 100²) counts a stroke.
    const double staircase = 100 * 40 / std::hypot(200.0, 100.0);
    QTest::newRow("clean diagonals") << Diagonals(5, false) << JitterVerdict::None << 5 << 0.0;
    QTest::newRow("one-count staircase")
        << Diagonals(5, true) << JitterVerdict::Jitter << 5 << staircase;
    QTest::newRow("too fast to see counts")
        << Diagonals(5, true, 8) << JitterVerdict::Unknown << 0 << 0.0;
    QTest::newRow("along an axis") << AlongAxis() << JitterVerdict::Unknown << 0 << 0.0;
}

void TestMotionJitter::measuresTheStaircase() {
    QFETCH(Reports, reports);
    QFETCH(JitterVerdict, verdict);
    QFETCH(int, strokes);
    QFETCH(double, reversalsPer100);
    MotionJitter jitter;
    for (const capture::Report& r : reports)
        jitter.add(r);
    const analysis::MotionJitterResult result = jitter.result();
    QCOMPARE(result.verdict, verdict);
    QCOMPARE(result.strokes, std::size_t(strokes));
    if (verdict == JitterVerdict::Unknown)
        return;
    QVERIFY(qAbs(result.reversalsPer100 - reversalsPer100) < 1e-9);
    // A clean staircase deviates from its line as the ideal one of its
    // stroke does; the jittery one clearly more.
    if (verdict == JitterVerdict::None)
        QVERIFY2(qAbs(result.deviationCounts - result.quantisationCounts) < 0.05,
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(result.deviationCounts)
                                .arg(result.quantisationCounts)));
    else
        QVERIFY2(result.deviationCounts > result.quantisationCounts + 0.1,
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(result.deviationCounts)
                                .arg(result.quantisationCounts)));
}

QTEST_APPLESS_MAIN(TestMotionJitter)
#include "test_motion_jitter.moc"
