/*
 * Tests ButtonsSession, which keeps two ButtonTiming measurements: one fed by window reports, one
 * fed by reports of the device chosen with chooseDevice. Each test feeds both sides, then acts: it
 * changes the threshold, chooses a device or clears, and reads timing(), at() and newestEvents().
 * The Moment from at(now) gives lit wheels, hidden chatter per button and the next time it
 * changes. Summary renders every measured value as text, so that a session side can be checked
 * against Fresh, a ButtonTiming measured from scratch on the same reports.
 */
#include "analysis/buttons_session.h"
#include "tests/analysis/button_stream.h"

#include <QtTest>

using analysis::ButtonsSession;
using analysis::ButtonTiming;
using capture::Button;

namespace {

// Device id passed to chooseDevice and addDeviceReports; the device-choice rows use 7 for choosing
// the same device again.
constexpr int Mouse = 7;
// 10 s, past every stamp and arrival in these streams, so at(Later) sees every light gone dark and
// every press old enough to judge.
constexpr qint64 Later = 10'000'000;
// Compared with nextChangeUs.value_or(Never), so -1 in a row means the moment expects no further
// change.
constexpr qint64 Never = -1;

// Everything a ButtonTiming measured, one line, so two can be compared and
// a difference read.
QString Summary(const ButtonTiming& t) {
    // Each arg fills the lowest remaining placeholder, so %1 to %3 take threshold, held and losses
    // in that order.
    QStringList parts{QStringLiteral("threshold %1 held %2 losses %3")
                          .arg(t.chatterUs())
                          .arg(t.held())
                          .arg(t.losses())};
    // One line per button index from 0 to ButtonCount - 1, each index turned into a Button.
    for (int b = 0; b < capture::ButtonCount; ++b) {
        const analysis::ButtonStats& s = t.button(Button(b));
        parts << QStringLiteral("button %1: %2 presses %3 chatter, press %4/%5 gap %6/%7")
                     .arg(b)
                     .arg(s.presses)
                     .arg(s.chatter)
                     .arg(s.lastPressUs)
                     .arg(s.minPressUs)
                     .arg(s.lastGapUs)
                     .arg(s.minGapUs);
    }
    // The wheel's notch counts, high-resolution units, reversals and last direction and time share
    // one line.
    const analysis::WheelStats& w = t.wheel();
    parts << QStringLiteral("wheel %1 up %2 down, %3/%4 units, %5 reversals, last %6 at %7")
                 .arg(w.up)
                 .arg(w.down)
                 .arg(w.hiResUp)
                 .arg(w.hiResDown)
                 .arg(w.reversals)
                 .arg(w.lastDirection)
                 .arg(w.lastTimeUs);
    // Every logged event in log order, so events that differ only in order also make the summaries
    // differ.
    for (const analysis::ButtonEvent& e : t.log())
        parts << QStringLiteral("event %1 kind %2 button %3 since %4 notches %5 flagged %6 loss %7")
                     .arg(e.timeUs)
                     .arg(int(e.kind))
                     .arg(int(e.button))
                     .arg(e.sinceUs)
                     .arg(e.notches)
                     .arg(e.flagged)
                     .arg(e.afterLoss);
    // One line per recorded press with its chatter flag.
    for (const analysis::Press& p : t.presses())
        parts << QStringLiteral("press %1 button %2 chatter %3")
                     .arg(p.timeUs)
                     .arg(int(p.button))
                     .arg(p.chatter);
    // Histogram bins are listed in their stored order.
    QStringList bins;
    for (std::uint32_t count : t.histogram().counts)
        bins << QString::number(count);
    parts << QStringLiteral("histogram ") + bins.join(QLatin1Char(' '));
    return parts.join(QLatin1Char('\n'));
}

// The reference measurement: a new ButtonTiming at chatterUs, fed every report in order. Rows
// outside the range pass the requested value here, not the value the session applies.
ButtonTiming Fresh(const std::vector<capture::Report>& reports, qint64 chatterUs) {
    ButtonTiming timing(chatterUs);
    for (const capture::Report& r : reports)
        timing.add(r);
    return timing;
}

// Parses the stream and hands each report to the window side, all with the same arrival time (0
// unless given).
void FeedWindow(ButtonsSession& session, const QString& stream, qint64 arrivedUs = 0) {
    for (const capture::Report& r : ButtonStream(stream))
        session.addWindowReport(r, arrivedUs);
}

// Chatter summed over every button, as an unsigned count.
std::uint32_t Chatter(const ButtonTiming& t) {
    std::uint32_t all = 0;
    for (int b = 0; b < capture::ButtonCount; ++b)
        all += t.button(Button(b)).chatter;
    return all;
}

} // namespace

