/*
 * Tests the sensor page by feeding it reports by hand and reading its controls back by object
 * name. Each test function gets a new feed with two fake mice and a new page that is shown and
 * active. The test then emits reports as the feed's signal. Passes start and stop with Space or
 * the pass button, and refresh() runs before live values are read. Flaw tests use their own
 * buttons, or Space once the flaws tab is shown. Stroke builds report series by spreading a total
 * motion over reports 1 ms apart. Expected strings are Polish with decimal commas, because
 * initTestCase sets that default locale.
 */
#include "app/sensor_page.h"

#include "app/flaw_panel.h"
#include "edge/device_feed.h"
#include "edge/monotonic_clock.h"
#include "tests/analysis/motion_stream.h"
#include "tests/analysis/sensor_stream.h"
#include "tests/edge/fake_devices.h"
#include "ui/bar_chart.h"
#include "ui/report_area.h"
#include "ui/trace_plot.h"
#include "ui/value_label.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <vector>

using capture::Report;
using motion_stream::Motion;
using Reports = std::vector<capture::Report>;

namespace {

// A feed that finds two USB mice, whose names have the characters a hardware
// database match must not take literally, and opens each to a pipe nobody
// writes into: the reports are handed to the page by the test, as the
// feed's signal.
struct HandFeed {
    // present is filled in the constructor before the feed is created from this object's
    // environment, so the feed is built over both mice; the tests rely on their order as index 0
    // and 1.
    fake_devices::FakeDevices devices{fake_devices::Unplugged::Silent};
    std::unique_ptr<capture::DeviceFeed> feed;

    HandFeed() {
        devices.present = {fake_devices::Node({.number = 5, .name = "Mouse: Pro*5"}),
                           fake_devices::Node({.number = 6, .name = "Mouse: Pro*6"})};
        feed = std::make_unique<capture::DeviceFeed>(nullptr, devices.environment());
    }
    // Ids come from the feed's own list in its order: index 0 is the mouse the page picks first,
    // index 1 the other one.
    int id(std::size_t index) const { return feed->devices().at(index).id; }
    // The span only borrows the caller's vector, and the page gets the reports through the feed's
    // signal as if the feed had read them itself.
    void send(int id, const std::vector<Report>& reports) {
        emit feed->reportsArrived(id, std::span<const Report>(reports));
    }
};

// The i-th of `count` shares of `total`, the first ones one larger.
int Share(int total, int count, int i) {
    // Needs count > 0. The remainder goes to the first shares, one each, with the sign of total:
    // Share(10, 4, i) gives 3, 3, 2, 2 and Share(-10, 4, i) gives -3, -3, -2, -2, so every split
    // sums back to total exactly.
    return total / count + (i < std::abs(total % count) ? (total < 0 ? -1 : 1) : 0);
}

// `count` reports 1 ms apart from `startUs`, summing to (x, y).
std::vector<Report> Stroke(std::int64_t startUs, int count, int x, int y) {
    // Stroke(0, 400, 3150, -40) gives 350 reports of 8 and 50 of 7 on X (2800 + 350 = 3150), and
    // -1 on Y for the first 40 reports only.
    std::vector<Report> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Motion(startUs + i * 1000, Share(x, count, i), Share(y, count, i)));
    return out;
}

// qFatal stops the whole run when a control's object name is wrong, instead of letting a test go
// on with a null pointer.
template <class W> W* Find(QWidget& page, const char* name) {
    W* w = page.findChild<W*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Reads the text a ValueLabel shows, so the expected strings carry the locale's formatting and the
// page's dash for "no value".
QString Value(QWidget& page, const char* name) {
    return Find<ui::ValueLabel>(page, name)->value();
}

} // namespace

// hand_ must outlive page_, because the page is built over hand_'s feed; cleanup resets them in
// that order, and the declaration order gives the same order on destruction.
class TestSensorPage : public QObject {
    Q_OBJECT

    std::unique_ptr<HandFeed> hand_;
    std::unique_ptr<SensorPage> page_;

