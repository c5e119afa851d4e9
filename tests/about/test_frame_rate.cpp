#include "about/frame_rate.h"
#include "about/frame_rate_text.h"

#include <QTest>

#include <vector>

using about::FrameRate;

Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {

constexpr std::int64_t Hz = 3000000000;

// Runs one frame for each interval, starting from a stamp well past 0.
void Run(FrameRate& rate, timing::TimeStamp& t, const std::vector<qint64>& intervals) {
    for (const qint64 ticks : intervals) {
        t += timing::TimeStamp(ticks);
        rate.frame(t, Hz);
    }
}

} // namespace

class TestFrameRate : public QObject {
    Q_OBJECT

private slots:
    // After one block that settles LastFrameStamp, the next block of 100
    // intervals sets the rate.
    void blockRate_data() {
        QTest::addColumn<std::vector<qint64>>("intervals");
        QTest::addColumn<float>("fps");
        QTest::addColumn<QString>("readout");
        QTest::newRow("100 of 48000000") << std::vector<qint64>(100, 48000000) << 62.5f << "62.5";
        std::vector<qint64> pause(99, 48000000);
        pause.push_back(180000000000);
        // 184752000000 rounded to single precision is 184751996928.
        QTest::newRow("one pause of 60 s")
            << pause << float(3e9 / (184751996928.0 * 0.01)) << "1.6";
        QTest::newRow("1 ms frames") << std::vector<qint64>(100, 3000000) << 1000.0f << "1E3";
        // 2^24 + 1 is not a float: each slot of 1 after one of 2^24 is lost
        // in the single-precision sum.
        std::vector<qint64> lost(100, 1);
        lost[0] = 16777216;
        QTest::newRow("single-precision sum")
            << lost << float(3e9 / (16777216.0 * 0.01)) << "1.79E4";
    }
    void blockRate() {
        QFETCH(std::vector<qint64>, intervals);
        QFETCH(float, fps);
        QFETCH(QString, readout);
        FrameRate rate;
        timing::TimeStamp t = 5000000000000;
        Run(rate, t, std::vector<qint64>(100, 7));
        Run(rate, t, intervals);
        QCOMPARE(rate.FrameIndex, 0);
        // Exactly: QCOMPARE would allow floats to differ in their last digits.
        QVERIFY2(rate.FpsValue == fps, qPrintable(QString::number(double(rate.FpsValue), 'g', 12)));
        QCOMPARE(QString::fromStdString(about::FormatFrameRate(rate.FpsValue, '.')), readout);
    }

    // The counter's whole value goes into the first slot: LastFrameStamp
    // starts at 0.
    void firstFrameRecordsTheCounter() {
        FrameRate rate;
        rate.frame(123456789012345, Hz);
        QCOMPARE(rate.FrameTicks[0], 123456789012345);
        QCOMPARE(rate.FrameIndex, 1);
        QCOMPARE(rate.LastFrameStamp, timing::TimeStamp(123456789012345));
        QVERIFY(rate.FpsValue == 0.0f);
    }

    void readoutChangesEveryHundredFrames() {
        FrameRate rate;
        timing::TimeStamp t = 0;
        for (int frame = 1; frame <= 300; ++frame) {
            // The intervals lengthen steadily, so each block has a rate of its own.
            t += timing::TimeStamp(1000000 + frame * 1000);
            const float before = rate.FpsValue;
            rate.frame(t, Hz);
            QCOMPARE(rate.FrameIndex, frame % 100);
            if (frame < 100)
                QVERIFY(rate.FpsValue == 0.0f);
            else if (frame % 100 != 0)
                QVERIFY(rate.FpsValue == before);
            else
                QVERIFY(rate.FpsValue != before);
        }
    }

    // A counter that runs backwards between two frames counts negative ticks.
    void counterGoingBack() {
        FrameRate rate;
        rate.frame(1000, Hz);
        rate.frame(400, Hz);
        QCOMPARE(rate.FrameTicks[1], -600);
    }
};

QTEST_APPLESS_MAIN(TestFrameRate)
#include "test_frame_rate.moc"