// Each test slot reads its rows from the matching _data slot.
class TestButtonsSession : public QObject {
    Q_OBJECT

private slots:
    void anotherThresholdMeasuresAllAgain_data();
    void anotherThresholdMeasuresAllAgain();
    void choosingAnotherDeviceResetsOnlyItsSide_data();
    void choosingAnotherDeviceResetsOnlyItsSide();
    void chatterHiddenFromTheWindow_data();
    void chatterHiddenFromTheWindow();
    void wheelLightsFromArrival_data();
    void wheelLightsFromArrival();
    void newestEventsOfBothSources_data();
    void newestEventsOfBothSources();
};

// applied is what chatterUs() reports after the change. The others count chatter returns and wheel
// reversals whose gap is at most the threshold, using the gaps listed below.
void TestButtonsSession::anotherThresholdMeasuresAllAgain_data() {
    QTest::addColumn<qint64>("chatterUs");
    QTest::addColumn<qint64>("applied");
    QTest::addColumn<int>("windowChatter");
    QTest::addColumn<int>("deviceChatter");
    QTest::addColumn<int>("windowReversals");
    QTest::addColumn<int>("deviceReversals");

    // The window's left button comes back after 10, 35 and 42 ms, its wheel
    // turns back after 20 ms; the device's left after 6 and 50 ms, its right
    // after 3 ms, its wheel turns back after 45 ms.
    QTest::newRow("below the range") << 1'000ll << 5'000ll << 0 << 1 << 0 << 0;
    QTest::newRow("5 ms") << 5'000ll << 5'000ll << 0 << 1 << 0 << 0;
    // A gap equal to the threshold counts: at 10 ms the window's 10 ms return counts (1), and so
    // do the device's 6 and 3 ms returns (2). The 20 ms wheel turn does not count yet.
    QTest::newRow("10 ms, exactly a gap") << 10'000ll << 10'000ll << 1 << 2 << 0 << 0;
    const qint64 standard = analysis::DefaultChatterUs;
    // The default lies between the window's 20 ms wheel turn and its 35 ms return: one chatter and
    // one reversal there, while the device's 6 and 3 ms returns count and its 45 ms turn does not.
    QTest::newRow("default") << standard << standard << 1 << 2 << 1 << 0;
    QTest::newRow("42 ms") << 42'000ll << 42'000ll << 3 << 2 << 1 << 0;
    // 1 s is lowered to 100 ms, as the first row raises 1 ms to 5 ms. At 100 ms every gap listed
    // counts, including the device's 50 ms return and 45 ms wheel turn.
    QTest::newRow("above the range") << 1'000'000ll << 100'000ll << 3 << 3 << 1 << 1;
}

