/*
 * Tests the buttons tab from two sides: events sent to its test area stand for what the window
 * sees, and report batches emitted on the device feed's signal stand for what the device sent.
 * Each test feeds one or both, calls refresh, and reads the results back from named value labels,
 * the log list, the histogram or the mouse drawings. Qt Test runs init before each test and
 * cleanup after it, so every test starts with a new fake device set, feed and page. Click builds a
 * press and release pair of reports that feedDevice and feedWindow hand to the page.
 */
#include "app/analysis_page.h"
#include "app/buttons_page.h"
#include "tests/app/form_fixture.h"
#include "tests/edge/fake_devices.h"

#include "edge/device_feed.h"
#include "edge/monotonic_clock.h"
#include "ui/bar_chart.h"
#include "ui/mouse_drawing.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <numeric>

using capture::Report;

namespace {

// Bit masks that go into Report::buttons and Report::changed.
constexpr std::uint8_t LeftBit = capture::ButtonBit(capture::Button::Left);
constexpr std::uint8_t SideBit = capture::ButtonBit(capture::Button::Side);

// A click of the left button at `at` lasting `holdUs`; the reports go into `out`.
void Click(std::vector<Report>& out, std::int64_t at, std::int64_t holdUs,
           std::uint8_t bit = LeftBit) {
    // The press sets the bit in both buttons and changed; the release copies it, so changed keeps
    // the bit while buttons drops to zero. For example, Click(out, 1'000'000, 80'000) gives a
    // press at 1.000 s and a release at 1.080 s.
    Report down;
    down.timeUs = at;
    down.buttons = bit;
    down.changed = bit;
    Report up = down;
    up.timeUs = at + holdUs;
    up.buttons = 0;
    out.push_back(down);
    out.push_back(up);
}

QString Ms(double ms) {
    return QLocale().toString(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

class TestButtonsPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void areaEventsAreCountedAsTheWindowSees_data();
    void areaEventsAreCountedAsTheWindowSees();
    void doubleClickCountsTwoPresses();
    void wheelNotchesAndReversals();
    void chatterOfTheWindow_data();
    void chatterOfTheWindow();
    void deviceChatterHiddenFromTheWindow_data();
    void deviceChatterHiddenFromTheWindow();
    void otherDevicesAreLeftAlone();
    void thresholdAppliesToWhatWasMeasured();
    void drawingsLightWhileHeld();
    void clearEmptiesEverything();
    void everyValueIsNamed();
    void testAreaEventsJoinTheAnalysisRecording();

private:
    // Uses qFatal, so a missing name ends the whole run instead of failing only one check.
    QString value(const char* name) const {
        // ValueLabel has no meta-object of its own: find the QLabel, then check.
        auto* label = dynamic_cast<ui::ValueLabel*>(page->findChild<QLabel*>(QLatin1String(name)));
        if (!label)
            qFatal("no value %s", name);
        return label->value();
    }
    // Emits under the page's own device id, as the capture thread would. The refresh afterwards is
    // what brings the labels up to date.
    void feedDevice(const std::vector<Report>& reports) {
        emit feed->reportsArrived(page->deviceId(), reports);
        page->refresh();
    }
    // Reports go to the page one at a time, in the order given, before a single refresh.
    void feedWindow(const std::vector<Report>& reports) {
        for (const Report& r : reports)
            page->addWindowReport(r);
        page->refresh();
    }

    // Reset in reverse order in cleanup: the page keeps the feed's pointer and the feed was built
    // over the devices' environment, so each goes before what it was given.
    std::unique_ptr<fake_devices::FakeDevices> devices;
    std::unique_ptr<capture::DeviceFeed> feed;
    std::unique_ptr<ButtonsPage> page;
    // Not owned: a widget inside the page, taken in init and left dangling once cleanup resets the
    // page.
    ui::ReportArea* area = nullptr;
};

void TestButtonsPage::init() {
    // One mouse that is read but never moves: the test hands its reports to
    // the feed's signal as the capture thread would.
    devices = std::make_unique<fake_devices::FakeDevices>(fake_devices::Unplugged::Silent);
    // A single present device, so the page picks it and deviceId() is non-zero, which
    // deviceChatterHiddenFromTheWindow checks.
    devices->present = {fake_devices::Node({.number = 7, .name = "Testowa mysz"})};
    feed = std::make_unique<capture::DeviceFeed>(nullptr, devices->environment());
    page = std::make_unique<ButtonsPage>(feed.get());
    page->resize(1000, 700);
    page->show();
    // Mouse events are sent to the area only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    area = page->testArea();
}

void TestButtonsPage::cleanup() {
    page.reset();
    feed.reset();
    devices.reset();
}

void TestButtonsPage::areaEventsAreCountedAsTheWindowSees_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("row");
    QTest::newRow("left") << Qt::LeftButton << "Left";
    QTest::newRow("right") << Qt::RightButton << "Right";
    QTest::newRow("middle") << Qt::MiddleButton << "Middle";
    QTest::newRow("back is the side button") << Qt::BackButton << "Back";
    QTest::newRow("forward is the extra button") << Qt::ForwardButton << "Forward";
}

void TestButtonsPage::areaEventsAreCountedAsTheWindowSees() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, row);
    // Attached before any event, so it counts all six: three presses and three releases.
    QSignalSpy recorded(page.get(), &ButtonsPage::windowReport);
    const QPoint at = area->rect().center();
    for (int i = 0; i < 3; ++i) {
        QTest::mousePress(area, button, {}, at);
        QTest::mouseRelease(area, button, {}, at, 30);
    }
    page->refresh();
    // For the "Left" row this is "lblWindowLeftPresses".
    const QByteArray presses = ("lblWindow" + row + "Presses").toLatin1();
    QCOMPARE(value(presses), QStringLiteral("3"));
    // Every event goes on to the recordings, presses and releases alike.
    QCOMPARE(recorded.count(), 6);
    // The durations are measured, whatever they came to.
    QVERIFY(value(("lblWindow" + row + "MinPress").toLatin1()).endsWith(QLatin1String(" ms")));
    QCOMPARE(page->findChild<QListWidget*>(QStringLiteral("lbxButtonsLog"))->count(), 6);
    // No other row counted them.
    int all = 0;
    // The five rows must add up to 3, so the presses were counted in this row alone.
    for (const char* name : {"Left", "Right", "Middle", "Back", "Forward"})
        all += value(("lblWindow" + QByteArray(name) + "Presses").constData()).toInt();
    QCOMPARE(all, 3);
}