    // Space toggles a pass only while the page has focus, which init makes sure of; refresh is
    // called before the stop so the page has taken the reports in.
    void pass(const std::vector<Report>& reports) {
        QTest::keyClick(page_.get(), Qt::Key_Space);
        QVERIFY(page_->passRunning());
        hand_->send(page_->deviceId(), reports);
        page_->refresh();
        QTest::keyClick(page_.get(), Qt::Key_Space);
        QVERIFY(!page_->passRunning());
    }

    // setCurrentIndex emits the combo box's change signal, so the page reacts as it would to a
    // user's choice.
    void choose(const char* name, int index) {
        Find<QComboBox>(*page_, name)->setCurrentIndex(index);
    }

    // Space acts on the part that is shown, so flaw tests need this tab to be current first.
    void showFlaws() {
        Find<QTabWidget>(*page_, "tabSensorParts")->setCurrentWidget(page_->flaws());
    }

    // One flaw test from its button: start, the reports, stop.
    void runFlaw(const char* button, const std::vector<Report>& reports) {
        // The button's caption toggles between the stop and start labels, which shows that each
        // click started or ended the test.
        Find<QPushButton>(*page_, button)->click();
        QCOMPARE(Find<QPushButton>(*page_, button)->text(), QString("Koniec testu"));
        hand_->send(page_->deviceId(), reports);
        Find<QPushButton>(*page_, button)->click();
        QCOMPARE(Find<QPushButton>(*page_, button)->text(), QString("Początek testu"));
    }

private slots:
    // Sets a decimal comma for every formatted value checked below, and QLocale().toString follows
    // the same grouping.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // A new feed and page for each test function, so no passes or test sessions carry over.
    // Waiting for activation lets key clicks reach the page.
    void init() {
        hand_ = std::make_unique<HandFeed>();
        page_ = std::make_unique<SensorPage>(hand_->feed.get());
        page_->resize(1016, 700);
        page_->show();
        QApplication::setActiveWindow(page_.get());
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    }
    void cleanup() {
        page_.reset();
        hand_.reset();
    }

    // With both mice readable, the page picks the first one listed, and the combo box offers both.
    void firstReadableMouseChosen() {
        QCOMPARE(page_->deviceId(), hand_->id(0));
        QCOMPARE(Find<QComboBox>(*page_, "cbxSensorDevice")->count(), 2);
    }

    // cpi is the count along the chosen axis over the travel; across is |across count| / |along
    // count| as a percentage.
    void onePass_data() {
        QTest::addColumn<int>("travel"); // index of the travel list
        QTest::addColumn<bool>("axisY");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("cpi");
        QTest::addColumn<QString>("across");
        QTest::addColumn<bool>("averaged");
        // 3150 counts over 10 cm (3.937 in) give 800.1, shown as 800, and 40 / 3150 = 1.27 %,
        // shown as 1,3 %.
        QTest::newRow("10 cm along X") << 1 << false << 3150 << -40 << "800"
                                       << "1,3 %" << true;
        // 3201 counts over 2 inches give 1600.5, shown as 1601, so the count's sign is dropped and
        // the half is rounded up.
        QTest::newRow("2 inches, leftwards") << 3 << false << -3201 << 0 << "1601"
                                             << "0,0 %" << true;
        // 4000 counts over 5 cm (1.9685 in) give 2032, and 36 / 4000 = 0.9 % across.
        QTest::newRow("5 cm along Y") << 0 << true << 36 << -4000 << "2032"
                                      << "0,9 %" << true;
        // Not along the chosen axis at all: a diagonal, kept out of the mean.
        QTest::newRow("Y chosen, moved along X") << 4 << true << 1600 << 400 << "100"
                                                 << "400,0 %" << false;
    }
    void onePass() {
        QFETCH(int, travel);
        QFETCH(bool, axisY);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, cpi);
        QFETCH(QString, across);
        QFETCH(bool, averaged);
        choose("cbxSensorTravel", travel);
        Find<QRadioButton>(*page_, axisY ? "rbtSensorAxisY" : "rbtSensorAxisX")->setChecked(true);
        // 400 reports 1 ms apart, starting at 1 s.
        pass(Stroke(1'000'000, 400, x, y));

