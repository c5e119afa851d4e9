/*
 * Drives AnalysisPage inside a shown window: mice are listed by fake devices that this user may
 * not open, device reports are emitted on the feed's reportsArrived signal by the test, and window
 * reports come from synthetic mouse moves over the measuring area. The checks cover the figures
 * each column shows per source (window, device, opened recording, compared recording), the grid
 * and latency lines, the plots, saves as CSV, evemu and images, messages for failed loads and
 * saves, screen-reader names, and loading off the window thread with cancel. Recordings are
 * written with the program's own evemu writer, and the reference figures are computed by reading
 * the same file back through EvemuReader and IntervalStats. Tests that record call startRecording,
 * hand over reports, then stop(), which waits for runSummarised before any label is read.
 */
#include "app/analysis_page.h"

#include "analysis/interval_stats.h"
#include "capture/evemu_reader.h"
#include "edge/device_feed.h"
#include "edge/file_writing.h"
#include "edge/monotonic_clock.h"
#include "tests/capture/libinput_text.h"
#include "tests/edge/fake_devices.h"
#include "translations/scheduling_text.h"
#include "ui/message_line.h"
#include "ui/plot.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QAccessible>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using capture::Report;
using Page = AnalysisPage;

namespace {

// Mice that udev lists, not on USB: Test Mouse and then Other Mouse.
std::vector<capture::InputNode> Mice(int count) {
    // Node numbers start at 3, so the first mouse is /dev/input/event3, which the listing test
    // checks; each mouse gets its own product string.
    std::vector<capture::InputNode> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(fake_devices::Node({.number = 3 + i,
                                            .name = i == 0 ? "Test Mouse" : "Other Mouse",
                                            .product = "11/2/" + std::to_string(1 + i) + "/0",
                                            .parent = "/sys/devices/platform/i8042/serio1"}));
    // The parent sits under i8042, not USB, which is why the USB line says there is no USB
    // interval.
    return nodes;
}

// The feed's view of `devices` with `count` mice listed.
capture::DeviceFeed::Environment Listed(fake_devices::FakeDevices& devices, int count) {
    // The present list is set before the environment is taken, so the feed sees exactly these
    // mice.
    devices.present = Mice(count);
    return devices.environment();
}

// Motion reports every `periodUs` from `startUs`, skipping every `skip`-th
// slot when skip is above 0, with dx 1 and dy -2. Without a start, the last
// one is stamped now, as reports handed over by the feed are.
std::vector<Report> Lattice(int count, std::int64_t periodUs, int skip = 0,
                            std::optional<std::int64_t> startUs = {}) {
    std::vector<Report> reports;
    // With skipping, more slots than reports are needed, and the estimate is slightly high.
    // Example: count 2000, skip 3 gives 2000 + 1000 + 1 = 3001 slots while 2999 are used, so the
    // last stamp falls three periods before now. Without skipping it falls one period before now.
    const std::int64_t slotCount = skip > 0 ? count + count / (skip - 1) + 1 : count;
    std::int64_t t = startUs.value_or(timing::MonotonicMicros() - slotCount * periodUs);
    // i counts slots, skipped ones included, and t advances every slot, so a skipped slot leaves
    // an interval of two periods.
    for (int i = 0; reports.size() < std::size_t(count); ++i, t += periodUs) {
        // With skip 3, slots 2, 5, 8 and so on stay empty.
        if (skip > 0 && i % skip == skip - 1)
            continue;
        Report r;
        r.timeUs = t;
        // With dx 1 and dy -2, 2000 reports sum to 2000 and -4000 counts, as the device-column
        // test expects.
        r.dx = 1;
        r.dy = -2;
        reports.push_back(r);
    }
    return reports;
}

// A recording with the host's jitter on a 1 ms lattice, a pause and a
// button, written by the program's own evemu writer.
std::vector<Report> JitteredRecording() {
    // Fixed seed, so the file is the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-40, 40);
    std::uniform_int_distribution<int> skipped(1, 3);
    std::vector<Report> reports;
    std::int64_t t = 1'000'000;
    for (int i = 0; i < 3000; ++i) {
        // Steps of one to three milliseconds with ±40 µs of jitter, and one pause of 2.5 s at
        // report 1500.
        t += (i == 1500 ? 2'500'000 : 1000 * skipped(random)) + jitter(random);
        Report r;
        r.timeUs = t;
        // dx cycles through -3 to 3.
        r.dx = i % 7 - 3;
        r.dy = 1;
        // Report 100 is a left-button press alone: the button is both held and marked changed,
        // with no motion.
        if (i == 100) {
            r.buttons = r.changed = capture::ButtonBit(capture::Button::Left);
            r.dx = r.dy = 0;
        }
        reports.push_back(r);
    }
    return reports;
}

// Written by the program's own evemu writer.
QString WriteRecording(const QString& path, const std::vector<Report>& reports) {
    // The name and bus end up in the file's header.
    analysis::AnalysisSource source;
    source.device.name = "Recorded Mouse";
    source.device.bus = 3;
    for (const Report& r : reports)
        source.log.append(r);
    // A nonzero error aborts the whole run, since every caller needs the file to exist.
    const int error =
        capture::WriteFileThrough(QFile::encodeName(path).constData(),
                                  [&](const capture::ByteSink& sink) {
                                      return analysis::WriteEvemu(source, sink);
                                  });
    if (error != 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Aborts rather than fails, so callers can use the result without a null check.
template <class W> W* Find(QWidget& page, const char* name) {
    W* widget = page.findChild<W*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// What a screen reader is told of a widget: its accessible name.
QString Spoken(QWidget* widget) {
    // Takes for granted that the widget has an accessible interface.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The number a label shows, with its unit and the locale's separator gone.
double Shown(const ui::ValueLabel* label) {
    // Example: "5334,2 Hz" loses its unit to leave "5334,2", which reads as 5334.2. A dash shown
    // for no value is stripped to nothing and reads as 0.
    QString text = label->value();
    text.remove(QRegularExpression(QStringLiteral("[^0-9,.\\-]")));
    return text.replace(u',', u'.').toDouble();
}

// Locked (this user may not open them), the page gets devices to choose and
// the sentence about access, and the test hands the devices' reports to the
// feed's signal itself.
struct PageFixture {
    // Locked mice are listed but not read, so no device report arrives besides those the test
    // emits, and the page gets its sentence about access.
    fake_devices::FakeDevices devices{fake_devices::Unplugged::Locked};
    // Declaration order matters: feed is built after devices, since its environment comes from
    // Listed, and window, which owns page, is destroyed before feed, so the page goes before the
    // feed it was built from.
    capture::DeviceFeed feed;
    QWidget window;
    Page* page = new Page(feed, &window);

    // The window is shown and exposed before any test runs, so synthetic moves reach a real
    // widget.
    explicit PageFixture(int mice = 1) : feed(nullptr, Listed(devices, mice)) {
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(1280, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the page was not shown");
    }

    // The label of one statistic in one source's column.
    ui::ValueLabel* stat(Page::Stat s, Page::Source source) { return page->statLabel(s, source); }
    template <class W> W* find(const char* name) { return Find<W>(*page, name); }

    // Stops recording and waits for the run's exact summary.
    void stop() {
        // The spy exists before stopRecording, so a summary emitted inside that call is still
        // caught.
        QSignalSpy summarised(page, &Page::runSummarised);
        page->stopRecording();
        if (!summarised.wait(120'000))
            qFatal("the run was not summarised");
    }

    // Opens a recording and waits for the load to end; true when it is shown.
    bool open(const QString& file, Page::Source slot) {
        // false when openRecording refuses at once or nothing arrives in 120 s; otherwise the
        // signal's first argument tells whether the load succeeded.
        QSignalSpy opened(page, &Page::recordingOpened);
        if (!page->openRecording(file, slot) || !opened.wait(120'000))
            return false;
        return opened.at(0).at(0).toBool();
    }

    void choose(int deviceId) {
        auto* devices = find<QComboBox>("cbxAnDevice");
        // Items carry the device id as data; an id not listed gives index -1, which clears the
        // choice.
        devices->setCurrentIndex(devices->findData(deviceId));
    }

    // Puts the pointer at `at` over the measuring area, coming from elsewhere
    // (a move to where the pointer is already gives no event).
    void pointAt(QPoint at = {20, 40}) {
        QTest::mouseMove(find<ui::ReportArea>("areaAnalysis"), at - QPoint(5, 5));
        QTest::mouseMove(find<ui::ReportArea>("areaAnalysis"), at);
    }

    // Moves over the measuring area, one pixel right, then back left, and so on.
    void moveToAndFro(int count, QPoint from = {20, 40}) {
        // The x offset alternates 1, 0, 1, 0, so each move differs from the last and the net x
        // count after n moves is n % 2.
        for (int i = 1; i <= count; ++i)
            QTest::mouseMove(find<ui::ReportArea>("areaAnalysis"), from + QPoint(i % 2, 0));
    }
};

} // namespace

// Lets a vector of reports be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Report>)

class TestAnalysisPage : public QObject {
    Q_OBJECT

private slots:
    void windowMovesBecomeReports_data();
    void windowMovesBecomeReports();
    void movesCountOnlyWhileRecording();
    void feedFillsTheDeviceColumn_data();
    void feedFillsTheDeviceColumn();
    void lossesShowTheirCountAndSpan_data();
    void lossesShowTheirCountAndSpan();
    void otherDevicesAreIgnored();
    void deviceOnAnotherClock_data();
    void deviceOnAnotherClock();
    void listsTheDeviceAndWhyItCannotBeRead();
    void withoutACompositorItsColumnIsHidden();
    void recordingShowsTheAnalysisOfTheFile_data();
    void recordingShowsTheAnalysisOfTheFile();
    void damagedFileGivesOneMessageAndChangesNothing_data();
    void damagedFileGivesOneMessageAndChangesNothing();
    void severalMiceAskWhichToRead();
    void whatTheFiguresLeaveOutIsSaid_data();
    void whatTheFiguresLeaveOutIsSaid();
    void plotsGetOnlyReducedPoints();
    void plotsSaveAsPngAndPdf_data();
    void plotsSaveAsPngAndPdf();
    void csvHoldsBothSourcesInTimeOrder();
    void evemuOfTheDeviceReadsBack();
    void aFailedSaveSaysWhy_data();
    void aFailedSaveSaysWhy();
    void clearEmptiesTheLiveSources();
    void anotherMouseStartsANewRun();
    void screenReadersGetTheStatusLine_data();
    void screenReadersGetTheStatusLine();
    void showsTheSchedulingTheReadingThreadGot();
    void largeRecordingLoadsOffTheWindowThread();
    void cancellingLeavesThePreviousRecording();
};

void TestAnalysisPage::windowMovesBecomeReports_data() {
    QTest::addColumn<int>("moves");
    QTest::newRow("one") << 1;
    QTest::newRow("fifty") << 50;
    QTest::newRow("five hundred") << 500;
}

void TestAnalysisPage::windowMovesBecomeReports() {
    QFETCH(int, moves);
    PageFixture f;
    // The pointer is placed before recording starts, so placing it adds no report.
    f.pointAt();
    f.page->startRecording();
    f.moveToAndFro(moves);
    // Waited for, as the moves reach the page through the event loop.
    QTRY_COMPARE(f.stat(Page::Reports, Page::Window)->value(), QString::number(moves));
    QCOMPARE(f.stat(Page::MotionReports, Page::Window)->value(), QString::number(moves));
    // To and fro nets 1 count for an odd number of moves and 0 for an even one.
    QCOMPARE(f.stat(Page::CountsX, Page::Window)->value(), QString::number(moves % 2));
    QCOMPARE(f.stat(Page::CountsY, Page::Window)->value(), QStringLiteral("0"));
    // The session keeps one report per move.
    QCOMPARE(f.page->session().source(Page::Window).log.size(), std::size_t(moves));
    // A single move has no interval before it.
    QCOMPARE(f.stat(Page::Rate, Page::Window)->value() == QStringLiteral("—"), moves == 1);
    // The device gave nothing.
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("—"));
}

void TestAnalysisPage::movesCountOnlyWhileRecording() {
    PageFixture f;
    // These 10 moves and the 30 after stop must not count: only the 20 in between do.
    f.moveToAndFro(10);
    f.page->startRecording();
    f.moveToAndFro(20, {40, 60});
    f.stop();
    f.moveToAndFro(30, {80, 60});
    // Lets events from the last moves be handled before checking that none was counted.
    QTest::qWait(50);
    QCOMPARE(f.stat(Page::Reports, Page::Window)->value(), QStringLiteral("20"));
    QVERIFY(f.find<QPushButton>("btnAnRecord")->isEnabled());
    QVERIFY(!f.find<QPushButton>("btnAnStop")->isEnabled());
}

void TestAnalysisPage::feedFillsTheDeviceColumn_data() {
    // periodUs and skip shape the lattice; the rest are the texts expected in the device column.
    QTest::addColumn<int>("periodUs");
    QTest::addColumn<int>("skip");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("median");
    QTest::addColumn<QString>("jitter");
    QTest::newRow("1000 Hz, every slot")
        << 1000 << 0 << QStringLiteral("siatka 1 ms: 1000 Hz; ruch w 100 % szczelin") << "1000.0 Hz"
        << "1000.0 µs"
        << "0.0 µs";
    QTest::newRow("125 Hz, every slot")
        << 8000 << 0 << QStringLiteral("siatka 8 ms: 125 Hz; ruch w 100 % szczelin") << "125.0 Hz"
        << "8000.0 µs"
        << "0.0 µs";
    // 2000 reports over 2998 slots of 125 us: intervals of one and two
    // slots, 1000 and 999 of them.
    QTest::newRow("8000 Hz, every third slot empty")
        << 125 << 3 << QStringLiteral("siatka 125 µs: 8000 Hz; ruch w 67 % szczelin") << "5334.2 Hz"
        << "125.0 µs"
        << "62.5 µs";
}

void TestAnalysisPage::feedFillsTheDeviceColumn() {
    QFETCH(int, periodUs);
    QFETCH(int, skip);
    QFETCH(QString, grid);
    QFETCH(QString, rate);
    QFETCH(QString, median);
    QFETCH(QString, jitter);
    PageFixture f;
    // The only listed mouse's id, which the page reads by default.
    const int id = f.feed.devices().at(0).id;
    f.page->startRecording();
    // 2000 reports handed over in seven pieces, the last of 200.
    const std::vector<Report> reports = Lattice(2000, periodUs, skip);
    // Once a display frame, as the feed hands them over.
    for (std::size_t at = 0; at < reports.size(); at += 300)
        emit f.feed.reportsArrived(
            id, std::span(reports).subspan(at, std::min<std::size_t>(300, reports.size() - at)));
    f.stop();

    // Every report carries motion, so reports and motion reports are both 2000.
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("2000"));
    QCOMPARE(f.stat(Page::MotionReports, Page::Device)->value(), QStringLiteral("2000"));
    QCOMPARE(f.stat(Page::CountsX, Page::Device)->value(), QStringLiteral("2000"));
    QCOMPARE(f.stat(Page::CountsY, Page::Device)->value(), QStringLiteral("-4000"));
    // For the 8000 Hz row: 1999 intervals over 2998 slots × 125 µs = 374 750 µs give 5334.2 Hz.
    QCOMPARE(f.stat(Page::Rate, Page::Device)->value(), rate);
    QCOMPARE(f.stat(Page::Median, Page::Device)->value(), median);
    QCOMPARE(f.stat(Page::Jitter, Page::Device)->value(), jitter);
    QCOMPARE(f.stat(Page::Lost, Page::Device)->value(), QStringLiteral("0"));
    QCOMPARE(f.find<ui::ValueLabel>("lblAnGridDevice")->value(), grid);
    // No window move was made, so the window column shows a dash.
    QCOMPARE(f.stat(Page::Reports, Page::Window)->value(), QStringLiteral("—"));
    // Device data was recorded, so there is something to save as evemu.
    QVERIFY(f.find<QPushButton>("btnAnSaveEvemu")->isEnabled());
}

void TestAnalysisPage::lossesShowTheirCountAndSpan_data() {
    // lossesFrom holds report indices and perDiscard the SYN_DROPPED count each loss carries; lost
    // and span are the texts expected.
    QTest::addColumn<QList<int>>("lossesFrom"); // 21 reports lost from each, latest first
    QTest::addColumn<int>("perDiscard");        // SYN_DROPPED events in each
    QTest::addColumn<QString>("lost");
    QTest::addColumn<QString>("span");
    // Each loss blinds the source from the report before it to the one after
    // it: 22 polls of 1 ms.
    QTest::newRow("one loss") << QList<int>{300} << 1 << "1"
                              << "22.0 ms";
    QTest::newRow("two losses") << QList<int>{600, 300} << 1 << "2"
                                << "44.0 ms";
    QTest::newRow("two SYN_DROPPED in one discard") << QList<int>{300} << 2 << "2"
                                                    << "22.0 ms";
}

// A mouse that answered every poll still did, whatever the kernel lost:
// the timing reads as without the loss, which is counted and timed apart.
void TestAnalysisPage::lossesShowTheirCountAndSpan() {
    QFETCH(QList<int>, lossesFrom);
    QFETCH(int, perDiscard);
    QFETCH(QString, lost);
    QFETCH(QString, span);
    PageFixture f;
    // A full 1 ms lattice of 1000 reports; the losses are cut out of it.
    std::vector<Report> reports = Lattice(1000, 1000);
    for (const int from : lossesFrom) {
        // Losses are cut latest first, so earlier indices stay valid: with {600, 300}, cutting 300
        // first would shift the second cut 21 reports later.
        const auto first = reports.begin() + from;
        const auto after = reports.erase(first, first + 21);
        // The report right after each gap is marked and carries how many SYN_DROPPED the discard
        // had; two in one discard count as two losses but one 22 ms span.
        after->flags |= capture::flag::AfterLoss;
        after->losses = std::uint8_t(perDiscard);
    }
    f.page->startRecording();
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, reports);
    f.stop();

    // The rate, largest gap and jitter read as for an unbroken lattice: the 22 ms gap is not taken
    // as an interval.
    QCOMPARE(f.stat(Page::Rate, Page::Device)->value(), QStringLiteral("1000.0 Hz"));
    QCOMPARE(f.stat(Page::LargestGap, Page::Device)->value(), QStringLiteral("1000 µs"));
    QCOMPARE(f.stat(Page::Jitter, Page::Device)->value(), QStringLiteral("0.0 µs"));
    QCOMPARE(f.find<ui::ValueLabel>("lblAnGridDevice")->value(),
             QStringLiteral("siatka 1 ms: 1000 Hz; ruch w 100 % szczelin"));
    QCOMPARE(f.stat(Page::Lost, Page::Device)->value(), lost);
    QCOMPARE(f.stat(Page::LostSpan, Page::Device)->value(), span);
    QCOMPARE(f.stat(Page::LostSpan, Page::Device)->accessibleName(),
             QStringLiteral("Urządzenie: czas utraconych danych: ") + span);
}

void TestAnalysisPage::otherDevicesAreIgnored() {
    PageFixture f;
    const std::vector<Report> reports = Lattice(100, 1000);
    f.page->startRecording();
    // An id one past the listed mouse is not the one read, so nothing is counted.
    emit f.feed.reportsArrived(f.feed.devices().at(0).id + 1, reports);
    f.stop();
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("—"));
}

void TestAnalysisPage::deviceOnAnotherClock_data() {
    // clockUs is added to every device stamp; latencyMeasured is whether a latency in µs is
    // expected.
    QTest::addColumn<qint64>("clockUs");
    QTest::addColumn<bool>("latencyMeasured");
    QTest::newRow("the window's clock") << qint64(0) << true;
    // A node that kept the kernel's default: the wall clock, decades ahead.
    QTest::newRow("the wall clock") << qint64(1'700'000'000'000'000) << false;
}

// Device reports over the 200 ms before window moves: on the window's clock
// they give a delivery latency; on another clock they are still plotted at
// the time they came, and the latency is said to be out of reach.
void TestAnalysisPage::deviceOnAnotherClock() {
    QFETCH(qint64, clockUs);
    QFETCH(bool, latencyMeasured);
    PageFixture f;
    f.page->startRecording();
    f.pointAt();
    const std::vector<Report> reports =
        Lattice(200, 1000, 0, timing::MonotonicMicros() - 200'000 + clockUs);
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, reports);
    f.moveToAndFro(20);
    f.stop();

    QCOMPARE(f.stat(Page::Median, Page::Device)->value(), QStringLiteral("1000.0 µs"));
    const QString latency = f.find<ui::ValueLabel>("lblAnLatencyMedian")->value();
    // Only on the window's clock can device stamps and window stamps be subtracted.
    if (latencyMeasured) {
        QVERIFY2(latency.endsWith(QStringLiteral(" µs")), qPrintable(latency));
        QVERIFY(Shown(f.find<ui::ValueLabel>("lblAnLatencyMedian")) >= 1000);
    } else {
        QCOMPARE(latency,
                 QStringLiteral("nie do zmierzenia: mysz podaje czas innego zegara niż okno"));
    }
    // The device's line starts where its reports came, shortly before the
    // window's moves, not decades away.
    const auto device = f.find<ui::Plot>("pltAnInterval")->graph(Page::Device)->data();
    QVERIFY(!device->isEmpty());
    // Keys are seconds from the run's start; a first key on the unconverted wall clock would be
    // near 1.7e9.
    QVERIFY2(std::abs(device->constBegin()->key) < 2,
             qPrintable(QString::number(device->constBegin()->key)));
}

void TestAnalysisPage::listsTheDeviceAndWhyItCannotBeRead() {
    PageFixture f;
    // The single mouse is listed, with its name and node, and as locked it ends with the lack of
    // permission.
    QCOMPARE(f.find<QComboBox>("cbxAnDevice")->count(), 1);
    QVERIFY(f.find<QComboBox>("cbxAnDevice")->itemText(0).contains(QStringLiteral("Test Mouse")));
    QVERIFY(f.find<QComboBox>("cbxAnDevice")->itemText(0).contains(QStringLiteral("/dev/input/event3")));
    QVERIFY(f.find<QComboBox>("cbxAnDevice")->itemText(0).endsWith(QStringLiteral("— brak uprawnień")));
    QVERIFY(f.find<ui::MessageLine>("lblAnAccess")->isVisible());
    const QString access = f.find<ui::MessageLine>("lblAnAccess")->text();
    QVERIFY2(access.startsWith(QStringLiteral("Brak prawa odczytu myszki Test Mouse (/dev/input/event3)")),
             qPrintable(access));
    // A screen reader reads the sentence, not just what the line is for.
    QCOMPARE(Spoken(f.find<ui::MessageLine>("lblAnAccess")),
             QStringLiteral("Dostęp do urządzeń: ") + access);
    // Not on USB: the line says so rather than show an interval.
    QVERIFY(f.find<ui::ValueLabel>("lblAnUsb")->value().contains(QStringLiteral("USB")));
}

// Not on Wayland: the compositor's column and rows are hidden, and one line
// says why; the other columns stay.
void TestAnalysisPage::withoutACompositorItsColumnIsHidden() {
    PageFixture f;
    const QString why = QStringLiteral("Źródło „Kompozytor” działa tylko w sesji Wayland.");
    // No compositor object, only the reason it is missing.
    f.page->setCompositor(nullptr, why);
    for (const char* name : {"lblAnMotionCompositor", "lblAnGridCompositor",
                             "lblAnCompositorLatencyMedian", "lblAnCompositorLatencyP99"})
        QVERIFY2(!f.find<ui::ValueLabel>(name)->isVisible(), name);
    QVERIFY(f.find<ui::ValueLabel>("lblAnMotionDevice")->isVisible());
    auto* line = f.find<ui::MessageLine>("lblAnCompositor");
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), why);
    QCOMPARE(Spoken(line), QStringLiteral("Źródło „Kompozytor”: ") + why);
}

void TestAnalysisPage::recordingShowsTheAnalysisOfTheFile_data() {
    QTest::addColumn<int>("slot");
    // The source travels through the table as an int and is cast back.
    QTest::newRow("opened") << int(Page::Recording);
    QTest::newRow("compared") << int(Page::Compared);
}

void TestAnalysisPage::recordingShowsTheAnalysisOfTheFile() {
    QFETCH(int, slot);
    const Page::Source source = Page::Source(slot);
    QTemporaryDir dir;
    const QString file = WriteRecording(dir.filePath("run.evemu"), JitteredRecording());

    // What the core says of the same file, read back the way --analyze reads it.
    std::ifstream in(file.toStdString());
    // Read in batches of up to 1000 until none is left; exactSummary is the reference the page
    // must match.
    capture::EvemuReader reader(capture::StreamSource(in));
    analysis::IntervalStats stats;
    std::vector<Report> batch;
    while (reader.nextReports(batch, 1000) > 0) {
        stats.add(batch);
        batch.clear();
    }
    const analysis::IntervalSummary expected = stats.exactSummary();

    PageFixture f;
    QVERIFY(f.open(file, source));
    QCOMPARE(Shown(f.stat(Page::Reports, source)), double(expected.reports));
    QCOMPARE(Shown(f.stat(Page::MotionReports, source)), double(expected.motionReports));
    // Motion time is shown in seconds to the millisecond: 2 512 345 µs would show as 2.512.
    QCOMPARE(Shown(f.stat(Page::MotionTime, source)), std::round(expected.motionUs / 1e3) / 1e3);
    // Rates and interval figures are shown to a tenth.
    QCOMPARE(Shown(f.stat(Page::Rate, source)), std::round(expected.rateHz * 10) / 10);
    QCOMPARE(Shown(f.stat(Page::Median, source)), std::round(expected.intervalUs.median * 10) / 10);
    QCOMPARE(Shown(f.stat(Page::Mean, source)), std::round(expected.intervalUs.mean * 10) / 10);
    QCOMPARE(Shown(f.stat(Page::P1, source)), std::round(expected.intervalUs.p1 * 10) / 10);
    QCOMPARE(Shown(f.stat(Page::P99, source)), std::round(expected.intervalUs.p99 * 10) / 10);
    QCOMPARE(Shown(f.stat(Page::Jitter, source)), std::round(expected.intervalUs.stddev * 10) / 10);
    // The largest gap is shown in whole microseconds, with no rounding.
    QCOMPARE(Shown(f.stat(Page::LargestGap, source)), expected.intervalUs.max);
    QCOMPARE(Shown(f.stat(Page::CountsX, source)), double(expected.countsX));
    QCOMPARE(Shown(f.stat(Page::CountsY, source)), double(expected.countsY));
    QVERIFY(expected.grid.found());
    // Despite steps of one to three milliseconds and the jitter, a 1 ms grid is found.
    QVERIFY(f.find<ui::ValueLabel>(source == Page::Recording ? "lblAnGridRecording" : "lblAnGridCompared")->value().startsWith(QStringLiteral("siatka 1 ms: 1000 Hz")));
    QVERIFY(f.find<ui::MessageLine>("lblAnStatus")->isVisible());
}

void TestAnalysisPage::damagedFileGivesOneMessageAndChangesNothing_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad event line") << "E: 1.0x0000 0002 0000 1"
                                    << "wiersz 12 nie jest poprawnym zdarzeniem";
    QTest::newRow("bad id line") << "I: 0003 zzzz"
                                 << "wiersz 12 nie jest poprawnym opisem";
    QTest::newRow("line too long")
        << QStringLiteral("E: ") + QString(5000, u'1') << "wiersz 12 jest za długi";
    QTest::newRow("no recording at all") << "-"
                                         << "to nie jest nagranie evemu";
    QTest::newRow("no such file") << "missing"
                                  << "Nie ma pliku missing.evemu.";
    // Read for ever, with the window frozen, before it was refused.
    QTest::newRow("an endless device") << "/dev/zero"
                                       << "zero: to nie jest zwykły plik ani potok.";
    QTest::newRow("a directory") << "directory"
                                 << ": to katalog.";
}

void TestAnalysisPage::damagedFileGivesOneMessageAndChangesNothing() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString good = WriteRecording(dir.filePath("good.evemu"), Lattice(500, 1000));
    QString bad = dir.filePath("bad.evemu");
    // "-" is text that is no recording, "missing" a name that does not exist, "/dev/zero" a device
    // that never ends, "directory" the folder itself.
    if (damage == u"-") {
        std::ofstream(bad.toStdString()) << "just some text\nof another kind\n";
    } else if (damage == u"missing") {
        bad = dir.filePath("missing.evemu");
    } else if (damage == u"/dev/zero") {
        bad = damage;
    } else if (damage == u"directory") {
        bad = dir.path();
    } else {
        // The good file with its 12th line replaced.
        std::ifstream in(good.toStdString());
        std::ostringstream out;
        std::string line;
        // n starts at 1, so n == 12 is the twelfth line.
        for (int n = 1; std::getline(in, line); ++n)
            out << (n == 12 ? damage.toStdString() : line) << '\n';
        std::ofstream(bad.toStdString()) << out.str();
    }

    PageFixture f;
    // A good recording is loaded first, so the test can show that a failed open leaves its
    // figures, its plot and its 500 reports as they were.
    QVERIFY(f.open(good, Page::Recording));
    const QString reports = f.stat(Page::Reports, Page::Recording)->value();
    const QString rate = f.stat(Page::Rate, Page::Recording)->value();
    const int points = f.find<ui::Plot>("pltAnInterval")->graph(Page::Recording)->dataCount();
    QVERIFY(!f.open(bad, Page::Recording));
    // One plain sentence.
    const QString shown = f.find<ui::MessageLine>("lblAnStatus")->text();
    QVERIFY2(shown.contains(message), qPrintable(shown));
    // One sentence: ends with a full stop and holds no line break.
    QVERIFY(shown.endsWith(u'.') && !shown.contains(u'\n'));
    QVERIFY(f.find<ui::MessageLine>("lblAnStatus")->isVisible());
    QCOMPARE(f.stat(Page::Reports, Page::Recording)->value(), reports);
    QCOMPARE(f.stat(Page::Rate, Page::Recording)->value(), rate);
    QCOMPARE(f.find<ui::Plot>("pltAnInterval")->graph(Page::Recording)->dataCount(), points);
    QCOMPARE(f.page->session().source(Page::Recording).log.size(), std::size_t(500));
}

// A libinput record file of two mice and a keyboard: the page asks which
// device to read, and reads the one chosen.
void TestAnalysisPage::severalMiceAskWhichToRead() {
    PageFixture f;
    // 50 motion reports 1 ms apart, each of dx along x, every one closed by SYN_REPORT.
    const auto mouse = [](const char* name, int dx) {
        libinput_text::Device m;
        m.info.name = name;
        m.info.caps.set(EV_REL, REL_X);
        m.info.caps.set(EV_REL, REL_Y);
        for (std::int64_t i = 0; i < 50; ++i) {
            m.events.push_back({0, 1000 * i, EV_REL, REL_X, dx});
            m.events.push_back({0, 1000 * i, EV_SYN, SYN_REPORT, 0});
        }
        return m;
    };
    libinput_text::Device keyboard;
    keyboard.info.name = "Keyboard";
    // The keyboard has no relative axes, only the udev keyboard property, yet it is still offered
    // by number in the question.
    keyboard.udev = {"ID_INPUT_KEYBOARD=1"};
    QTemporaryDir dir;
    const QString file = dir.filePath("two.yml");
    std::ofstream(file.toStdString())
        << libinput_text::Record({mouse("Mouse A", 1), keyboard, mouse("Mouse B", 3)});

    // The page asks which device instead of loading, so no successful open is reported here.
    QVERIFY(!f.open(file, Page::Recording));
    auto* question = f.page->findChild<QInputDialog*>(QStringLiteral("itemQuestion"));
    QVERIFY(question);
    QCOMPARE(question->comboBoxItems(),
             (QStringList{"1: Mouse A", "2: Keyboard", "3: Mouse B"}));
    // The spy exists before accept, so the load that accept starts is caught.
    QSignalSpy opened(f.page, &Page::recordingOpened);
    question->setTextValue(QStringLiteral("3: Mouse B"));
    question->accept();
    QVERIFY(opened.wait(120'000));
    QVERIFY(opened.at(0).at(0).toBool());
    // 50 reports × 3 = 150 counts: Mouse B was read, not Mouse A with its 50.
    QCOMPARE(Shown(f.stat(Page::CountsX, Page::Recording)), 150.0);
}

// A recording cut in mid-line opens with what it holds up to the cut and a
// sentence saying where it ends; stamps that went back are counted in their
// row, and a rate over no time is none.
void TestAnalysisPage::whatTheFiguresLeaveOutIsSaid_data() {
    QTest::addColumn<std::vector<Report>>("reports");
    // cutBytes comes off the end of the file; rateHz -1 means a dash is expected.
    QTest::addColumn<int>("cutBytes");      // off the end of the file
    QTest::addColumn<QString>("reversals"); // as shown
    QTest::addColumn<double>("rateHz");     // -1: none shown
    QTest::addColumn<QString>("status");    // in the status line
    // A fixed start keeps the file the same on every run.
    const std::vector<Report> lattice = Lattice(500, 1000, 0, 1'000'000);
    QTest::newRow("whole") << lattice << 0 << "0"
                           << 1000.0
                           << "(raportów: 500).";
    QTest::newRow("cut 7 bytes before its end")
        << lattice << 7 << "0"
        << 1000.0
        << "nagranie kończy się wierszem";
    std::vector<Report> back = lattice;
    // Stamps 100, 200, 300 and 400 move 5 ms back, behind their 1 ms predecessors: four reversals,
    // with the rate still 1000 Hz.
    for (std::size_t i = 100; i < back.size(); i += 100)
        back[i].timeUs -= 5000;
    QTest::newRow("four stamps going back") << back << 0 << "4"
                                            << 1000.0
                                            << "(raportów: 500).";
    std::vector<Report> oneStamp = lattice;
    // Every stamp equal spans no time, so no rate can be given.
    for (Report& r : oneStamp)
        r.timeUs = 1'000'000;
    QTest::newRow("every report on one stamp") << oneStamp << 0 << "0"
                                               << -1.0
                                               << "(raportów: 500).";
}

void TestAnalysisPage::whatTheFiguresLeaveOutIsSaid() {
    QFETCH(std::vector<Report>, reports);
    QFETCH(int, cutBytes);
    QFETCH(QString, reversals);
    QFETCH(double, rateHz);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString file = WriteRecording(dir.filePath("run.evemu"), reports);
    QFile cut(file);
    // Truncates in place; 0 leaves the file whole.
    QVERIFY(cut.resize(cut.size() - cutBytes));
    PageFixture f;
    QVERIFY(f.open(file, Page::Recording));
    QCOMPARE(f.stat(Page::Reversals, Page::Recording)->value(), reversals);
    if (rateHz < 0)
        QCOMPARE(f.stat(Page::Rate, Page::Recording)->value(), QStringLiteral("—"));
    else
        QCOMPARE(Shown(f.stat(Page::Rate, Page::Recording)), rateHz);
    const QString shown = f.find<ui::MessageLine>("lblAnStatus")->text();
    QVERIFY2(shown.contains(status), qPrintable(shown));
    QVERIFY(shown.endsWith(u'.') && !shown.contains(u'\n'));
}

void TestAnalysisPage::plotsGetOnlyReducedPoints() {
    PageFixture f;
    const int id = f.feed.devices().at(0).id;
    f.page->startRecording();
    // 200'000 reports at 125 µs, 25 s of data.
    const std::vector<Report> reports = Lattice(200'000, 125);
    emit f.feed.reportsArrived(id, reports);
    f.stop();
    for (ui::Plot* plot : {f.find<ui::Plot>("pltAnInterval"), f.find<ui::Plot>("pltAnRate"), f.find<ui::Plot>("pltAnVelocity")}) {
        const int columns = plot->axisRect()->width();
        const int points = plot->graph(Page::Device)->dataCount();
        // At most four points per pixel column plus two: an 800-pixel axis allows 3202 points, not
        // 200'000.
        QVERIFY2(points > 0 && points <= 4 * columns + 2,
                 qPrintable(QStringLiteral("%1 points for %2 columns").arg(points).arg(columns)));
    }
    // Zoomed into 10 ms, the plot asks again and gets that stretch only.
    f.find<ui::Plot>("pltAnInterval")->xAxis->setRange(1.0, 1.01);
    QCPGraph* graph = f.find<ui::Plot>("pltAnInterval")->graph(Page::Device);
    bool found = false;
    const QCPRange keys = graph->getKeyRange(found);
    QVERIFY(found);
    QVERIFY(keys.lower >= 0.999 && keys.upper <= 1.011);
    // The plots against time follow one another.
    QCOMPARE(f.find<ui::Plot>("pltAnRate")->xAxis->range(), f.find<ui::Plot>("pltAnInterval")->xAxis->range());
}

void TestAnalysisPage::plotsSaveAsPngAndPdf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // The well-known start of each format: the PNG signature and the PDF header.
    QTest::newRow("PNG") << "plot.png" << QByteArray("\x89PNG");
    QTest::newRow("PDF") << "plot.pdf" << QByteArray("%PDF");
}

void TestAnalysisPage::plotsSaveAsPngAndPdf() {
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    PageFixture f;
    QTemporaryDir dir;
    QVERIFY(f.open(WriteRecording(dir.filePath("r.evemu"), Lattice(300, 1000)),
                                  Page::Recording));
    // 0 means the image was saved.
    QCOMPARE(f.find<ui::Plot>("pltAnHistogram")->saveImage(dir.filePath(name)), 0);
    QVERIFY(f.find<ui::MessageLine>("lblAnStatus")->text().startsWith(u"Zapisano wykres do"));
    QFile saved(dir.filePath(name));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.read(magic.size()), magic);
}

void TestAnalysisPage::csvHoldsBothSourcesInTimeOrder() {
    PageFixture f;
    f.pointAt();
    f.page->startRecording();
    f.moveToAndFro(3);
    // Both device reports get the stamp of the second window move, so they must sort next to it.
    std::vector<Report> device = Lattice(2, 1000);
    for (Report& r : device)
        r.timeUs = f.page->session().source(Page::Window).log.at(1).timeUs;
    // The second device report holds a button, so its row can be told apart.
    device[1].buttons = 1;
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, device);
    f.stop();
    QTemporaryDir dir;
    QVERIFY(f.page->saveCsv(dir.filePath("both.csv")));
    QFile csv(dir.filePath("both.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A header and five rows: three moves and two device reports.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("time_us,source,dx,dy,buttons,wheel"));
    QStringList sources;
    qint64 previous = 0;
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(u',');
        QCOMPARE(fields.size(), 6);
        // Rows never go back in time.
        QVERIFY(fields[0].toLongLong() >= previous);
        previous = fields[0].toLongLong();
        sources << fields[1];
    }
    // On equal stamps the device rows come ahead of the window row.
    QCOMPARE(sources, (QStringList{"window", "device", "device", "window", "window"}));
    // lines[3] is the second device report: dx 1, dy -2, buttons 1, wheel 0.
    QVERIFY(lines[3].endsWith(QStringLiteral(",1,-2,1,0")));
}

void TestAnalysisPage::aFailedSaveSaysWhy_data() {
    QTest::addColumn<bool>("csv");
    // way is empty for no extra setup, "limit" for a small file-size limit, "read-only" for a
    // folder without write permission.
    QTest::addColumn<QString>("file"); // "@": a directory; "old": a file that is there
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");
    // Each failure is tried for both CSV and evemu, eight rows in all.
    for (const bool csv : {false, true}) {
        const char* kind = csv ? "CSV" : "evemu";
        QTest::addRow("%s, full disk", kind)
            << csv << "/dev/full" << ""
            << "Nie można zapisać /dev/full: brak miejsca na dysku.";
        QTest::addRow("%s, a directory", kind) << csv << "@" << ""
                                               << ": to katalog.";
        QTest::addRow("%s, the size limit", kind)
            << csv << "old" << "limit" << ": plik byłby za duży.";
        QTest::addRow("%s, a read-only folder", kind)
            << csv << "old" << "read-only" << "Brak prawa zapisu";
    }
}

void TestAnalysisPage::aFailedSaveSaysWhy() {
    QFETCH(bool, csv);
    QFETCH(QString, file);
    QFETCH(QString, way);
    QFETCH(QString, message);
    // Root ignores the folder's permissions, so that case cannot fail.
    if (way == u"read-only" && ::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dir;
    const QByteArray old("the old file, which must stay\n");
    if (file == u"@") {
        file = dir.path();
    } else if (file == u"old") {
        file = dir.filePath("old");
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    PageFixture f;
    f.page->startRecording();
    // Data to save: 400 device reports with every third slot empty.
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, Lattice(400, 500, 3));
    f.stop();
    if (way == u"read-only")
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // As `ulimit -f` sets it for the program, here for the save alone.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops, to 4096 bytes; the hard limit stays, so the old limit can be
    // restored.
    const rlimit small{4096, limit.rlim_max};
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    if (way == u"limit")
        ::setrlimit(RLIMIT_FSIZE, &small);
    // Limit, signal handling and permissions are restored before any check, so a failed QVERIFY
    // cannot leave the process limited or the folder undeletable.
    const bool saved = csv ? f.page->saveCsv(file) : f.page->saveEvemu(file);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    const QString shown = f.find<ui::MessageLine>("lblAnStatus")->text();
    QVERIFY2(shown.endsWith(message), qPrintable(shown));
    // Where a file was already there, it must be unchanged and no other file left beside it.
    if (!way.isEmpty()) {
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"old"});
    }
}

void TestAnalysisPage::evemuOfTheDeviceReadsBack() {
    PageFixture f;
    const std::vector<Report> reports = Lattice(400, 500, 3);
    f.page->startRecording();
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, reports);
    f.stop();
    QTemporaryDir dir;
    // The device data saved as evemu and reopened as the compared recording must show the same
    // text in every statistic.
    QVERIFY(f.page->saveEvemu(dir.filePath("device.evemu")));
    QVERIFY(f.open(dir.filePath("device.evemu"), Page::Compared));
    for (int stat = 0; stat < Page::StatCount; ++stat)
        QCOMPARE(f.stat(Page::Stat(stat), Page::Compared)->value(),
                 f.stat(Page::Stat(stat), Page::Device)->value());
    // The header keeps the name of the mouse that was read.
    QCOMPARE(f.page->session().source(Page::Compared).device.name, std::string("Test Mouse"));
}

void TestAnalysisPage::clearEmptiesTheLiveSources() {
    PageFixture f;
    QTemporaryDir dir;
    // A recording is opened first so the test can check that clearing keeps it.
    QVERIFY(f.open(WriteRecording(dir.filePath("r.evemu"), Lattice(300, 1000)),
                                  Page::Recording));
    f.page->startRecording();
    f.moveToAndFro(5);
    emit f.feed.reportsArrived(f.feed.devices().at(0).id, Lattice(50, 1000));
    QTRY_COMPARE(f.stat(Page::Reports, Page::Window)->value(), QStringLiteral("5"));
    // Only the live sources are emptied; the opened recording's 300 reports stay.
    f.page->clear();
    QCOMPARE(f.stat(Page::Reports, Page::Window)->value(), QStringLiteral("—"));
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("—"));
    QCOMPARE(f.stat(Page::Reports, Page::Recording)->value(), QStringLiteral("300"));
    QVERIFY(f.page->session().recording());
    // Moves after clear still count, from zero.
    f.moveToAndFro(2, {60, 60});
    QTRY_COMPARE(f.stat(Page::Reports, Page::Window)->value(), QStringLiteral("2"));
}

