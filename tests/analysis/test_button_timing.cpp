/*
 * Checks ButtonTiming, which turns a stream of reports into per-button press and gap statistics,
 * chatter counts, wheel counts, an event log and a press-duration histogram. Feed builds a fresh
 * ButtonTiming with the given chatter threshold and log size and adds every report of a short-form
 * stream in order; each test then reads one view of the result. Button rows cover losses,
 * held-at-start state, backward time and the edges of the threshold, where a gap equal to the
 * threshold counts as chatter.
 */
#include "analysis/button_timing.h"
#include "tests/analysis/button_stream.h"

#include <QtTest>

#include <numeric>

using analysis::ButtonTiming;
using analysis::EventKind;
using analysis::Unmeasured;
using capture::Button;

namespace {

ButtonTiming Feed(const QString& stream, qint64 chatterUs = analysis::DefaultChatterUs,
                  std::size_t logCapacity = ButtonTiming::DefaultLogCapacity) {
    ButtonTiming timing(chatterUs, logCapacity);
    for (const capture::Report& r : ButtonStream(stream))
        timing.add(r);
    return timing;
}

} // namespace

class TestButtonTiming : public QObject {
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void wheel_data();
    void wheel();
    void logTellsTheTimeSinceTheSameButton();
    void histogramBinsMeasuredPresses();
    void onlyRelevantReportsMatter();
    void thresholdIsClamped_data();
    void thresholdIsClamped();
};

