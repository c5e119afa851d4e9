/*
 * Exercises AnalysisSession and AnalysisSource with small synthetic report streams, and checks
 * what a session accepts, how it places live sources on one time line, and what it summarises and
 * saves. Helpers in the anonymous namespace build evenly spaced motion reports, single reports,
 * filled sources and a stopped recording, and turn a session's CSV into a string. Each slot builds
 * its own session, so no state passes between tests. Within a test the calls follow a recording's
 * order: chooseDevice, start, add reports, stop, then analyse or summarise. QTEST_APPLESS_MAIN
 * runs the slots without a QApplication.
 */
#include "analysis/analysis_session.h"

#include <QtTest>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using analysis::AnalysisSession;
using analysis::AnalysisSource;
using capture::Report;
using Source = AnalysisSession::Source;

namespace {

// The device id the tests choose; reports offered for any other id, such as Mouse + 1, are
// refused.
constexpr int Mouse = 3;
// The session's start time in microseconds on the window's clock; the tests place reports just
// before or just after it.
constexpr qint64 StartUs = 50'000'000;

// Motion reports every `periodUs` from `firstUs`, dx 1.
std::vector<Report> Lattice(int count, std::int64_t periodUs, std::int64_t firstUs) {
    // Times grow by i * periodUs, so Lattice(10, 1000, StartUs) spans StartUs to StartUs + 9000;
    // the product is taken in 64 bits because periodUs is 64-bit.
    std::vector<Report> reports;
    for (int i = 0; i < count; ++i) {
        Report r;
        r.timeUs = firstUs + i * periodUs;
        r.dx = 1;
        reports.push_back(r);
    }
    return reports;
}

// One motion report at timeUs with dx 1 and the other fields left at Report's defaults, used for
// window events and single log rows.
Report Moved(std::int64_t timeUs) {
    Report r;
    r.timeUs = timeUs;
    r.dx = 1;
    return r;
}

// Only appends the reports to a fresh source's log in the order given; the source is neither
// finished nor analysed, so a caller that needs a summary calls finish itself.
AnalysisSource Filled(const std::vector<Report>& reports) {
    AnalysisSource source;
    for (const Report& r : reports)
        source.log.append(r);
    return source;
}

// A run of 5000 device reports 1013 µs apart, an interval that falls
// between the histogram's buckets, stopped.
void RecordBetweenBuckets(AnalysisSession& session) {
    // The last report lands at StartUs + 4999 * 1013 = StartUs + 5'063'987, before the 6 s arrival
    // stamp, and stop leaves the session ready for exact summaries.
    session.chooseDevice(Mouse, {}, StartUs);
    session.start(StartUs);
    session.addDeviceReports(Mouse, Lattice(5000, 1013, StartUs), StartUs + 6'000'000);
    session.stop();
}

// Returns the literal "failed" when the sink fails, so a comparison against CSV text shows the
// failure instead of partial output.
std::string Csv(const AnalysisSession& session) {
    std::ostringstream out;
    if (!session.writeCsv(capture::StreamSink(out)))
        return "failed";
    return out.str();
}

} // namespace

class TestAnalysisSession : public QObject {
    Q_OBJECT

private slots:
    void reportsCountOnlyWhileRecordingTheChosenDevice();
    void runStartsWithItsFirstReport_data();
    void runStartsWithItsFirstReport();
    void anotherDeviceBeginsAnotherRun();
    void clearKeepsTheRecordings();
    void exactSummariesFollowStop();
    void cancelledSummaryIsNotExact();
    void shortestWindowGapInTicks_data();
    void shortestWindowGapInTicks();
    void sourceKeepsAnalysingPastTheLogsCap();
    void csvMergesTheSourcesInTimeOrder_data();
    void csvMergesTheSourcesInTimeOrder();
    void failedSinkFailsTheSave();
};