void TestButtonsPage::doubleClickCountsTwoPresses() {
    // What a widget receives for a quick pair of clicks: the second press
    // comes as a double click alone.
    const QPointF at = area->rect().center();
    // The events a widget gets for a quick pair of clicks: press, release, double click, release.
    // down is true for the press and the double click, which carry the button as held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, area->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(area, &event);
    }
    page->refresh();
    QCOMPARE(value("lblWindowLeftPresses"), QStringLiteral("2"));
    // Nothing may stay held once the last release has arrived.
    QCOMPARE(page->timing(ButtonsPage::Window).held(), std::uint8_t(0));
}

// An angle of 120 is one notch. 120, -240 and 120 give two notches up and two down, 240 of angle
// each way, and two changes of direction.
void TestButtonsPage::wheelNotchesAndReversals() {
    const QPointF at = area->rect().center();
    auto turn = [&](int angle) {
        QWheelEvent wheel(at, area->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &wheel);
    };
    turn(120);
    turn(-240);
    turn(120);
    page->refresh();
    QCOMPARE(value("lblWindowWheelUp"), QStringLiteral("2"));
    QCOMPARE(value("lblWindowWheelDown"), QStringLiteral("2"));
    QCOMPARE(value("lblWindowWheelHiRes"), QStringLiteral("240 / 240"));
    // Sent back to back: each turn back comes well within the threshold.
    QCOMPARE(value("lblWindowWheelReversals"), QStringLiteral("2"));

    // A smooth wheel sends parts of a notch: they add up to whole notches,
    // and a part turned back is no notch at all.
    for (int angle : {30, 30, 30, 30, 60, -60, 90})
        turn(angle);
    page->refresh();
    QCOMPARE(value("lblWindowWheelUp"), QStringLiteral("3"));
    QCOMPARE(value("lblWindowWheelDown"), QStringLiteral("2"));
}