void TestButtonTiming::buttons_data() {
    QTest::addColumn<QString>("stream");
    QTest::addColumn<qint64>("chatterUs");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("chatter");
    QTest::addColumn<qint64>("minPress");
    QTest::addColumn<qint64>("minGap");
    QTest::addColumn<qint64>("lastPress");
    QTest::addColumn<qint64>("lastGap");

    const qint64 d = analysis::DefaultChatterUs;
    const qint64 none = Unmeasured;
    const int left = int(Button::Left);
    const int right = int(Button::Right);
    // Presses of 90 and 80 ms, 210 ms apart: the minimum and the last press are both 80 ms.
    QTest::newRow("clean clicks") << "0 L+, 90000 L-, 300000 L+, 380000 L-" << d << left << 2 << 0
                                  << 80000ll << 210000ll << 80000ll << 210000ll;
    // The 1 ms press leaves a 1 ms gap, which is chatter; the last press runs from 2000 to 95000,
    // so 93 ms.
    QTest::newRow("down, up, down within 2 ms") << "0 L+, 1000 L-, 2000 L+, 95000 L-" << d << left
                                                << 2 << 1 << 1000ll << 1000ll << 93000ll << 1000ll;
    // With a single press there is no gap, so both gap figures stay Unmeasured.
    QTest::newRow("long hold") << "0 L+, 5000000 L-" << d << left << 1 << 0 << 5000000ll << none
                               << 5000000ll << none;
    QTest::newRow("double click 120 ms apart is no chatter")
        << "0 L+, 60000 L-, 120000 L+, 180000 L-" << d << left << 2 << 0 << 60000ll << 60000ll
        << 60000ll << 60000ll;
    // Presses of 70, 0.5 and 67 ms with gaps of 1.5 and 1 ms, both chatter.
    QTest::newRow("bounce on release and press")
        << "0 L+, 70000 L-, 71500 L+, 72000 L-, 73000 L+, 140000 L-" << d << left << 3 << 2 << 500ll
        << 1000ll << 67000ll << 1000ll;
    // Left and right overlap: each gap runs from the same button's release.
    QTest::newRow("interleaved, left")
        << "0 L+, 10000 R+, 50000 L-, 60000 R-, 65000 L+, 100000 R+, 120000 L-, 130000 R-" << d
        << left << 2 << 1 << 50000ll << 15000ll << 55000ll << 15000ll;
    // Right's presses last 50 and 30 ms and its gap, 100000 − 60000, is 40 ms, over the threshold.
    QTest::newRow("interleaved, right")
        << "0 L+, 10000 R+, 50000 L-, 60000 R-, 65000 L+, 100000 R+, 120000 L-, 130000 R-" << d
        << right << 2 << 0 << 30000ll << 40000ll << 30000ll << 40000ll;
    // Extra's press overlapping the second side press does not affect side's 40 and 18 ms presses
    // or its 2 ms gap.
    QTest::newRow("side and extra")
        << "0 S+, 40000 S-, 42000 S+, 50000 E+, 60000 S-, 70000 E-" << d << int(Button::Side) << 2
        << 1 << 18000ll << 2000ll << 18000ll << 2000ll;
    // A loss while the button is down leaves the press counted but its duration Unmeasured.
    QTest::newRow("loss between down and up: duration unknown")
        << "0 L+, 50000 !, 90000 L-" << d << left << 1 << 0 << none << none << none << none;
    // The loss voids the 2 ms gap, so it is neither measured nor chatter; both presses are still
    // timed, giving a 68 ms minimum.
    QTest::newRow("loss between up and down: no gap, no chatter")
        << "0 L+, 80000 L-, 81000 !, 82000 L+, 150000 L-" << d << left << 2 << 0 << 68000ll << none
        << 68000ll << none;
    // A press first seen on the report after a loss is counted but not timed, and the 5 ms gap
    // before it is dropped; the gap after its release, 150 ms, is measured again, while the third
    // press never ends.
    QTest::newRow("press seen only after a loss")
        << "0 L+, 80000 L-, 85000 ! L+, 150000 L-, 300000 L+" << d << left << 3 << 0 << 80000ll
        << 150000ll << 80000ll << 150000ll;
    // The release read back after the loss ends the first press untimed and leaves no gap; only
    // the 38 ms press from 52000 is timed.
    QTest::newRow("release lost, state read back")
        << "0 L+, 50000 ! L-, 52000 L+, 90000 L-" << d << left << 2 << 0 << 38000ll << none
        << 38000ll << none;
    // The button already down at the start counts as a press with no known start, yet its release
    // at 80000 starts a measured 5 ms gap, which is chatter.
    QTest::newRow("held when the recording began")
        << "0 =L, 80000 L-, 85000 L+, 140000 L-" << d << left << 2 << 1 << 55000ll << 5000ll
        << 55000ll << 5000ll;
    // The press stamped 150000 comes after a release at 180000; the negative gap is dropped and
    // only the 40 ms press lowers the minimum.
    QTest::newRow("time went backwards") << "100000 L+, 180000 L-, 150000 < L+, 190000 L-" << d
                                         << left << 2 << 0 << 40000ll << none << 40000ll << none;
    QTest::newRow("gap exactly at the threshold is chatter")
        << "0 L+, 50000 L-, 80000 L+, 130000 L-" << d << left << 2 << 1 << 50000ll << 30000ll
        << 50000ll << 30000ll;
    QTest::newRow("gap 1 us over the threshold is not")
        << "0 L+, 50000 L-, 80001 L+, 130000 L-" << d << left << 2 << 0 << 49999ll << 30001ll
        << 49999ll << 30001ll;
    // With a 5 ms threshold the last press runs from 55000 to 130000, so 75 ms.
    QTest::newRow("5 ms threshold, gap 5 ms")
        << "0 L+, 50000 L-, 55000 L+, 130000 L-" << 5000ll << left << 2 << 1 << 50000ll << 5000ll
        << 75000ll << 5000ll;
    QTest::newRow("5 ms threshold, gap 5.001 ms")
        << "0 L+, 50000 L-, 55001 L+, 130000 L-" << 5000ll << left << 2 << 0 << 50000ll << 5001ll
        << 74999ll << 5001ll;
    QTest::newRow("100 ms threshold, gap 100 ms")
        << "0 L+, 50000 L-, 150000 L+, 200000 L-" << 100000ll << left << 2 << 1 << 50000ll
        << 100000ll << 50000ll << 100000ll;
    QTest::newRow("motion between changes nothing")
        << "0 L+, 10000 m, 20000 m, 40000 L-, 41000 m, 45000 L+, 90000 L-" << d << left << 2 << 1
        << 40000ll << 5000ll << 45000ll << 5000ll;
}