void TestButtonsSession::anotherThresholdMeasuresAllAgain() {
    QFETCH(qint64, chatterUs);
    QFETCH(qint64, applied);
    const auto window =
        ButtonStream("0 L+, 80000 L-, 90000 L+, 150000 L-, 185000 L+, 240000 L-, 282000 L+, "
                     "300000 L-, 400000 W+1 H+120, 420000 W-1 H-120, 470000 W-1 H-120, 600000 m, "
                     "700000 R+ !, 760000 R-");
    const auto device = ButtonStream("1000 L+, 60000 L-, 66000 L+, 120000 L-, 170000 L+, "
                                     "230000 L-, 1000000 W-1, 1045000 W+1, 1200000 R+, "
                                     "1202000 R-, 1205000 R+, 1300000 R-");
    ButtonsSession session;
    // The device must be chosen before its reports are fed, or addDeviceReports would not measure
    // them.
    session.chooseDevice(Mouse);
    for (const capture::Report& r : window)
        session.addWindowReport(r, 0);
    session.addDeviceReports(Mouse, device, 0);

    // From another threshold than the first, so nothing of either remains.
    session.setChatterUs(analysis::MaxChatterUs);
    session.setChatterUs(chatterUs);

    // The session reports the clamped value, not the requested one.
    QCOMPARE(session.chatterUs(), applied);
    // The whole summary must match a fresh measurement, so no count, minimum, log entry or
    // histogram bin may carry over from the MaxChatterUs pass.
    QCOMPARE(Summary(session.timing(ButtonsSession::Window)), Summary(Fresh(window, chatterUs)));
    QCOMPARE(Summary(session.timing(ButtonsSession::Device)), Summary(Fresh(device, chatterUs)));
    QTEST(int(Chatter(session.timing(ButtonsSession::Window))), "windowChatter");
    QTEST(int(Chatter(session.timing(ButtonsSession::Device))), "deviceChatter");
    QTEST(int(session.timing(ButtonsSession::Window).wheel().reversals), "windowReversals");
    QTEST(int(session.timing(ButtonsSession::Device).wheel().reversals), "deviceReversals");
}

// another is what chooseDevice returns. Presses and wheel light are read just after the action;
// devicePressesThen is read after one more left press is fed for fedDevice.
void TestButtonsSession::choosingAnotherDeviceResetsOnlyItsSide_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("another");
    QTest::addColumn<int>("windowPresses");
    QTest::addColumn<int>("devicePresses");
    QTest::addColumn<int>("windowWheel");
    QTest::addColumn<int>("deviceWheel");
    QTest::addColumn<int>("fedDevice");
    QTest::addColumn<int>("devicePressesThen");

    // Choosing 7 again returns false and keeps the device side: its press and lit wheel (-1) stay,
    // and one more press for 7 makes 2.
    QTest::newRow("the same device again")
        << "choose 7" << 7 << false << 1 << 1 << 1 << -1 << 7 << 2;
    // A new device returns true and empties only the device side; the window keeps its press and
    // lit wheel, and reports of 8 are measured.
    QTest::newRow("another device") << "choose 8" << 8 << true << 1 << 0 << 1 << 0 << 8 << 1;
    // After 8 is chosen, reports still sent for 7 are not measured.
    QTest::newRow("the one before no longer counts")
        << "choose 8" << 8 << true << 1 << 0 << 1 << 0 << 7 << 0;
    // Choosing 0 also returns true and resets the device side, and reports sent for id 0 are not
    // counted either.
    QTest::newRow("no device") << "choose 0" << 0 << true << 1 << 0 << 1 << 0 << 0 << 0;
    // clear empties both sides but keeps device 7 and the threshold, so 7's next press counts as
    // the first.
    QTest::newRow("clear keeps the device") << "clear" << 7 << false << 0 << 0 << 0 << 0 << 7 << 1;
}