        auto* table = Find<QTableWidget>(*page_, "tblSensorPasses");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 1)->text(), QString(axisY ? "Y" : "X"));
        QCOMPARE(table->item(0, 3)->text(), QLocale().toString(x));
        QCOMPARE(table->item(0, 4)->text(), QLocale().toString(y));
        QCOMPARE(table->item(0, 5)->text(), cpi);
        QCOMPARE(table->item(0, 6)->text(), across);
        QCOMPARE(table->item(0, 7)->text(), averaged ? QString() : QString("ukośny"));
        QCOMPARE(Value(*page_, axisY ? "lblSensorMeanY" : "lblSensorMeanX"),
                 averaged ? cpi : QString("—"));
        // The other axis has no pass, so its mean stays empty.
        QCOMPARE(Value(*page_, axisY ? "lblSensorMeanX" : "lblSensorMeanY"), QString("—"));
        QCOMPARE(Value(*page_, axisY ? "lblSensorPassesY" : "lblSensorPassesX"),
                 averaged ? QString("1") : QString("0 (poza średnią: 1)"));
        // A single pass gives no spread; X shows the dash in every row.
        QCOMPARE(Value(*page_, "lblSensorStdDevX"), QString("—"));
    }

    void severalPassesAgainstTheMaker() {
        choose("cbxSensorTravel", 3); // 2 inches
        Find<QSpinBox>(*page_, "spnSensorAdvertised")->setValue(1500);
        std::int64_t t = 1'000'000;
        // Over 2 inches these give 1600, 1610 and 1590 CPI; 10 counts across is 0.3 %, well inside
        // the axis.
        for (const int counts : {3200, 3220, 3180}) {
            pass(Stroke(t, 500, counts, 10));
            t += 3'000'000;
        }
        QCOMPARE(Value(*page_, "lblSensorPassesX"), QString("3"));
        QCOMPARE(Value(*page_, "lblSensorMeanX"), QString("1600"));
        // Deviations 0, +10 and -10 give 200 / (3 - 1) = 100, whose root is 10. Dividing by 3
        // instead would show 8,2.
        QCOMPARE(Value(*page_, "lblSensorStdDevX"), QString("10,0"));
        QCOMPARE(Value(*page_, "lblSensorRangeX"), QString("1590–1610"));
        // (1600 - 1500) / 1500 = +6.67 %.
        QCOMPARE(Value(*page_, "lblSensorDeviationX"), QString("+6,7 %"));
        // The accessible name says what the number is.
        QCOMPARE(Find<ui::ValueLabel>(*page_, "lblSensorMeanX")->accessibleName(),
                 QString("Oś X: Średnie CPI: 1600"));
        // Changing the advertised value reworks the deviation without a new pass: -100 / 1700 =
        // -5.88 %.
        Find<QSpinBox>(*page_, "spnSensorAdvertised")->setValue(1700);
        QCOMPARE(Value(*page_, "lblSensorDeviationX"), QString("-5,9 %"));
    }

    // A pass that lost reports reads low by what it lost, a diagonal one by
    // its angle: both are listed with the reason and kept out of the mean.
    void passesWithALossOrOffTheAxisLeftOut() {
        choose("cbxSensorTravel", 3); // 2 inches
        pass(Stroke(1'000'000, 500, 3200, 10));
        // 25 reports lost: the kernel says so on a report without motion.
        std::vector<Report> lossy = Stroke(4'000'000, 475, 3040, 0);
        // 3040 is 3200 × 475 / 500, so this pass reads 1520 CPI. The motionless report, flagged
        // AfterLoss with losses = 1, goes in at index 200, among the moves.
        Report loss;
        loss.timeUs = 4'200'500;
        loss.flags = capture::flag::AfterLoss;
        loss.losses = 1;
        lossy.insert(lossy.begin() + 200, loss);
        pass(lossy);
        // 1600 across against 3200 along is 50 %, which marks the pass as diagonal.
        pass(Stroke(7'000'000, 500, 3200, 1600));

        auto* table = Find<QTableWidget>(*page_, "tblSensorPasses");
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 7)->text(), QString());
        QCOMPARE(table->item(1, 5)->text(), QString("1520"));
        QCOMPARE(table->item(1, 7)->text(), QString("utrata danych"));
        QCOMPARE(table->item(2, 7)->text(), QString("ukośny"));
        // Only the first pass is averaged, so its 1600 is the mean and both ends of the range.
        QCOMPARE(Value(*page_, "lblSensorPassesX"), QString("1 (poza średnią: 2)"));
        QCOMPARE(Value(*page_, "lblSensorMeanX"), QString("1600"));
        QCOMPARE(Value(*page_, "lblSensorRangeX"), QString("1600–1600"));
    }

    // Counts outside a pass, of another mouse, or a pass without any count
    // measure nothing.
    void onlyThePassOfTheChosenMouseCounts() {
        // Sent before Space, so it is no part of any pass.
        hand_->send(page_->deviceId(), Stroke(0, 100, 500, 0));
        QTest::keyClick(page_.get(), Qt::Key_Space);
        // Counts of the mouse that is not chosen leave the live value at 0.
        hand_->send(hand_->id(1), Stroke(200'000, 100, 9000, 0));
        page_->refresh();
        QCOMPARE(Value(*page_, "lblSensorCurrentX"), QString("0"));
        hand_->send(page_->deviceId(), Stroke(400'000, 100, 1000, 0));
        page_->refresh();
        QCOMPARE(Value(*page_, "lblSensorCurrentX"), QLocale().toString(1000));
        QTest::keyClick(page_.get(), Qt::Key_Space);
        // Once the pass ends, the live value goes back to the dash, and only the pass with counts
        // is kept.
        QCOMPARE(Value(*page_, "lblSensorCurrentX"), QString("—"));
        QCOMPARE(page_->passes().size(), std::size_t(1));

        // Start and stop with no report in between add no pass.
        Find<QPushButton>(*page_, "btnSensorPass")->click();
        Find<QPushButton>(*page_, "btnSensorPass")->click();
        QCOMPARE(page_->passes().size(), std::size_t(1));
    }

    // The window's pixels against the device's counts, one pass at three
    // speeds: 1, 3 and 8 counts a millisecond over 8 inches (1500 CPI: 17,
    // 51 and 135 mm/s), the window's event 2 ms after each report, the last
    // half a second ago.
    void acceleration_data() {
        QTest::addColumn<double>("fastFactor");  // pixels per count above one count a report
        QTest::addColumn<qint64>("deviceClock"); // what the device's clock is ahead
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("advice");
        // Shifts every device timestamp forward; the window reports stay on the monotonic clock,
        // so the page must match the two streams across that offset.
        const qint64 wall = 1'765'000'000'000'000;
        QTest::newRow("flat") << 1.0 << qint64(0) << "Profil płaski: jeden piksel" << false;
        QTest::newRow("accelerated") << 3.0 << qint64(0) << "Przyspieszenie włączone" << true;
        QTest::newRow("flat, device on the wall clock")
            << 1.0 << wall << "Profil płaski: jeden piksel" << false;
        QTest::newRow("accelerated, device on the wall clock")
            << 3.0 << wall << "Przyspieszenie włączone" << true;
    }
    void acceleration() {
        QFETCH(double, fastFactor);
        QFETCH(qint64, deviceClock);
        QFETCH(QString, verdict);
        QFETCH(bool, advice);
        choose("cbxSensorTravel", 5); // 8 inches
        QTest::keyClick(page_.get(), Qt::Key_Space);
        std::vector<Report> device;
        // Three 1 s runs, each followed by a 0.5 s pause, add up to 4.5 s, so the last reports lie
        // about half a second before now.
        std::int64_t t = timing::MonotonicMicros() - 4'500'000;
        for (const int perReport : {1, 3, 8}) {
            for (int i = 0; i < 1000; ++i, t += 1000) {
                device.push_back(Motion(t + deviceClock, perReport, 0));
                // Only the two faster runs are scaled; the slow run stays at one pixel a count,
                // which keeps the slow ratio at 1,00.
                const double factor = perReport > 1 ? fastFactor : 1.0;
                page_->addWindowReport(Motion(t + 2000, int(perReport * factor), 0));
            }
            t += 500'000;
        }
        // The window reports were added while the pass ran; the device's reports come in one batch
        // afterwards.
        hand_->send(page_->deviceId(), device);
        QTest::keyClick(page_.get(), Qt::Key_Space);

        QVERIFY2(Value(*page_, "lblSensorAccelVerdict").startsWith(verdict),
                 qPrintable(Value(*page_, "lblSensorAccelVerdict")));
        QCOMPARE(Value(*page_, "lblSensorSlowRatio"), QString("1,00"));
        QCOMPARE(Value(*page_, "lblSensorFastRatio"), QLocale().toString(fastFactor, 'f', 2));
        auto* adviceLabel = Find<ui::ValueLabel>(*page_, "lblSensorAccelAdvice");
        QCOMPARE(adviceLabel->isVisible(), advice);
        // The advice names the tested mouse by its literal name, special character included.
        if (advice)
            QVERIFY(adviceLabel->value().contains("xinput set-prop \"Mouse: Pro*5\""));
    }

    // Window events outside a pass are no part of the comparison.
    void windowEventsOutsideAPassLeftOut() {
        choose("cbxSensorTravel", 5);
        std::int64_t t = 1'000'000;
        std::vector<Report> device;
        // Window reports go in before Space, so they fall outside the pass even though their times
        // match the device reports sent during it.
        for (int i = 0; i < 3000; ++i, t += 1000) {
            device.push_back(Motion(t, 8, 0));
            page_->addWindowReport(Motion(t + 2000, 8, 0));
        }
        QTest::keyClick(page_.get(), Qt::Key_Space);
        hand_->send(page_->deviceId(), device);
        QTest::keyClick(page_.get(), Qt::Key_Space);
        QCOMPARE(page_->passes().size(), std::size_t(1));
        // Every speed band has no slices to compare, which leads to the "not enough motion"
        // verdict.
        for (const analysis::BandRatio& band : page_->acceleration().bands)
            QCOMPARE(band.slices, std::size_t(0));
        QVERIFY(Value(*page_, "lblSensorAccelVerdict").startsWith("Za mało ruchu"));
    }

    void restNoise() {
        auto* rest = Find<QPushButton>(*page_, "btnSensorRest");
        QCOMPARE(Value(*page_, "lblSensorRestReports"), QString("—"));
        // The first click starts a rest period, which shows 0 reports and an interim verdict.
        rest->click();
        QCOMPARE(Value(*page_, "lblSensorRestReports"), QString("0"));
        QVERIFY(Value(*page_, "lblSensorRestVerdict").startsWith("Dotąd bez szumu"));
        hand_->send(page_->deviceId(), {Motion(1000, 1, 0), Motion(2000, 0, -2)});
        page_->refresh();
        // The second click ends it: X adds up to 1 and Y to 2 in magnitude, and the largest single
        // count is 2.
        rest->click();
        QCOMPARE(Value(*page_, "lblSensorRestReports"), QString("2"));
        QCOMPARE(Value(*page_, "lblSensorRestCounts"), QString("1 / 2"));
        QCOMPARE(Value(*page_, "lblSensorRestLargest"), QString("2"));
        QVERIFY(Value(*page_, "lblSensorRestVerdict").startsWith("Szum"));
        // After the rest period ends, counts are movement again.
        hand_->send(page_->deviceId(), {Motion(3000, 5, 5)});
        // The period is over, so this motion leaves the rest figures as they were.
        page_->refresh();
        QCOMPARE(Value(*page_, "lblSensorRestReports"), QString("2"));

        // A new rest period with no reports ends with the noise-free verdict.
        rest->click();
        rest->click();
        QVERIFY(Value(*page_, "lblSensorRestVerdict").startsWith("Bez szumu"));
    }

    void hardwareDatabaseLine() {
        auto* copy = Find<QPushButton>(*page_, "btnSensorCopy");
        // With no pass there is no line to copy.
        QVERIFY(!copy->isEnabled());
        QVERIFY(page_->hwdbText().isEmpty());
        choose("cbxSensorTravel", 3); // 2 inches
        pass(Stroke(1'000'000, 800, 3200, 0));
        // The '*' of the device name appears as '?' in the match, and 3200 counts over 2 inches
        // give 1600, with reports coming 1 ms apart (1000 a second).
        const QString expected = QStringLiteral("mouse:usb:v046dpc077:name:Mouse: Pro?5:*\n"
                                                " MOUSE_DPI=1600@1000");
        QCOMPARE(page_->hwdbText(), expected);
        QCOMPARE(Value(*page_, "lblSensorHwdb"), expected);
        QVERIFY(copy->isEnabled());
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void anotherMouseStartsAfresh() {
        pass(Stroke(1'000'000, 100, 800, 0));
        QCOMPARE(page_->passes().size(), std::size_t(1));
        // Choosing another mouse drops the passes, the table rows and the means.
        choose("cbxSensorDevice", 1);
        QCOMPARE(page_->deviceId(), hand_->id(1));
        QVERIFY(page_->passes().empty());
        QCOMPARE(Find<QTableWidget>(*page_, "tblSensorPasses")->rowCount(), 0);
        QCOMPARE(Value(*page_, "lblSensorMeanX"), QString("—"));
    }

    void clearEndsEverything() {
        QTest::keyClick(page_.get(), Qt::Key_Space);
        Find<QPushButton>(*page_, "btnSensorRest")->click();
        // Reports arrive while both a pass and a rest period run.
        hand_->send(page_->deviceId(), Stroke(0, 10, 100, 0));
        // Clear stops both and puts the pass button's caption back to its start label.
        Find<QPushButton>(*page_, "btnSensorClear")->click();
        QVERIFY(!page_->passRunning());
        QVERIFY(page_->passes().empty());
        QCOMPARE(Value(*page_, "lblSensorRestReports"), QString("—"));
        QCOMPARE(Find<QPushButton>(*page_, "btnSensorPass")->text(),
                 QString("Początek przejazdu (Spacja)"));
    }

    void flawTestsFromSpace() {
        showFlaws();
        QCOMPARE(Value(*page_, "lblFlawSnappingVerdict"), QString("Naciśnij „Początek testu”."));
        // Space on the flaws' part starts and ends a flaw test, not a pass.
        QTest::keyClick(page_.get(), Qt::Key_Space);
        // On the flaws tab, Space starts the snapping test, not a pass.
        QVERIFY(!page_->passRunning());
        QCOMPARE(Value(*page_, "lblFlawSnappingVerdict"), QString("Czekam na ruch myszy."));
        hand_->send(page_->deviceId(), sensor_stream::AxisStrokes(8, 0.5, 3));
        QTest::keyClick(page_.get(), Qt::Key_Space);
        QVERIFY(!page_->flaws()->session().running());
        // Snapped below 3°: the smallest angle left is that of the first
        // stroke above it, 3.125° before its counts were rounded.
        const QString verdict = Value(*page_, "lblFlawSnappingVerdict");
        const auto below = QRegularExpression("^Jest, poniżej (\\d,\\d)° ").match(verdict);
        QVERIFY2(below.hasMatch(), qPrintable(verdict));
        const double deg = below.captured(1).replace(',', '.').toDouble();
        QVERIFY2(deg > 3 && deg < 3.3, qPrintable(verdict));
        // The picture: the 12 strokes within 3° of the axis piled at 0°.
        const auto& series = Find<ui::BarChart>(*page_, "pltFlawSnapping")->series();
        QCOMPARE(series.size(), std::size_t(2));
        // The first series holds the histogram, and its first bin gathers the strokes snapped to
        // the axis.
        QCOMPARE(series[0].counts[0], 12u);
    }

    void flawSpeedInMetresAtTheMakersCpi() {
        Find<QSpinBox>(*page_, "spnSensorAdvertised")->setValue(1000);
        showFlaws();
        // 20 counts a ms at 1000 CPI is 20 inches a second, 0.508 m/s, shown as 0,51.
        runFlaw("btnFlawSpeed", sensor_stream::FastStroke(1'000'000, 20));
        // 20 counts a ms at 1000 CPI: 20 000 counts/s, 0.508 m/s.
        const QString verdict = Value(*page_, "lblFlawSpeedVerdict");
        QVERIFY2(verdict.contains("(0,51 m/s). Utrata śledzenia: brak"), qPrintable(verdict));
        const auto* plot = Find<ui::TracePlot>(*page_, "pltFlawSpeed");
        QVERIFY(plot->graph(0)->dataCount() > 0);
        QCOMPARE(plot->yAxis->label(), QString("m/s"));
    }

    void flawLagOfTheSecondMouse() {
        showFlaws();
        // The second mouse is any but the one tested.
        auto* second = Find<QComboBox>(*page_, "cbxFlawSecondDevice");
        // Only one other mouse exists, so the list holds just that one.
        QCOMPARE(second->count(), 1);
        QCOMPARE(second->itemData(0).toInt(), hand_->id(1));
        Reports a;
        Reports b;
        sensor_stream::TwoMice(sensor_stream::MouseB{.delayMs = 2}, 5, a, b);
        Find<QPushButton>(*page_, "btnFlawLag")->click();
        // A display frame's reports of each mouse at a time.
        for (std::size_t at = 0; at < a.size(); at += 16) {
            // The index is clamped to each list's size, so a shorter list sends only what it has
            // and never reads past its end.
            const auto take = [at](const Reports& r) {
                return Reports(r.begin() + std::ptrdiff_t(std::min(at, r.size())),
                               r.begin() + std::ptrdiff_t(std::min(at + 16, r.size())));
            };
            // The two mice's chunks alternate, so the page sees them interleaved as it would
            // within each frame.
            hand_->send(hand_->id(0), take(a));
            hand_->send(hand_->id(1), take(b));
        }
        Find<QPushButton>(*page_, "btnFlawLag")->click();
        const QString verdict = Value(*page_, "lblFlawLagVerdict");
        QRegularExpression lag("Opóźnienie drugiej myszy: (\\d+,\\d+) ms ± ");
        const auto found = lag.match(verdict);
        QVERIFY2(found.hasMatch(), qPrintable(verdict));
        // The measured lag must be within 0.1 ms of the 2 ms delay given to TwoMice.
        QVERIFY(std::abs(found.captured(1).replace(',', '.').toDouble() - 2) < 0.1);
        const auto ratio = QRegularExpression("względne CPI\\): (\\d,\\d+)\\.$").match(verdict);
        QVERIFY2(ratio.hasMatch(), qPrintable(verdict));
        QVERIFY(std::abs(ratio.captured(1).replace(',', '.').toDouble() - 1) < 0.01);
        // One point for each lag bin from -MaxLagBins to +MaxLagBins, zero included.
        QCOMPARE(Find<ui::TracePlot>(*page_, "pltFlawLag")->graph(0)->dataCount(),
                 2 * analysis::LagMeter::MaxLagBins + 1);

        // Choosing the second mouse as the tested one leaves no second.
        choose("cbxSensorDevice", 1);
        // The second-mouse list now offers the first mouse, and the lag test's earlier result is
        // cleared.
        QCOMPARE(second->itemData(0).toInt(), hand_->id(0));
        QCOMPARE(Value(*page_, "lblFlawLagVerdict"), QString("Naciśnij „Początek testu”."));
    }
};

QTEST_MAIN(TestSensorPage)
#include "test_sensor_page.moc"