void TestButtonTiming::buttons() {
    QFETCH(QString, stream);
    QFETCH(qint64, chatterUs);
    QFETCH(int, button);
    const ButtonTiming timing = Feed(stream, chatterUs);
    const analysis::ButtonStats& s = timing.button(Button(button));
    QTEST(int(s.presses), "presses");
    QTEST(int(s.chatter), "chatter");
    QTEST(qint64(s.minPressUs), "minPress");
    QTEST(qint64(s.minGapUs), "minGap");
    QTEST(qint64(s.lastPressUs), "lastPress");
    QTEST(qint64(s.lastGapUs), "lastGap");

    // The flagged presses in the list agree with the count.
    int flagged = 0;
    // presses() lists every press with its chatter flag, so the flagged ones for this button must
    // equal the counter.
    for (const analysis::Press& p : timing.presses())
        flagged += p.button == Button(button) && p.chatter;
    QCOMPARE(flagged, int(s.chatter));
}

void TestButtonTiming::wheel_data() {
    QTest::addColumn<QString>("stream");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    QTest::addColumn<qint64>("hiResUp");
    QTest::addColumn<qint64>("hiResDown");
    QTest::addColumn<int>("reversals");

    QTest::newRow("slow turns both ways")
        << "0 W+1, 100000 W+1, 200000 W-1" << 2 << 1 << 0ll << 0ll << 0;
    // Each direction change within 30 ms is a reversal: the turns at 25000 and 40000 both come 15
    // ms after the previous notch.
    QTest::newRow("bouncing encoder")
        << "0 W+1, 10000 W+1, 25000 W-1, 40000 W+1" << 3 << 1 << 0ll << 0ll << 2;
    QTest::newRow("reversal exactly at the threshold")
        << "0 W-1, 30000 W+1" << 1 << 1 << 0ll << 0ll << 1;
    QTest::newRow("1 us over the threshold") << "0 W-1, 30001 W+1" << 1 << 1 << 0ll << 0ll << 0;
    QTest::newRow("several notches in one report")
        << "0 W+3, 5000 W-2" << 3 << 2 << 0ll << 0ll << 1;
    // High-resolution steps are summed by direction, 120 each way, apart from the notch counts.
    QTest::newRow("high resolution between notches")
        << "0 W+1 H+120, 4000 H-60, 8000 W-1 H-60" << 1 << 1 << 120ll << 120ll << 1;
    // A loss between notches keeps the direction change from counting as a reversal.
    QTest::newRow("loss between the notches")
        << "0 W+1, 5000 !, 10000 W-1" << 1 << 1 << 0ll << 0ll << 0;
    QTest::newRow("buttons do not break the wheel")
        << "0 W+1, 3000 M+, 6000 M-, 9000 W-1" << 1 << 1 << 0ll << 0ll << 1;
}

void TestButtonTiming::wheel() {
    QFETCH(QString, stream);
    const analysis::WheelStats w = Feed(stream).wheel();
    QTEST(int(w.up), "up");
    QTEST(int(w.down), "down");
    QTEST(qint64(w.hiResUp), "hiResUp");
    QTEST(qint64(w.hiResDown), "hiResDown");
    QTEST(int(w.reversals), "reversals");
}

void TestButtonTiming::logTellsTheTimeSinceTheSameButton() {
    // Seven events go into a log of five, so the first left press and the right press at 1000 drop
    // out and the oldest kept is the left release at 1500.
    const ButtonTiming timing =
        Feed("0 L+, 1000 R+, 1500 L-, 3000 L+, 9000 R-, 90000 L-, 100000 ! W+2", 30000, 5);
    const auto& log = timing.log();
    QCOMPARE(log.size(), std::size_t(5));
    struct Line {
        qint64 time;
        EventKind kind;
        qint64 since;
        bool flagged;
        bool afterLoss;
    };
    // sinceUs is the time since the same button's previous event: the right release at 9000 is
    // 8000 after the right press, skipping left's events, and the press at 3000 comes 1.5 ms after
    // its release, so it is flagged.
    const Line expected[] = {
        {1500, EventKind::Release, 1500, false, false},
        {3000, EventKind::Press, 1500, true, false},
        {9000, EventKind::Release, 8000, false, false},
        {90000, EventKind::Release, 87000, false, false},
        {100000, EventKind::WheelUp, Unmeasured, false, true},
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        QCOMPARE(qint64(log[i].timeUs), expected[i].time);
        QCOMPARE(log[i].kind, expected[i].kind);
        QCOMPARE(qint64(log[i].sinceUs), expected[i].since);
        QCOMPARE(log[i].flagged, expected[i].flagged);
        QCOMPARE(log[i].afterLoss, expected[i].afterLoss);
    }
    QCOMPARE(log[2].button, Button::Right);
    QCOMPARE(log[4].notches, 2);
    QCOMPARE(timing.losses(), 1u);
    QCOMPARE(timing.held(), std::uint8_t(0));
}