// The gap runs from a release to the next press. Against the default threshold of 30 ms, a gap of
// exactly 30 ms still counts as chatter and 31 ms does not.
void TestButtonsPage::chatterOfTheWindow_data() {
    QTest::addColumn<qint64>("gapUs");
    QTest::addColumn<int>("chatter");
    QTest::newRow("5 ms: a bounce") << 5000ll << 1;
    QTest::newRow("exactly 30 ms") << 30000ll << 1;
    QTest::newRow("31 ms") << 31000ll << 0;
    QTest::newRow("200 ms: a person") << 200000ll << 0;
}

void TestButtonsPage::chatterOfTheWindow() {
    QFETCH(qint64, gapUs);
    std::vector<Report> reports;
    Click(reports, 1'000'000, 80'000);
    // First click 1.000 to 1.080 s, second press at 1.080 s plus the gap. A 5000 µs gap therefore
    // shows as Ms(5.0), and the shorter 60 ms hold is both the minimum and the last press.
    Click(reports, 1'080'000 + gapUs, 60'000);
    feedWindow(reports);
    QCOMPARE(value("lblWindowLeftPresses"), QStringLiteral("2"));
    QTEST(value("lblWindowLeftChatter").toInt(), "chatter");
    QCOMPARE(value("lblWindowLeftMinGap"), Ms(gapUs / 1000.0));
    QCOMPARE(value("lblWindowLeftMinPress"), Ms(60));
    QCOMPARE(value("lblWindowLeftLastPress"), Ms(60));
    // The device saw nothing of it.
    QCOMPARE(value("lblDeviceLeftPresses"), QStringLiteral("0"));
    // The log's second line is the one compared with the expected chatter.
    const QString newest =
        page->findChild<QListWidget*>(QStringLiteral("lbxButtonsLog"))->item(1)->text();
    QFETCH(int, chatter);
    QCOMPARE(newest.contains(QStringLiteral("drganie styków")), chatter == 1);
}

void TestButtonsPage::deviceChatterHiddenFromTheWindow_data() {
    QTest::addColumn<bool>("windowSawBounce");
    QTest::addColumn<bool>("windowSawClick");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("debouncing swallowed the bounce") << false << true << "1";
    QTest::newRow("the window got the bounce too") << true << true << "0";
    QTest::newRow("clicked outside the test area") << false << false << "0";
}

void TestButtonsPage::deviceChatterHiddenFromTheWindow() {
    QFETCH(bool, windowSawBounce);
    QFETCH(bool, windowSawClick);
    QVERIFY(page->deviceId() != 0);
    // Long enough ago for every match to be decided.
    const std::int64_t t = timing::MonotonicMicros() - 10'000'000;
    std::vector<Report> device;
    // The device sends an 80 ms press, then a second press 2 ms after its release: one chatter
    // with a 2.0 ms gap.
    Click(device, t, 80'000);
    Click(device, t + 82'000, 50'000);
    feedDevice(device);
    std::vector<Report> window;
    // Without the bounce, the window sees one 130 ms press, from 0.9 ms after the device's press
    // to past its second release, so the device's bounce has no match. With the bounce it sees
    // both presses, and outside the area it sees none. Hidden is 1, 0 and 0 for these three cases.
    if (windowSawClick)
        Click(window, t + 900, windowSawBounce ? 80'000 : 130'000);
    if (windowSawBounce)
        Click(window, t + 82'700, 50'000);
    feedWindow(window);

    QCOMPARE(value("lblDeviceLeftPresses"), QStringLiteral("2"));
    QCOMPARE(value("lblDeviceLeftChatter"), QStringLiteral("1"));
    QCOMPARE(value("lblDeviceLeftMinGap"), Ms(2));
    QTEST(value("lblDeviceLeftHidden"), "hidden");
    auto* log = page->findChild<QListWidget*>(QStringLiteral("lbxButtonsLog"));
    // Every press counted as hidden must also be marked in the log.
    const auto marked = log->findItems(QStringLiteral("okno go nie dostało"), Qt::MatchContains);
    QCOMPARE(QString::number(marked.size()), value("lblDeviceLeftHidden"));
}

void TestButtonsPage::otherDevicesAreLeftAlone() {
    std::vector<Report> device;
    Click(device, 1'000'000, 80'000);
    // A batch under any other id must leave the device row at zero. The same batch under the
    // page's id then counts one press.
    emit feed->reportsArrived(page->deviceId() + 1, device);
    page->refresh();
    QCOMPARE(value("lblDeviceLeftPresses"), QStringLiteral("0"));
    feedDevice(device);
    QCOMPARE(value("lblDeviceLeftPresses"), QStringLiteral("1"));
}

void TestButtonsPage::thresholdAppliesToWhatWasMeasured() {
    std::vector<Report> reports;
    Click(reports, 1'000'000, 80'000);
    // The release is at 1.080 s, so the second press comes 40 ms after it.
    Click(reports, 1'120'000, 60'000); // 40 ms after the release
    feedWindow(reports);
    feedDevice(reports);
    auto* spin = page->findChild<QSpinBox*>(QStringLiteral("spnButtonsChatter"));
    QCOMPARE(spin->value(), 30);
    QCOMPARE(value("lblWindowLeftChatter"), QStringLiteral("0"));
    // Setting the spin box re-evaluates the measured gaps at once, without a refresh call: 40 ms
    // makes the 40 ms gap chatter, 39 ms does not.
    spin->setValue(40);
    QCOMPARE(value("lblWindowLeftChatter"), QStringLiteral("1"));
    QCOMPARE(value("lblDeviceLeftChatter"), QStringLiteral("1"));
    spin->setValue(39);
    QCOMPARE(value("lblWindowLeftChatter"), QStringLiteral("0"));
    // The spin box keeps to 5 to 100 ms, and the timing stores the value in microseconds: 100 ms
    // is 100'000 µs.
    spin->setValue(1);
    QCOMPARE(spin->value(), 5);
    spin->setValue(1000);
    QCOMPARE(spin->value(), 100);
    QCOMPARE(page->timing(ButtonsPage::Device).chatterUs(), 100'000);
    // Set from the program: the spin box follows, clamped the same way.
    page->setChatterMs(40);
    QCOMPARE(spin->value(), 40);
    QCOMPARE(value("lblDeviceLeftChatter"), QStringLiteral("1"));
    page->setChatterMs(2);
    QCOMPARE(spin->value(), 5);
    QCOMPARE(page->timing(ButtonsPage::Window).chatterUs(), 5'000);
    // A new threshold only reclassifies gaps; the device's two presses still stand.
    QCOMPARE(value("lblDeviceLeftPresses"), QStringLiteral("2"));
}

void TestButtonsPage::drawingsLightWhileHeld() {
    auto* windowMouse = page->findChild<ui::MouseDrawing*>(QStringLiteral("pbxButtonsWindowMouse"));
    auto* deviceMouse = page->findChild<ui::MouseDrawing*>(QStringLiteral("pbxButtonsDeviceMouse"));
    const QPoint at = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, at);
    page->refresh();
    // A press in the area lights only the window's drawing.
    QCOMPARE(windowMouse->held(), ui::MouseDrawing::Left);
    QCOMPARE(deviceMouse->held(), std::uint8_t(0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, at);
    page->refresh();
    QCOMPARE(windowMouse->held(), std::uint8_t(0));

    Report thumb;
    thumb.timeUs = timing::MonotonicMicros();
    thumb.buttons = SideBit;
    thumb.changed = SideBit;
    // The device's side button shows as Back on the drawing.
    feedDevice({thumb});
    QCOMPARE(deviceMouse->held(), ui::MouseDrawing::Back);
    Report wheel;
    wheel.timeUs = thumb.timeUs + 1000;
    wheel.buttons = SideBit;
    wheel.wheel = -1;
    feedDevice({wheel});
    QCOMPARE(deviceMouse->wheel(), -1);
    // The notch goes dark by itself.
    QTRY_COMPARE_WITH_TIMEOUT(deviceMouse->wheel(), 0, 2000);
}

void TestButtonsPage::clearEmptiesEverything() {
    std::vector<Report> reports;
    Click(reports, 1'000'000, 80'000);
    Click(reports, 1'082'000, 60'000);
    feedWindow(reports);
    feedDevice(reports);
    auto* log = page->findChild<QListWidget*>(QStringLiteral("lbxButtonsLog"));
    auto* histogram = page->findChild<ui::BarChart*>(QStringLiteral("pbxButtonsHistogram"));
    // Four reports from each side make eight log lines.
    QCOMPARE(log->count(), 8);
    auto total = [&](std::size_t s) {
        const auto& counts = histogram->series().at(s).counts;
        // Starting from 0u keeps the sum unsigned, matching the 2u it is compared with.
        return std::accumulate(counts.begin(), counts.end(), 0u);
    };
    QCOMPARE(total(0), 2u);
    QCOMPARE(total(1), 2u);

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnButtonsClear")),
                      Qt::LeftButton);
    QCOMPARE(value("lblWindowLeftPresses"), QStringLiteral("0"));
    QCOMPARE(value("lblDeviceLeftChatter"), QStringLiteral("0"));
    // With no presses left, a duration label shows the dash and not a number.
    QCOMPARE(value("lblDeviceLeftMinPress"), QStringLiteral("—"));
    QCOMPARE(log->count(), 0);
    QCOMPARE(total(0) + total(1), 0u);
    // Measuring goes on after a clear.
    feedWindow(reports);
    QCOMPARE(value("lblWindowLeftPresses"), QStringLiteral("2"));
}

void TestButtonsPage::everyValueIsNamed() {
    QList<ui::ValueLabel*> values;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (auto* v = dynamic_cast<ui::ValueLabel*>(label))
            values << v;
    // Five buttons of five values in the window, six in the device, four of the wheel each.
    QCOMPARE(values.size(), 5 * 5 + 5 * 6 + 2 * 4);
    QSet<QString> names;
    for (const ui::ValueLabel* v : values) {
        QVERIFY(!v->objectName().isEmpty());
        QCOMPARE(v->accessibleDescription(), v->objectName());
        // The spoken value is the label's text, or a phrase that stands in for the no-measurement
        // mark.
        const QString spoken =
            v->value() == ui::NoMeasurement() ? QStringLiteral("brak pomiaru") : v->value();
        QVERIFY2(v->accessibleName().endsWith(QStringLiteral(": ") + spoken),
                 qPrintable(v->accessibleName()));
        names.insert(v->objectName());
    }
    // A set as large as the list means no two labels share a name.
    QCOMPARE(names.size(), values.size());
    // The tab's controls need an accessible name as well.
    for (const char* control : {"spnButtonsChatter", "btnButtonsClear", "cbxButtonsDevice",
                                "pbxButtonsArea", "lbxButtonsLog", "pbxButtonsHistogram"}) {
        auto* w = page->findChild<QWidget*>(QLatin1String(control));
        QVERIFY2(w && !w->accessibleName().isEmpty(), control);
    }
}

void TestButtonsPage::testAreaEventsJoinTheAnalysisRecording() {
    FormFixture fixture;
    TfrmTrevalo& form = fixture.show();
    form.pctrlTrevalo->setCurrentWidget(form.tshButtons);
    ui::ReportArea* formArea = form.buttonsPage->testArea();
    const QPoint at = formArea->rect().center();
    const analysis::AnalysisSource& window =
        form.analysisPage->session().source(AnalysisPage::Window);

    // Clicks count in the analysis session's window source only between startRecording and
    // stopRecording. Each recorded click adds a press and a release, and the press carries the
    // right button bit.
    QTest::mouseClick(formArea, Qt::LeftButton, {}, at);
    QCOMPARE(window.log.size(), std::size_t(0));
    form.analysisPage->startRecording();
    QTest::mouseClick(formArea, Qt::RightButton, {}, at);
    QCOMPARE(window.log.size(), std::size_t(2));
    QCOMPARE(window.log.at(0).buttons, capture::ButtonBit(capture::Button::Right));
    form.analysisPage->stopRecording();
    QTest::mouseClick(formArea, Qt::LeftButton, {}, at);
    QCOMPARE(window.log.size(), std::size_t(2));
    // The tab itself counted every click, recorded or not.
    QCOMPARE(form.buttonsPage->timing(ButtonsPage::Window).button(capture::Button::Left).presses,
             2u);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included below.
QTEST_MAIN(TestButtonsPage)
#include "test_buttons_page.moc"