// Mouse A on the wall clock, then mouse B on the window's: B's run has B's
// reports alone, its own clock and its own header in the file saved.
void TestAnalysisPage::anotherMouseStartsANewRun() {
    // Two mice: the first is Test Mouse, the second Other Mouse.
    PageFixture f(2);
    const int a = f.feed.devices().at(0).id;
    const int b = f.feed.devices().at(1).id;
    f.choose(a);
    f.page->startRecording();
    emit f.feed.reportsArrived(
        a, Lattice(300, 1000, 0, timing::MonotonicMicros() + 1'700'000'000'000'000));
    f.stop();
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("300"));

    f.choose(b);
    // Choosing another mouse empties the device column at once.
    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("—"));
    f.pointAt();
    f.page->startRecording();
    // 25 reports 8 ms apart starting 200 ms ago, on the window's clock, so the last lands just
    // before now.
    const std::vector<Report> reports = Lattice(25, 8000, 0, timing::MonotonicMicros() - 200'000);
    emit f.feed.reportsArrived(b, reports);
    f.moveToAndFro(20);
    f.stop();

    QCOMPARE(f.stat(Page::Reports, Page::Device)->value(), QStringLiteral("25"));
    QCOMPARE(f.stat(Page::Median, Page::Device)->value(), QStringLiteral("8000.0 µs"));
    QVERIFY(f.find<ui::ValueLabel>("lblAnGridDevice")->value().startsWith(QStringLiteral("siatka 8 ms")));
    const QString latency = f.find<ui::ValueLabel>("lblAnLatencyMedian")->value();
    // On the window's clock B's latency can be measured, whatever A's clock was.
    QVERIFY2(latency.endsWith(QStringLiteral(" µs")), qPrintable(latency));

    QTemporaryDir dir;
    const QString file = dir.filePath("b.evemu");
    QVERIFY(f.page->saveEvemu(file));
    std::ifstream in(file.toStdString());
    capture::EvemuReader reader(capture::StreamSource(in));
    // The saved file names Other Mouse and holds B's 25 stamps exactly, none of A's 300.
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.device().name, std::string("Other Mouse"));
    std::vector<Report> saved;
    while (reader.nextReports(saved, 1000) > 0)
        continue;
    QCOMPARE(saved.size(), reports.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        QCOMPARE(saved[i].timeUs, reports[i].timeUs);
}

void TestAnalysisPage::screenReadersGetTheStatusLine_data() {
    QTest::addColumn<QString>("outcome");
    QTest::newRow("recording opened") << "opened";
    QTest::newRow("damaged recording") << "damaged";
    QTest::newRow("CSV saved") << "saved";
}

// The status line is read out with its text, whatever the outcome it tells.
void TestAnalysisPage::screenReadersGetTheStatusLine() {
    QFETCH(QString, outcome);
    PageFixture f;
    // Nothing has happened yet, so the status line is hidden.
    QVERIFY(!f.find<ui::MessageLine>("lblAnStatus")->isVisible());
    QTemporaryDir dir;
    QVERIFY(f.open(WriteRecording(dir.filePath("first.evemu"), Lattice(50, 1000)),
                                  Page::Recording));
    // Each outcome must change what a screen reader is told.
    const QString before = Spoken(f.find<ui::MessageLine>("lblAnStatus"));
    if (outcome == u"opened") {
        QVERIFY(f.open(
            WriteRecording(dir.filePath("second.evemu"), Lattice(70, 1000)), Page::Compared));
    } else if (outcome == u"damaged") {
        std::ofstream(dir.filePath("bad.evemu").toStdString()) << "some other text\n";
        QVERIFY(!f.open(dir.filePath("bad.evemu"), Page::Recording));
    } else {
        QVERIFY(f.page->saveCsv(dir.filePath("run.csv")));
    }
    const QString shown = f.find<ui::MessageLine>("lblAnStatus")->text();
    QVERIFY(f.find<ui::MessageLine>("lblAnStatus")->isVisible() && !shown.isEmpty());
    QCOMPARE(Spoken(f.find<ui::MessageLine>("lblAnStatus")), QStringLiteral("Komunikat: ") + shown);
    QVERIFY(Spoken(f.find<ui::MessageLine>("lblAnStatus")) != before);
}

// The capture thread is given its scheduling some time after the page has
// been made; the line says what it got once it is known.
void TestAnalysisPage::showsTheSchedulingTheReadingThreadGot() {
    // raiseScheduling waits on this flag, so the page is built while the scheduling is still
    // unknown; it is atomic as the lambda polls it while the test sets it.
    std::atomic<bool> answered = false;
    // The mouse is read, and never moves.
    fake_devices::FakeDevices devices{fake_devices::Unplugged::Silent};
    capture::DeviceFeed::Environment environment = Listed(devices, 1);
    environment.raiseScheduling = [&answered] {
        while (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return capture::Scheduling{capture::SchedulingKind::Nice, -5};
    };
    capture::DeviceFeed feed(nullptr, environment);
    Page page(feed, nullptr);
    auto* line = Find<ui::MessageLine>(page, "lblAnScheduling");
    // Read before the flag is set, and checked only after it is set, so a failing check does not
    // return with the lambda still waiting.
    const bool shownTooSoon = !line->text().isEmpty();
    answered = true;
    QVERIFY(!shownTooSoon);
    // Up to 10 s for the text built from what the feed reports; Nice at -5 reads as "nice -5".
    QTRY_COMPARE_WITH_TIMEOUT(line->text(),
                              QStringLiteral("Wątek odczytu urządzeń: ") +
                                  translations::SchedulingText(*feed.scheduling()),
                              10'000);
    QVERIFY(line->text().contains(QStringLiteral("nice -5")));
    QCOMPARE(Spoken(line),
             QStringLiteral("Szeregowanie wątku odczytu: ") + line->text());
}

// Enough reports that reading them takes many pieces of the file.
QString WriteLargeRecording(const QString& path) {
    // 300'000 reports at 125 µs, 37.5 s of data.
    return WriteRecording(path, Lattice(300'000, 125));
}

void TestAnalysisPage::largeRecordingLoadsOffTheWindowThread() {
    PageFixture f;
    QTemporaryDir dir;
    const QString file = WriteLargeRecording(dir.filePath("large.evemu"));
    QSignalSpy progress(f.find<QProgressBar>("barAnLoad"), &QProgressBar::valueChanged);
    QSignalSpy opened(f.page, &Page::recordingOpened);
    // Counts the turns of the window's event loop while the file loads.
    int ticks = 0;
    int ticksWhenOpened = -1;
    QTimer timer;
    // A zero-interval timer fires on each turn of the event loop, so a count above zero when the
    // load ends shows the loop kept turning.
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    connect(f.page, &Page::recordingOpened, [&] { ticksWhenOpened = ticks; });
    timer.start(0);

    QVERIFY(f.page->openRecording(file, Page::Recording));
    // Nothing is read on this thread: the call returns with the source as
    // it was and the progress bar shown.
    QVERIFY(f.page->session().source(Page::Recording).empty());
    QVERIFY(f.find<QProgressBar>("barAnLoad")->isVisible() && f.find<QPushButton>("btnAnCancelLoad")->isVisible());
    QCOMPARE(Spoken(f.find<QProgressBar>("barAnLoad")), QStringLiteral("Wczytywanie nagrania"));

    QVERIFY(opened.wait(120'000));
    QCOMPARE(opened.at(0).at(0).toBool(), true);
    QVERIFY2(ticksWhenOpened > 0, "the window's event loop stood still while loading");
    QVERIFY(!progress.isEmpty());
    // The last progress value lies between 1 and 1000.
    QVERIFY(progress.last().at(0).toInt() > 0 && progress.last().at(0).toInt() <= 1000);
    // All 300'000 reports arrived in the Recording source's statistics.
    QCOMPARE(f.page->session().source(Page::Recording).stats.summary().reports, std::uint64_t(300'000));
    QVERIFY(!f.find<QProgressBar>("barAnLoad")->isVisible() && !f.find<QPushButton>("btnAnCancelLoad")->isVisible());
}

void TestAnalysisPage::cancellingLeavesThePreviousRecording() {
    PageFixture f;
    QTemporaryDir dir;
    QVERIFY(f.open(WriteRecording(dir.filePath("small.evemu"), Lattice(500, 1000)),
                   Page::Recording));
    const QString reports = f.stat(Page::Reports, Page::Recording)->value();
    const QString large = WriteLargeRecording(dir.filePath("large.evemu"));

    QSignalSpy opened(f.page, &Page::recordingOpened);
    QVERIFY(f.page->openRecording(large, Page::Recording));
    // Cancel is clicked right after the load starts; recordingOpened has been emitted once, with
    // false, by the time the click returns.
    QTest::mouseClick(f.find<QPushButton>("btnAnCancelLoad"), Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), false);
    QVERIFY(f.find<ui::MessageLine>("lblAnStatus")->text().contains(QStringLiteral("Przerwano")));
    QVERIFY(!f.find<QProgressBar>("barAnLoad")->isVisible());
    // Whatever the cancelled load had queued is dropped on arrival.
    QCoreApplication::processEvents();
    // Still one signal after pending events are handled, and the small recording is untouched.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(f.page->session().source(Page::Recording).log.size(), std::size_t(500));
    QCOMPARE(f.stat(Page::Reports, Page::Recording)->value(), reports);

    // A second file opened while one loads replaces it: only the second ends.
    QVERIFY(f.page->openRecording(large, Page::Compared));
    // f.open waits for the next recordingOpened: the replaced load emits none, so the count grows
    // by one and the compared source holds the 70 reports of the second file.
    QVERIFY(f.open(WriteRecording(dir.filePath("other.evemu"), Lattice(70, 1000)),
                   Page::Compared));
    QCOMPARE(f.page->session().source(Page::Compared).log.size(), std::size_t(70));
    QCOMPARE(opened.count(), 2);
}

// A full application, as the page and its windows need one.
QTEST_MAIN(TestAnalysisPage)
#include "test_analysis_page.moc"