// Walks one session through every phase: reports before start and after stop are refused, only the
// chosen device's batches count while recording, and of the three window events only the one at
// StartUs + 5000 falls inside the run.
void TestAnalysisSession::reportsCountOnlyWhileRecordingTheChosenDevice() {
    AnalysisSession session;
    session.chooseDevice(Mouse, {}, StartUs);
    const std::vector<Report> reports = Lattice(10, 1000, StartUs);
    // Before start nothing is kept, so there is no CSV to save yet.
    QVERIFY(!session.addDeviceReports(Mouse, reports, StartUs + 10'000));
    QVERIFY(!session.addCompositorReports(reports, StartUs + 10'000));
    QVERIFY(!session.canSaveCsv());
    session.addWindowReport(Moved(StartUs), 1);
    session.start(StartUs);
    // Only the first 4 reports go to the compositor, so its count differs from the device's 10.
    QVERIFY(session.addCompositorReports(std::span(reports).first(4), StartUs + 10'000));
    QVERIFY(!session.addDeviceReports(Mouse + 1, reports, StartUs + 10'000));
    QVERIFY(session.addDeviceReports(Mouse, reports, StartUs + 10'000));
    session.addWindowReport(Moved(StartUs + 5000), 2);
    session.stop();
    QVERIFY(!session.addDeviceReports(Mouse, reports, StartUs + 20'000));
    session.addWindowReport(Moved(StartUs + 30'000), 3);
    session.analyse();
    QCOMPARE(session.source(AnalysisSession::Device).summary.reports, std::uint64_t(10));
    QCOMPARE(session.source(AnalysisSession::Compositor).summary.reports, std::uint64_t(4));
    QCOMPARE(session.source(AnalysisSession::Window).summary.reports, std::uint64_t(1));
    QVERIFY(session.canSaveEvemu() && session.canSaveCsv());
    // The live sources in one file, each line naming its source.
    const std::string csv = Csv(session);
    // A header plus one line per counted report: 10 device, 4 compositor and 1 window, 16 newline
    // characters in all.
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 1 + 10 + 4 + 1);
    QVERIFY(csv.find(",compositor,") != std::string::npos);
}

void TestAnalysisSession::runStartsWithItsFirstReport_data() {
    QTest::addColumn<int>("fed");        // the source of the batches
    QTest::addColumn<qint64>("clockUs"); // what its clock is ahead of the window's
    QTest::addColumn<qint64>("firstUs"); // the first report, on the window's clock
    QTest::addColumn<qint64>("originUs");
    QTest::addColumn<bool>("otherClock");
    // Each fed source gets three rows: first report 4 ms before the start, 4 ms after it, and
    // stamped on a clock 1.7e15 µs ahead, which the session must treat as another clock.
    for (const int fed : {int(AnalysisSession::Device), int(AnalysisSession::Compositor)}) {
        const char* name = fed == AnalysisSession::Device ? "device" : "compositor";
        QTest::addRow("%s, stamped before the start", name)
            << fed << qint64(0) << StartUs - 4000 << StartUs - 4000 << false;
        QTest::addRow("%s, stamped after the start", name)
            << fed << qint64(0) << StartUs + 4000 << StartUs << false;
        // The wall clock: decades ahead, lined up by the batch's arrival.
        QTest::addRow("%s, the wall clock", name)
            << fed << qint64(1'700'000'000'000'000) << StartUs - 4000 << StartUs - 4000 << true;
    }
}

// The live sources share one time line that begins with the run's first
// report; a source on another clock is shifted onto it, and then its
// delivery latency is out of reach. The other fed source is left alone.
void TestAnalysisSession::runStartsWithItsFirstReport() {
    QFETCH(int, fed);
    QFETCH(qint64, clockUs);
    QFETCH(qint64, firstUs);
    QFETCH(qint64, originUs);
    QFETCH(bool, otherClock);
    const auto source = Source(fed);
    const auto other =
        source == AnalysisSession::Device ? AnalysisSession::Compositor : AnalysisSession::Device;
    AnalysisSession session;
    session.chooseDevice(Mouse, {}, StartUs);
    session.start(StartUs);
    const std::vector<Report> reports = Lattice(100, 1000, firstUs + clockUs);
    // The batch arrives 2 ms after its last report at firstUs + 99'000. On the other clock only
    // this arrival ties the batch to the window's time, so the last report is taken as delivered
    // at once and the first lands at firstUs + 2000.
    const std::int64_t arrivedUs = firstUs + 99 * 1000 + 2000;
    QVERIFY(source == AnalysisSession::Device
                ? session.addDeviceReports(Mouse, reports, arrivedUs)
                : session.addCompositorReports(reports, arrivedUs));
    // Window events at firstUs + i ms + 300 µs follow device report i by 300 µs, giving 20 paired
    // latencies of 300 µs when both share a clock.
    for (int i = 1; i <= 20; ++i)
        session.addWindowReport(Moved(firstUs + i * 1000 + 300), timing::TimeStamp(i));
    session.stop();
    const AnalysisSource& window = session.source(AnalysisSession::Window);
    const AnalysisSource& fedSource = session.source(source);
    QCOMPARE(session.onOtherClock(source), otherClock);
    QVERIFY(!session.onOtherClock(other));
    // Another clock is known only within the delivery of the batch: its
    // reports are placed as if delivered at once, 2 ms late here.
    const std::int64_t slackUs = otherClock ? 2000 : 0;
    // Worked rows: stamped before gives StartUs - 4000; stamped after gives min(StartUs, StartUs)
    // = StartUs, the start itself; the wall clock gives StartUs - 4000 + 2000 = StartUs - 2000.
    QCOMPARE(window.originUs, std::min<std::int64_t>(originUs + slackUs, StartUs));
    // The fed source's origin is on its own clock, so its first report's offset from that origin
    // equals the shifted offset on the window's time line.
    QCOMPARE(reports.front().timeUs - fedSource.originUs, firstUs + slackUs - window.originUs);
    QCOMPARE(session.source(other).originUs, window.originUs);
    const analysis::DeliverySummary delivery = session.delivery(source);
    QCOMPARE(delivery.latencyUs.count, otherClock ? std::uint64_t(0) : std::uint64_t(20));
    // The histogram's percentile, within its bucket.
    if (!otherClock)
        QVERIFY(std::abs(delivery.latencyUs.median - 300.0) <= 1.0);
    // The other source has no reports to pair with window events, yet it still counts all 20 of
    // them.
    QCOMPARE(session.delivery(other).latencyUs.count, std::uint64_t(0));
    QCOMPARE(session.delivery(other).windowEvents, std::uint64_t(20));
}

// Choosing the same device again after a run is refused and keeps its 50 rows. A different device
// empties the device and window sources and the delivery counts, and it takes over the device info
// and the id.
void TestAnalysisSession::anotherDeviceBeginsAnotherRun() {
    AnalysisSession session;
    capture::DeviceInfo a;
    a.name = "A";
    capture::DeviceInfo b;
    b.name = "B";
    QVERIFY(session.chooseDevice(Mouse, a, StartUs));
    session.start(StartUs);
    session.addDeviceReports(Mouse, Lattice(50, 1000, StartUs), StartUs + 60'000);
    session.addWindowReport(Moved(StartUs + 1000), 1);
    session.stop();
    QVERIFY(!session.chooseDevice(Mouse, a, StartUs + 100'000));
    QCOMPARE(session.source(AnalysisSession::Device).log.size(), std::size_t(50));
    QVERIFY(session.chooseDevice(Mouse + 1, b, StartUs + 100'000));
    QVERIFY(session.source(AnalysisSession::Device).empty());
    QVERIFY(session.source(AnalysisSession::Window).empty());
    QCOMPARE(session.source(AnalysisSession::Device).device.name, std::string("B"));
    QCOMPARE(session.delivery(AnalysisSession::Device).windowEvents, std::uint64_t(0));
    QCOMPARE(session.deviceId(), Mouse + 1);
}

void TestAnalysisSession::clearKeepsTheRecordings() {
    AnalysisSession session;
    session.chooseDevice(Mouse, {}, StartUs);
    // A finished 30-report source, stamped from 0 on its own clock, installed as the comparison
    // recording.
    AnalysisSource recording = Filled(Lattice(30, 1000, 0));
    recording.finish();
    session.setRecording(AnalysisSession::Compared, std::move(recording));
    session.start(StartUs);
    session.addDeviceReports(Mouse, Lattice(50, 1000, StartUs), StartUs + 60'000);
    // clear drops the live rows but keeps the comparison source and leaves the session recording.
    session.clear(StartUs + 70'000);
    QVERIFY(session.recording());
    QVERIFY(session.source(AnalysisSession::Device).empty());
    QCOMPARE(session.source(AnalysisSession::Compared).summary.reports, std::uint64_t(30));
    // A new run begins at the clear, and its first report sets its start.
    QCOMPARE(session.source(AnalysisSession::Window).originUs, StartUs + 70'000);
    // These reports begin at StartUs + 65'000, 5 ms before the clear, and the origin moves back to
    // them: the earlier of the clear and the first report wins.
    session.addDeviceReports(Mouse, Lattice(5, 1000, StartUs + 65'000), StartUs + 71'000);
    QCOMPARE(session.source(AnalysisSession::Window).originUs, StartUs + 65'000);
}

// The percentiles while recording are within the buckets' width, the exact
// ones after stop are the values themselves.
void TestAnalysisSession::exactSummariesFollowStop() {
    AnalysisSession session;
    RecordBetweenBuckets(session);
    const analysis::IntervalSummary& shown = session.source(AnalysisSession::Device).summary;
    QVERIFY(!shown.intervalUs.exact);
    // A false flag lets the exact pass run to the end; the next test sets it true before the call.
    const std::atomic<bool> cancel = false;
    const AnalysisSession::LiveSummaries exact = session.exactSummaries(cancel);
    QVERIFY(exact.device.intervalUs.exact);
    QCOMPARE(exact.device.intervalUs.median, 1013.0);
    QCOMPARE(exact.device.intervalUs.p99, 1013.0);
    QCOMPARE(exact.device.reports, std::uint64_t(5000));
    // Installing the exact summaries replaces the histogram figures kept on the device source.
    session.setExactSummaries(exact);
    QCOMPARE(session.source(AnalysisSession::Device).summary.intervalUs.median, 1013.0);
}

void TestAnalysisSession::cancelledSummaryIsNotExact() {
    AnalysisSession session;
    RecordBetweenBuckets(session);
    // Cancelled before the call, the exact pass gives up and its result is flagged as not exact.
    const std::atomic<bool> cancel = true;
    QVERIFY(!session.exactSummaries(cancel).device.intervalUs.exact);
}

void TestAnalysisSession::shortestWindowGapInTicks_data() {
    QTest::addColumn<QList<quint64>>("stamps");
    QTest::addColumn<qint64>("shortest");
    // With fewer than two stamps there is no gap, which the session reports as -1.
    QTest::newRow("none") << QList<quint64>{} << qint64(-1);
    QTest::newRow("one event") << QList<quint64>{500} << qint64(-1);
    // Gaps of 300, 30 and 470 ticks give 30. In the next row the gaps are 300, -10 and 510; the
    // negative one is not taken, which leaves 300.
    QTest::newRow("in order") << QList<quint64>{100, 400, 430, 900} << qint64(30);
    // A counter read on another processor may be behind: no gap is negative.
    QTest::newRow("a counter behind") << QList<quint64>{100, 400, 390, 900} << qint64(300);
}

void TestAnalysisSession::shortestWindowGapInTicks() {
    QFETCH(QList<quint64>, stamps);
    QFETCH(qint64, shortest);
    AnalysisSession session;
    session.start(StartUs);
    std::int64_t t = StartUs;
    // Reports fall 1 ms apart on the window clock while the stamps go in as tick counts, and
    // analyse runs after each one, so the shortest gap must survive analysis in pieces.
    for (const quint64 stamp : stamps) {
        session.addWindowReport(Moved(t += 1000), stamp);
        // Once a frame, in any split.
        session.analyse();
    }
    QCOMPARE(session.shortestWindowGapTicks(), shortest);
}

// Once the log is full its size stays put while the oldest rows go; the
// reports appended after that still reach the statistics, whether the
// source is analysed after every report or after a batch of them.
void TestAnalysisSession::sourceKeepsAnalysingPastTheLogsCap() {
    // Batches of 1, 3 and 4 go into a 4-row log: 20 reports for 1 and 4, and 21 for 3, since i
    // steps through 0, 3, ..., 18.
    for (int batch : {1, 3, 4}) {
        AnalysisSource source;
        source.log = capture::ReportLog(4);
        std::int64_t t = 0;
        for (int i = 0; i < 20; i += batch) {
            for (int j = 0; j < batch; ++j)
                source.log.append(Moved(t += 1000));
            const std::size_t first = source.analyse();
            // analyse returns the index of the first row it had not yet seen: with a full log of
            // 4, a batch of 3 gives 1 and a batch of 4 gives 0.
            QCOMPARE(first, source.log.size() - std::size_t(batch));
        }
        // Rows dropped from the full log plus the rows it still holds count every report appended,
        // and the statistics and the series must both have seen them all.
        const std::uint64_t appended = source.log.dropped() + source.log.size();
        QCOMPARE(source.stats.summary().reports, appended);
        QCOMPARE(source.series.size(), std::size_t(appended));
    }
}

void TestAnalysisSession::csvMergesTheSourcesInTimeOrder_data() {
    QTest::addColumn<QList<qint64>>("first");
    QTest::addColumn<QList<qint64>>("second");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("both empty") << QList<qint64>{} << QList<qint64>{} << QStringList{};
    QTest::newRow("interleaved") << QList<qint64>{10, 30} << QList<qint64>{20, 40}
                                 << QStringList{"10,a", "20,b", "30,a", "40,b"};
    QTest::newRow("a tie goes to the first") << QList<qint64>{20} << QList<qint64>{20}
                                             << QStringList{"20,a", "20,b"};
    QTest::newRow("one empty") << QList<qint64>{} << QList<qint64>{5, 6}
                               << QStringList{"5,b", "6,b"};
}

void TestAnalysisSession::csvMergesTheSourcesInTimeOrder() {
    QFETCH(QList<qint64>, first);
    QFETCH(QList<qint64>, second);
    QFETCH(QStringList, order);
    auto source = [](const QList<qint64>& times) {
        std::vector<Report> reports;
        for (const qint64 t : times)
            reports.push_back(Moved(t));
        return Filled(reports);
    };
    const AnalysisSource a = source(first);
    const AnalysisSource b = source(second);
    std::ostringstream out;
    // WriteCsv merges two sources named a and b directly, without a session, so only the merge
    // order and the row format are tested.
    QVERIFY(analysis::WriteCsv({{"a", a}, {"b", b}}, capture::StreamSink(out)));
    QStringList lines = QString::fromStdString(out.str()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst(), QStringLiteral("time_us,source,dx,dy,buttons,wheel"));
    QStringList got;
    for (const QString& line : lines) {
        // Each Moved report has dx 1 with dy, buttons and wheel at 0, matching the header's last
        // four columns.
        QVERIFY(line.endsWith(QStringLiteral(",1,0,0,0")));
        // Keeps just the time and the source name to compare with the expected order.
        got << line.section(u',', 0, 1);
    }
    QCOMPARE(got, order);
}

void TestAnalysisSession::failedSinkFailsTheSave() {
    AnalysisSession session;
    session.chooseDevice(Mouse, {}, StartUs);
    session.start(StartUs);
    // 20'000 reports 125 µs apart. The test needs the writers to call the sink more than once for
    // this many rows, so that the second call can fail.
    session.addDeviceReports(Mouse, Lattice(20'000, 125, StartUs), StartUs + 3'000'000);
    session.stop();
    int calls = 0;
    // Accepts only the first write: the first call raises calls to 1, which is below 2, and the
    // second raises it to 2, which is not.
    const capture::ByteSink full = [&calls](std::string_view) { return ++calls < 2; };
    QVERIFY(!session.writeEvemu(full));
    // Reset so the CSV writer also gets one accepted write before the refusal.
    calls = 0;
    QVERIFY(!session.writeCsv(full));
    // After a failed save, the session can still write the full CSV to a working sink.
    QVERIFY(Csv(session).starts_with("time_us,source"));
}

QTEST_APPLESS_MAIN(TestAnalysisSession)
#include "test_analysis_session.moc"