void TestButtonTiming::histogramBinsMeasuredPresses() {
    // Durations 1, 4.999, 5, 249.999, 250 ms and 10 s; the lost one is left out.
    const ButtonTiming timing = Feed("0 L+, 1000 L-, 100000 L+, 104999 L-, 200000 L+, 205000 L-,"
                                     "300000 L+, 549999 L-, 600000 L+, 850000 L-,"
                                     "900000 L+, 10900000 L-, 11000000 L+, 11001000 ! L-");
    const auto& counts = timing.histogram().counts;
    // Bins are 5 ms wide from zero: 1 and 4.999 ms fall in bin 0, 5 ms in bin 1, 249.999 ms in bin
    // 49, while 250 ms and the 10 s press both land in bin 50.
    QCOMPARE(counts[0], 2u);
    QCOMPARE(counts[1], 1u);
    QCOMPARE(counts[49], 1u);
    QCOMPARE(counts[50], 2u);
    // The total of six shows the press ended by a lost release is not binned.
    QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0u), 6u);
}

void TestButtonTiming::onlyRelevantReportsMatter() {
    // Relevant keeps the seven reports carrying a button change, wheel step, high-resolution step
    // or loss, and drops the motion-only ones.
    const QString stream = "0 m, 1000 L+, 2000 m, 3000 m, 60000 L-, 61000 m, 62000 L+, 63000 m,"
                           "70000 W-1, 71000 m, 72000 !, 73000 H+30, 80000 L-, 90000 m";
    ButtonTiming all;
    ButtonTiming relevant;
    int kept = 0;
    for (const capture::Report& r : ButtonStream(stream)) {
        all.add(r);
        if (ButtonTiming::Relevant(r)) {
            relevant.add(r);
            ++kept;
        }
    }
    QCOMPARE(kept, 7);
    const auto& a = all.button(Button::Left);
    const auto& b = relevant.button(Button::Left);
    QCOMPARE(b.presses, a.presses);
    QCOMPARE(b.chatter, a.chatter);
    QCOMPARE(b.minPressUs, a.minPressUs);
    QCOMPARE(b.minGapUs, a.minGapUs);
    QCOMPARE(relevant.wheel().hiResUp, std::int64_t{30});
    // Equal log sizes show that motion-only reports add nothing to the log.
    QCOMPARE(relevant.log().size(), all.log().size());
}

void TestButtonTiming::thresholdIsClamped_data() {
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("used");
    QTest::newRow("below") << 1000ll << qint64(analysis::MinChatterUs);
    QTest::newRow("inside") << 12000ll << 12000ll;
    QTest::newRow("above") << 500000ll << qint64(analysis::MaxChatterUs);
}

void TestButtonTiming::thresholdIsClamped() {
    QFETCH(qint64, asked);
    QFETCH(qint64, used);
    // The threshold is clamped to MinChatterUs..MaxChatterUs when the object is built, and
    // chatterUs() returns the clamped value.
    QCOMPARE(qint64(ButtonTiming(asked).chatterUs()), used);
    // A gap of exactly the threshold in use is chatter, one more is not.
    const QString at = QStringLiteral("0 L+, 10 L-, %1 L+").arg(10 + used);
    const QString over = QStringLiteral("0 L+, 10 L-, %1 L+").arg(11 + used);
    // Feeding the asked value rather than the used one shows that the clamped threshold is what
    // decides chatter.
    QCOMPARE(Feed(at, asked).button(Button::Left).chatter, 1u);
    QCOMPARE(Feed(over, asked).button(Button::Left).chatter, 0u);
}

QTEST_APPLESS_MAIN(TestButtonTiming)
#include "test_button_timing.moc"