void TestButtonsSession::choosingAnotherDeviceResetsOnlyItsSide() {
    QFETCH(QString, action);
    QFETCH(int, fedDevice);
    const qint64 threshold = 40'000;
    ButtonsSession session(threshold);
    session.chooseDevice(Mouse);
    // Both sides arrive at 100 ms; at 120 ms the window's notch up and the device's notch down are
    // still lit, if kept.
    FeedWindow(session, QStringLiteral("0 L+, 50000 L-, 60000 W+1"), 100'000);
    session.addDeviceReports(Mouse, ButtonStream("0 L+, 50000 L-, 60000 W-1"), 100'000);

    bool another = false;
    if (action == QLatin1String("clear"))
        session.clear();
    else
        another = session.chooseDevice(action.section(QLatin1Char(' '), 1).toInt());

    QTEST(another, "another");
    QTEST(session.deviceId(), "chosen");
    QCOMPARE(session.chatterUs(), threshold);
    QTEST(int(session.timing(ButtonsSession::Window).button(Button::Left).presses),
          "windowPresses");
    QTEST(int(session.timing(ButtonsSession::Device).button(Button::Left).presses),
          "devicePresses");
    // 20 ms after arrival, well inside the 100 ms that the wheel test shows a light lasting.
    const ButtonsSession::Moment moment = session.at(120'000);
    QTEST(moment.litWheel[ButtonsSession::Window], "windowWheel");
    QTEST(moment.litWheel[ButtonsSession::Device], "deviceWheel");

    // Measuring goes on, for the chosen device only.
    session.addDeviceReports(fedDevice, ButtonStream("200000 L+, 250000 L-"), 300'000);
    QTEST(int(session.timing(ButtonsSession::Device).button(Button::Left).presses),
          "devicePressesThen");
}

// hiddenLeft and hiddenRight count device presses the window never received. nextChange is when
// the moment's answer changes, or Never.
void TestButtonsSession::chatterHiddenFromTheWindow_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("window");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("hiddenLeft");
    QTest::addColumn<int>("hiddenRight");
    QTest::addColumn<qint64>("nextChange");

    // The device's button bounces 2 ms after its release.
    const QString leftBounce = QStringLiteral("0 L+, 80000 L-, 82000 L+, 132000 L-");
    // The window sees one press spanning the device's two, so the device's bounce press at 82 ms
    // is hidden.
    QTest::newRow("debouncing swallowed the bounce")
        << leftBounce << "900 L+, 131000 L-" << Later << 1 << 0 << Never;
    QTest::newRow("the window got the bounce too")
        << leftBounce << "900 L+, 80500 L-, 82700 L+, 132500 L-" << Later << 0 << 0 << Never;
    // With no window presses at all, no device press is counted as hidden.
    QTest::newRow("clicked outside the test area") << leftBounce << "" << Later << 0 << 0 << Never;
    QTest::newRow("too young to tell")
        << leftBounce << "900 L+, 131000 L-" << 90'000ll << 0 << 0 << 107'001ll;
    QTest::newRow("1 us before it can be told")
        << leftBounce << "900 L+, 131000 L-" << 106'999ll << 0 << 0 << 107'001ll;
    QTest::newRow("told once the tolerance has passed")
        << leftBounce << "900 L+, 131000 L-" << 107'000ll << 1 << 0 << Never;
    // The right button's bounce is hidden, while the later left press matches the window's left
    // press 0.4 ms after it.
    QTest::newRow("per button") << "0 R+, 80000 R-, 82000 R+, 132000 R-, 300000 L+, 350000 L-"
                                << "900 R+, 131000 R-, 300400 L+, 350400 L-" << Later << 0 << 1
                                << Never;
    QTest::newRow("a window press of another button is no match")
        << leftBounce << "900 L+, 80500 L-, 82700 R+, 132500 R-" << Later << 1 << 0 << Never;
}

void TestButtonsSession::chatterHiddenFromTheWindow() {
    QFETCH(QString, device);
    QFETCH(QString, window);
    QFETCH(qint64, now);
    QFETCH(qint64, nextChange);
    QFETCH(int, hiddenLeft);
    QFETCH(int, hiddenRight);
    ButtonsSession session;
    session.chooseDevice(Mouse);
    // Device and window both arrive at 0, so the arrival time does not affect which presses are
    // judged.
    session.addDeviceReports(Mouse, ButtonStream(device), 0);
    FeedWindow(session, window);

    const ButtonsSession::Moment moment = session.at(now);
    QCOMPARE(int(moment.hiddenByButton[std::size_t(Button::Left)]), hiddenLeft);
    QCOMPARE(int(moment.hiddenByButton[std::size_t(Button::Right)]), hiddenRight);
    QCOMPARE(moment.nextChangeUs.value_or(Never), nextChange);
    // hiddenChatter has one entry per device press, hidden or not.
    QCOMPARE(moment.hiddenChatter.size(), session.timing(ButtonsSession::Device).presses().size());

    // The log marks the same presses, the device's own only.
    int marked = 0;
    // 100 is more lines than these streams make, so every hidden line is checked.
    for (const ButtonsSession::LogLine& line : session.newestEvents(moment, 100)) {
        if (!line.hidden)
            continue;
        ++marked;
        QVERIFY(line.source == ButtonsSession::Device);
        QVERIFY(line.event->kind == analysis::EventKind::Press);
        QVERIFY(line.event->flagged);
    }
    QCOMPARE(marked, hiddenLeft + hiddenRight);
}

// windowWheel and deviceWheel are the lit notch's direction, +1, -1 or 0 when dark; nextChange is
// the earliest moment a light goes dark.
void TestButtonsSession::wheelLightsFromArrival_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("windowWheel");
    QTest::addColumn<int>("deviceWheel");
    QTest::addColumn<qint64>("nextChange");

    // The window's notch up arrives at 1 s, the device's notch down at 1.05 s.
    QTest::newRow("both just arrived") << 1'050'000ll << 1 << -1 << 1'150'000ll;
    QTest::newRow("1 us before the first goes dark") << 1'149'999ll << 1 << -1 << 1'150'000ll;
    QTest::newRow("the window's dark") << 1'150'000ll << 0 << -1 << 1'200'000ll;
    QTest::newRow("1 us before the second goes dark") << 1'199'999ll << 0 << -1 << 1'200'000ll;
    QTest::newRow("both dark") << 1'200'000ll << 0 << 0 << Never;
}

void TestButtonsSession::wheelLightsFromArrival() {
    QFETCH(qint64, now);
    QFETCH(qint64, nextChange);
    ButtonsSession session;
    session.chooseDevice(Mouse);
    // Stamped 1 ms before it arrives, so the window side also goes by arrival and not by stamp.
    FeedWindow(session, QStringLiteral("999000 W+1"), 1'000'000);
    // Stamped long before it arrived: the light goes by arrival.
    session.addDeviceReports(Mouse, ButtonStream("400000 W-1"), 1'050'000);

    const ButtonsSession::Moment moment = session.at(now);
    QTEST(moment.litWheel[ButtonsSession::Window], "windowWheel");
    QTEST(moment.litWheel[ButtonsSession::Device], "deviceWheel");
    QCOMPARE(moment.nextChangeUs.value_or(Never), nextChange);
}

void TestButtonsSession::newestEventsOfBothSources_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lines");
    // Of events at one time, the window's first.
    QTest::newRow("all") << 10 << "D60000 W50000 W10000 D10000 W0";
    QTest::newRow("the newest two") << 2 << "D60000 W50000";
    // A count of zero gives no lines.
    QTest::newRow("none") << 0 << "";
}

void TestButtonsSession::newestEventsOfBothSources() {
    QFETCH(int, count);
    ButtonsSession session;
    session.chooseDevice(Mouse);
    FeedWindow(session, QStringLiteral("0 L+, 10000 W+1, 50000 L-, 70000 m"));
    // The device's press at 10 ms shares a stamp with the window's notch, which fixes the tie
    // order.
    session.addDeviceReports(Mouse, ButtonStream("10000 R+, 60000 R-"), 0);

    QStringList lines;
    // Judged at Later, so every event has been received.
    for (const ButtonsSession::LogLine& line :
         session.newestEvents(session.at(Later), std::size_t(count)))
        lines << (line.source == ButtonsSession::Window ? QStringLiteral("W")
                                                        : QStringLiteral("D")) +
                     QString::number(line.event->timeUs);
    QTEST(lines.join(QLatin1Char(' ')), "lines");
}

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestButtonsSession)
#include "test_buttons_session.moc"
