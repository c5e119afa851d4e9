/*
 * Runs the built program's --analyze mode end to end on evemu text recordings written into a
 * temporary directory, and checks its JSON output, its table and its errors. Recording turns a
 * list of Frame values into that text. The statistics test recomputes counts, intervals and
 * percentiles from the same frames and compares them with what the program prints. Other slots
 * cover one-line failures, refused paths, reading a FIFO, a file name that is not UTF-8, figures
 * at their edges with a reason for each null, and recordings cut mid-line. Files written with
 * write share one name, so a test must finish with one file before it writes the next.
 */
#include "cli/command_line.h"
#include "command_run.h"
#include "evemu_text.h"
#include "motion_stream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <thread>

namespace {

// One frame of the recorded mouse: a time in microseconds and relative motion, where zero motion
// is written as a button change.
struct Frame {
    std::int64_t timeUs;
    int dx;
    int dy;
    bool dropBefore = false; // a SYN_DROPPED before this frame: the kernel lost it
};

// The text evemu-record writes for a mouse sending these frames; a frame
// without motion is a left-button press or release.
QByteArray Recording(const std::vector<Frame>& frames) {
    // A fixed header naming a test mouse. Every frame's lines follow it, and each frame ends with
    // a sync line at the frame's time.
    QString text = QStringLiteral("# EVEMU 1.3\n# Kernel: 6.1.0\nN: Test Mouse\n"
                                  "I: 0003 046d c077 0111\n");
    // Toggled by each frame without motion, so those frames alternate press and release, starting
    // with a press.
    int button = 0;
    for (const Frame& f : frames) {
        // The loss line goes before the frame's own lines, at the same stamp.
        if (f.dropBefore)
            text += EventLine(f.timeUs, 0, 3, 0);
        if (f.dx)
            text += EventLine(f.timeUs, 2, 0, f.dx);
        if (f.dy)
            text += EventLine(f.timeUs, 2, 1, f.dy);
        if (!f.dx && !f.dy)
            text += EventLine(f.timeUs, 1, 0x110, button ^= 1);
        text += EventLine(f.timeUs, 0, 0, 0);
    }
    return text.toUtf8();
}

// Nearest rank ceil(p * n / 100), in whole numbers.
double Percentile(const std::vector<std::int64_t>& sorted, std::size_t p) {
    // Worked: for 100 sorted values, p = 99 gives (9900 + 99) / 100 - 1 = 98, the 99th value; for
    // 3 values, p = 50 gives index 1 and p = 1 gives index 0. It needs a non-empty vector, so the
    // caller checks for intervals first.
    return double(sorted[(p * sorted.size() + 99) / 100 - 1]);
}

} // namespace

// Lets the data table and QFETCH carry a vector of frames.
Q_DECLARE_METATYPE(std::vector<Frame>)

class TestAnalyzeCommand : public QObject {
    Q_OBJECT

private slots:
    void printsTheStatisticsOfARecording_data();
    void printsTheStatisticsOfARecording();
    void printsATableOnATerminal();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void readsAPipe();
    void opensANameThatIsNotUtf8();
    void edgesGiveTheRightFigureOrNullWithAReason_data();
    void edgesGiveTheRightFigureOrNullWithAReason();
    void aCutRecordingGivesItsFiguresUpToTheCut_data();
    void aCutRecordingGivesItsFiguresUpToTheCut();

private:
    // Writes content to edge.evemu in the test directory, replacing what the previous call wrote,
    // and ends the whole run with qFatal if the file cannot be opened or the write is short.
    QString write(const QByteArray& content) {
        const QString path = directory_.filePath(QStringLiteral("edge.evemu"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // One directory shared by every slot; file names are reused, so each test overwrites the files
    // it needs.
    QTemporaryDir directory_;
};

void TestAnalyzeCommand::printsTheStatisticsOfARecording_data() {
    QTest::addColumn<std::vector<Frame>>("frames");
    QTest::addColumn<double>("pollingHz");
    QTest::addColumn<double>("slotUse");
    QTest::addColumn<int>("lost");
    QTest::addColumn<double>("lostSpanMs");

    {
        // Only timesUs and polls are used from each lattice: the frames take the times, and the
        // expected slot use is 800 over the polls of both lattices.
        const auto lattice = motion_stream::MakeLattice(5'000'000, 1000, 600, 3, 0.04, 1);
        std::vector<Frame> frames;
        for (std::int64_t t : lattice.timesUs)
            frames.push_back({t, 2, -1});
        // Two seconds still, a click, and more of the same movement.
        const std::int64_t resume = lattice.timesUs.back() + 2'000'000;
        // The clicks fall inside the pause, and the recount below skips them. The 2 s before
        // resume is longer than the 1 s limit, so the gap across the pause ends no interval.
        frames.push_back({resume - 500'000, 0, 0});
        frames.push_back({resume - 400'000, 0, 0});
        const auto more = motion_stream::MakeLattice(resume, 1000, 200, 3, 0.04, 2);
        for (std::int64_t t : more.timesUs)
            frames.push_back({t, -3, 4});
        QTest::newRow("1000 Hz with slots skipped and a pause")
            << frames << 1000.0 << 800.0 / double(lattice.polls + more.polls) << 0 << 0.0;
    }
    {
        const auto lattice = motion_stream::MakeLattice(1'000, 125, 2000, 2, 0.1, 3);
        std::vector<Frame> frames;
        for (std::int64_t t : lattice.timesUs)
            frames.push_back({t, 1, 1});
        // The kernel dropped the frame after the 1000th, and the report after
        // it says so.
        frames[1000].dropBefore = true;
        // The lost span runs from the last frame before the loss, index 999, to the first kept
        // after it, 1001; a slot use of -1 leaves that figure unchecked.
        QTest::newRow("8000 Hz with a loss")
            << frames << 8000.0 << -1.0 << 1
            << double(frames[1001].timeUs - frames[999].timeUs) / 1e3;
    }
    {
        // A mouse reporting at every poll of 1000 Hz for a second. A loss
        // takes 21 reports from 300 ms on: SYN_DROPPED, the frame it cuts,
        // and 20 frames the file never had. The stream is blind from 299 ms
        // to 321 ms, yet every poll had a report.
        std::vector<Frame> steady;
        // 1001 frames from 1 s to 2 s inclusive, one per millisecond.
        for (std::int64_t t = 1'000'000; t <= 2'000'000; t += 1000)
            steady.push_back({t, 1, 0});
        // Marks frames[first] as coming after a loss and erases the count - 1 frames after it.
        // With 300 and 21 it removes indices 301 to 320, so the next kept frame is at 1'321'000,
        // and the span from the last good frame at 1'299'000 is 22 ms.
        const auto lose = [](std::vector<Frame> frames, std::size_t first, std::size_t count) {
            frames[first].dropBefore = true;
            frames.erase(frames.begin() + std::ptrdiff_t(first) + 1,
                         frames.begin() + std::ptrdiff_t(first + count));
            return frames;
        };
        QTest::newRow("1000 Hz with one loss")
            << lose(steady, 300, 21) << 1000.0 << 1.0 << 1 << 22.0;
        // The inner loss at 600 is applied first so that indices 300 to 320 still mean the
        // original frames. It removes 601 to 604, and the span from 1'599'000 to 1'605'000 adds 6
        // ms to the 22.
        QTest::newRow("1000 Hz with two losses")
            << lose(lose(steady, 600, 5), 300, 21) << 1000.0 << 1.0 << 2 << 28.0;
        // The recording stops right after a loss 5 ms past the last report.
        std::vector<Frame> endsInLoss = steady;
        // The closing frame carries only the loss; its span is the 5 ms from the last report at
        // 2'000'000.
        endsInLoss.push_back({2'005'000, 1, 0, true});
        QTest::newRow("1000 Hz ending in a loss") << endsInLoss << 1000.0 << 1.0 << 1 << 5.0;
    }
    {
        std::vector<Frame> frames;
        // A fixed seed gives the same gaps of 900 to 20'000 µs on every run. No polling lattice
        // fits them, so both polling fields must be null.
        std::mt19937 random(4);
        std::uniform_int_distribution<int> gap(900, 20'000);
        std::int64_t t = 0;
        for (int i = 0; i < 500; ++i)
            frames.push_back({t += gap(random), 1, 0});
        QTest::newRow("a mouse without a lattice") << frames << 0.0 << 0.0 << 0 << 0.0;
    }
    // With no motion there are no intervals, so the rate and all interval figures must be null as
    // well; the single report below likewise has a count but no interval.
    QTest::newRow("clicks only") << std::vector<Frame>{{1000, 0, 0}, {90'000, 0, 0}} << 0.0 << 0.0
                                 << 0 << 0.0;
    QTest::newRow("a single report") << std::vector<Frame>{{1000, 5, 7}} << 0.0 << 0.0 << 0 << 0.0;
}

void TestAnalyzeCommand::printsTheStatisticsOfARecording() {
    QFETCH(std::vector<Frame>, frames);
    QFETCH(double, pollingHz);
    QFETCH(double, slotUse);
    QFETCH(int, lost);
    QFETCH(double, lostSpanMs);

    // The file is written and closed before the command runs, so the program reads it whole.
    const QString path = directory_.filePath(QStringLiteral("recording.evemu"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Recording(frames));
    file.close();

    const Run run = RunKestovan({QStringLiteral("--analyze"), path, QStringLiteral("--json")},
                                directory_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);

    // What the file holds, counted the long way: a frame after a SYN_DROPPED
    // is lost with it, and the frame after that ends no interval (the lost
    // frames would have ended their own).
    std::vector<std::int64_t> intervals;
    // x and y sum the motion of counted frames; previous is -1 whenever the next frame may not end
    // an interval.
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t previous = -1;
    std::size_t motion = 0;
    for (const Frame& f : frames) {
        // A loss clears previous and its frame is skipped, so the next motion frame starts a new
        // chain instead of ending an interval.
        if (f.dropBefore)
            previous = -1;
        // Button frames count as reports but not as motion, and they leave previous at the last
        // movement.
        if (f.dropBefore || (!f.dx && !f.dy))
            continue;
        ++motion;
        x += f.dx;
        y += f.dy;
        // Gaps over one second, such as the 2 s pause in the first row, are not intervals.
        if (previous >= 0 && f.timeUs - previous <= 1'000'000)
            intervals.push_back(f.timeUs - previous);
        previous = f.timeUs;
    }
    // A loss at the very end is given as a report of its own.
    const qsizetype expectedReports =
        qsizetype(frames.size()) -
        std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.dropBefore; }) +
        (frames.empty() ? 0 : frames.back().dropBefore);
    // Worked: one loss leaves 981 frames, one of them marked, so 980 reports; ending in a loss
    // gives 1002 - 1 + 1 = 1002.
    QCOMPARE(json.value(QStringLiteral("reports")).toInteger(), expectedReports);
    QCOMPARE(json.value(QStringLiteral("motion_reports")).toInteger(), qint64(motion));
    QCOMPARE(json.value(QStringLiteral("lost")).toInt(), lost);
    QCOMPARE(json.value(QStringLiteral("lost_span_ms")).toDouble(), lostSpanMs);
    const QJsonObject counts = json.value(QStringLiteral("counts")).toObject();
    QCOMPARE(counts.value(QStringLiteral("x")).toInteger(), x);
    QCOMPARE(counts.value(QStringLiteral("y")).toInteger(), y);

    const QJsonObject interval = json.value(QStringLiteral("interval_us")).toObject();
    // duration_s is the sum of the counted intervals, not the span from first to last report, so
    // pauses and losses add nothing to it.
    const std::int64_t total = std::accumulate(intervals.begin(), intervals.end(), std::int64_t{0});
    QCOMPARE(json.value(QStringLiteral("duration_s")).toDouble(), double(total) / 1e6);
    if (intervals.empty()) {
        QVERIFY(json.value(QStringLiteral("rate_hz")).isNull());
        for (const char* key : {"median", "mean", "p1", "p99", "stddev", "max"})
            QVERIFY2(interval.value(QLatin1String(key)).isNull(), key);
    } else {
        // The spread uses the population form, dividing the squared deviations by n rather than n
        // - 1.
        const double n = double(intervals.size());
        const double mean = double(total) / n;
        double squares = 0;
        for (std::int64_t i : intervals)
            squares += (double(i) - mean) * (double(i) - mean);
        // Sorting comes after the squares are summed and before the percentiles, which need sorted
        // input.
        std::sort(intervals.begin(), intervals.end());
        // The rate is the reciprocal of the mean interval: 1000 µs gives 1000 Hz.
        QVERIFY(std::abs(json.value(QStringLiteral("rate_hz")).toDouble() - 1e6 / mean) < 1e-6);
        QCOMPARE(interval.value(QStringLiteral("median")).toDouble(), Percentile(intervals, 50));
        QCOMPARE(interval.value(QStringLiteral("p1")).toDouble(), Percentile(intervals, 1));
        QCOMPARE(interval.value(QStringLiteral("p99")).toDouble(), Percentile(intervals, 99));
        QCOMPARE(interval.value(QStringLiteral("max")).toDouble(), double(intervals.back()));
        QVERIFY(std::abs(interval.value(QStringLiteral("mean")).toDouble() - mean) < 1e-6);
        QVERIFY(std::abs(interval.value(QStringLiteral("stddev")).toDouble() -
                         std::sqrt(squares / n)) < 1e-6);
    }

    // A polling rate of 0 in the data stands for a recording with no lattice, where both polling
    // fields are null.
    if (pollingHz == 0) {
        QVERIFY(json.value(QStringLiteral("polling_hz")).isNull());
        QVERIFY(json.value(QStringLiteral("slot_use")).isNull());
    } else {
        QCOMPARE(json.value(QStringLiteral("polling_hz")).toDouble(), pollingHz);
        const double use = json.value(QStringLiteral("slot_use")).toDouble();
        // Slot use is a fraction of polls above 0 and at most 1, and this holds even when its
        // exact value is not given.
        QVERIFY(use > 0 && use <= 1);
        if (slotUse >= 0)
            QVERIFY2(std::abs(use - slotUse) < 1e-12, qPrintable(QString::number(use)));
    }
}

// Without --json the output is a table. It must name the file and show the 1000 Hz of 40 frames 1
// ms apart, and it must not be JSON.
void TestAnalyzeCommand::printsATableOnATerminal() {
    const QString path = directory_.filePath(QStringLiteral("table.evemu"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    std::vector<Frame> frames;
    for (int i = 0; i < 40; ++i)
        frames.push_back({1'000'000 + 1000 * i, 1, 0});
    file.write(Recording(frames));
    file.close();
    const Run run = RunKestovan({QStringLiteral("--analyze"), path}, directory_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QString out = QString::fromUtf8(run.out);
    QVERIFY(out.contains(path));
    QVERIFY(out.contains(QStringLiteral("1000 Hz")));
    QVERIFY(QJsonDocument::fromJson(run.out).isNull());
}

void TestAnalyzeCommand::failsWithOneLine_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("mentions");

    const QByteArray good = Recording({{1000, 1, 0}, {2000, 1, 0}});
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("missing.evemu");
    QTest::newRow("a damaged event line") << good + "E: 0.003000 0002 zz 1\n"
                                          << QStringLiteral("9");
    QTest::newRow("not a recording") << QByteArray("hello\nworld\n") << QStringLiteral("evemu");
    QTest::newRow("an empty file") << QByteArray("\n") << QStringLiteral("evemu");
}

void TestAnalyzeCommand::failsWithOneLine() {
    QFETCH(QByteArray, content);
    QFETCH(QString, mentions);
    QString path = directory_.filePath(QStringLiteral("missing.evemu"));
    // The QFile closes when this block ends, before the command runs.
    if (!content.isEmpty()) {
        path = directory_.filePath(QStringLiteral("damaged.evemu"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Both output modes must fail the same way: a nonzero exit, nothing on standard output and one
    // prefixed line on standard error.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--analyze"), path},
          QStringList{QStringLiteral("--analyze"), path, QStringLiteral("--json")}}) {
        const Run run = RunKestovan(arguments, directory_.path());
        QVERIFY(run.exitCode != 0);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.startsWith("kestovan: "));
        QVERIFY2(QString::fromUtf8(run.err).contains(mentions), run.err.constData());
    }
}

void TestAnalyzeCommand::refusesWhatIsNotAFile_data() {
    QTest::addColumn<QString>("path"); // "@" is the test's directory
    QTest::addColumn<QString>("mentions");
    // Without the refusal /dev/zero is read for ever.
    QTest::newRow("an endless device") << "/dev/zero"
                                       << "to nie jest zwykły plik";
    // "@" stands for the test directory itself; the test replaces it before running.
    QTest::newRow("a directory") << "@"
                                 << "to katalog";
    QTest::newRow("no such file") << "@/missing.evemu"
                                  << "nie ma pliku";
    // /dev/null is not a directory, so a path below it cannot exist, and the error differs from
    // that for a missing file.
    QTest::newRow("a path through a file") << "/dev/null/x.evemu"
                                           << "nie jest katalogiem";
}

// Each refusal exits with exactly 1 and writes one line that quotes the path and the expected
// wording.
void TestAnalyzeCommand::refusesWhatIsNotAFile() {
    QFETCH(QString, path);
    QFETCH(QString, mentions);
    // The real temporary directory replaces each "@", so the line must quote the expanded path.
    path.replace(QLatin1Char('@'), directory_.path());
    const Run run = RunKestovan({QStringLiteral("--analyze"), path}, directory_.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    const QString line = QString::fromUtf8(run.err);
    QVERIFY2(line.contains(mentions) && line.contains(path), qPrintable(line));
}

void TestAnalyzeCommand::readsAPipe() {
    const QString path = directory_.filePath(QStringLiteral("pipe"));
    // A named FIFO in the test directory, readable and writable only by its owner.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    std::vector<Frame> frames;
    for (int i = 0; i < 3000; ++i)
        frames.push_back({1'000'000 + 1000 * i, 1, 0});
    const QByteArray recording = Recording(frames);
    // More than a pipe holds, so the command reads while it is written.
    QVERIFY(recording.size() > 65536);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
    // thread while the command reads.
    std::thread writer([&] {
        QFile fifo(path);
        if (fifo.open(QIODevice::WriteOnly))
            fifo.write(recording);
    });
    const Run run = RunKestovan({QStringLiteral("--analyze"), path, QStringLiteral("--json")},
                                directory_.path());
    // Joined only after the command has exited.
    writer.join();
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // All 3000 frames must arrive, so the read went on past what one pipe buffer holds.
    QCOMPARE(QJsonDocument::fromJson(run.out).object().value("reports").toInt(), 3000);
}

void TestAnalyzeCommand::opensANameThatIsNotUtf8() {
    // "café.evemu" with é as the one byte Latin-1 gives it, which is no
    // UTF-8; the program runs under a UTF-8 locale (C.UTF-8 here).
    const QByteArray name = QFile::encodeName(directory_.path()) + "/caf\xe9.evemu";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray recording = Recording({{1000, 1, 0}, {2000, 1, 0}, {3000, 1, 0}});
    QCOMPARE(::write(fd, recording.constData(), std::size_t(recording.size())),
             ssize_t(recording.size()));
    ::close(fd);
    // The arguments go as byte arrays so the name reaches the program byte for byte.
    const Run run =
        RunKestovan(std::vector<QByteArray>{"--analyze", name, "--json"}, directory_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(QJsonDocument::fromJson(run.out).object().value("reports").toInt(), 3);
    // QTemporaryDir cannot name it to remove it.
    QCOMPARE(::unlink(name.constData()), 0);
}

// Recordings whose figures sit at an edge: each key has its true value, or is
// null with `reasonKey` saying why; the table says the same in its row.
void TestAnalyzeCommand::edgesGiveTheRightFigureOrNullWithAReason_data() {
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("reasonKey"); // empty: none
    QTest::addColumn<QString>("label");     // of the table's row
    QTest::addColumn<QString>("shown");     // at the start of its value

    // A thousand frames on the same 5 s stamp make every gap zero, so there is no rate;
    // rate_reason must explain that, and the table shows the dash followed by the reason.
    std::vector<Frame> oneStamp(1000, Frame{5'000'000, 1, 1});
    QTest::newRow("a thousand reports on one stamp")
        << Recording(oneStamp) << "rate_hz" << QJsonValue() << "rate_reason"
        << "Częstotliwość w ruchu"
        << "– (raporty z ruchem mają ten sam czas";
    // A single report has no interval at all; its row shows the lone dash, which the test checks
    // exactly.
    QTest::newRow("one report has no rate")
        << Recording({{1000, 5, 7}}) << "rate_hz" << QJsonValue() << "rate_reason"
        << "Częstotliwość w ruchu"
        << "–";
    // Here the key checked is rate_reason itself, which must be null when a rate exists; the table
    // shows 1000.0 Hz for frames 1 ms apart.
    QTest::newRow("a steady rate has no reason")
        << Recording({{1000, 1, 0}, {2000, 1, 0}, {3000, 1, 0}}) << "rate_reason" << QJsonValue()
        << QString() << "Częstotliwość w ruchu"
        << "1000.0 Hz";

    // Every SYN_DROPPED is a loss, however many come before one report.
    QByteArray drops = Recording({{1'000'000, 1, 0}});
    // One motion frame, then 200'000 loss lines at 1'001'000 with no frame between them.
    for (int i = 0; i < 200'000; ++i)
        drops += EventLine(1'001'000, 0, 3, 0).toLatin1();
    // A sync line closes the run of losses. The events of a second one-frame recording follow
    // without its header, since mid skips as many bytes as an empty recording's header.
    drops += EventLine(1'001'000, 0, 0, 0).toLatin1() +
             Recording({{1'002'000, 1, 0}}).mid(Recording({}).size());
    QTest::newRow("200000 SYN_DROPPED in a row")
        << drops << "lost" << QJsonValue(200'000) << QString() << "Utraty danych (SYN_DROPPED)"
        << "200000";

    std::vector<Frame> falling;
    // Stamps fall by 1 ms from 10 s down, so each of the 899 frames after the first goes back in
    // time.
    for (int i = 0; i < 900; ++i)
        falling.push_back({10'000'000 - 1000 * i, 1, 0});
    QTest::newRow("900 reports with falling stamps")
        << Recording(falling) << "time_reversals" << QJsonValue(899) << QString()
        << "Cofnięcia czasu"
        << "899 (raporty o czasie wcześniejszym";
    std::vector<Frame> steady;
    for (int i = 0; i < 900; ++i)
        steady.push_back({1'000'000 + 1000 * i, 1, 0});
    // The same number of frames rising 1 ms apart gives 0 reversals.
    QTest::newRow("900 reports in order")
        << Recording(steady) << "time_reversals" << QJsonValue(0) << QString() << "Cofnięcia czasu"
        << "0";
}

void TestAnalyzeCommand::edgesGiveTheRightFigureOrNullWithAReason() {
    QFETCH(QByteArray, recording);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reasonKey);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    const QString path = write(recording);
    const Run run = RunKestovan({QStringLiteral("--analyze"), path, QStringLiteral("--json")},
                                directory_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    // The key must be present even when its value is null, so a missing key fails where a null one
    // passes.
    QVERIFY2(json.contains(key), qPrintable(key));
    QCOMPARE(json.value(key), value);
    // A null figure must come with a non-empty reason under reasonKey.
    if (!reasonKey.isEmpty())
        QVERIFY2(!json.value(reasonKey).toString().isEmpty(), run.out.constData());
    // The same file runs again without --json to check the table row with the matching label.
    const Run table = RunKestovan({QStringLiteral("--analyze"), path}, directory_.path());
    QCOMPARE(table.exitCode, 0);
    const QStringList rows = QString::fromUtf8(table.out).split(QLatin1Char('\n'));
    // A row is found by its label and a colon at its start; its value is what follows, trimmed.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& r) {
        return r.startsWith(label + QLatin1Char(':'));
    });
    QVERIFY2(row != rows.end(), qPrintable(label));
    QVERIFY2(row->mid(label.size() + 1).trimmed().startsWith(shown), qPrintable(*row));
    // For the lone dash, the value must be exactly the dash, with no reason after it.
    if (shown == QStringLiteral("–"))
        QCOMPARE(row->mid(label.size() + 1).trimmed(), shown);
}

// `head -c N` of a recording: the figures of the whole lines before the cut,
// and one line on standard error saying where it ended.
void TestAnalyzeCommand::aCutRecordingGivesItsFiguresUpToTheCut_data() {
    QTest::addColumn<int>("dropped"); // bytes cut off the end
    QTest::addColumn<int>("cutLine"); // 0: none said
    std::vector<Frame> frames;
    for (int i = 0; i < 40; ++i)
        frames.push_back({1'000'000 + 1000 * i, 1, 0});
    const QByteArray whole = Recording(frames);
    // Four header lines and two per frame make 84 lines for 40 frames.
    const int lines = int(whole.count('\n'));
    QTest::newRow("in the header") << int(whole.size() - whole.indexOf("I: 0003") - 7) << 4;
    // Cutting 7 bytes lands inside the last line, so its number equals the count of lines.
    QTest::newRow("in the events, 7 bytes off") << 7 << lines;
    QTest::newRow("in the events, in an event's code") << 30 << lines - 1;
    QTest::newRow("in the events, in a stamp") << 24 + 24 + 18 << lines - 2;
    // Drops one sync line's length, which the test expects to remove exactly the last line, so
    // nothing is cut mid-line and no message is expected.
    QTest::newRow("right after a line end") << int(EventLine(0, 0, 0, 0).size()) << 0;
}

void TestAnalyzeCommand::aCutRecordingGivesItsFiguresUpToTheCut() {
    QFETCH(int, dropped);
    QFETCH(int, cutLine);
    std::vector<Frame> frames;
    for (int i = 0; i < 40; ++i)
        frames.push_back({1'000'000 + 1000 * i, 1, 0});
    const QByteArray whole = Recording(frames);
    const QByteArray cut = whole.left(whole.size() - dropped);
    // The reference run reads the cut text trimmed back to its last line end, which holds the
    // whole lines the cut run should count.
    const Run wholeLines = RunKestovan(
        {QStringLiteral("--analyze"), write(cut.left(cut.lastIndexOf('\n') + 1)), "--json"},
        directory_.path());
    QCOMPARE(wholeLines.exitCode, 0);
    // This replaces the reference file of the same name, which works only because the reference
    // run has already finished.
    const QString path = write(cut);
    const Run run = RunKestovan({QStringLiteral("--analyze"), path, "--json"}, directory_.path());
    QCOMPARE(run.exitCode, 0);
    // The output matches the whole lines alone, so the partial line adds nothing to the figures.
    QCOMPARE(run.out, wholeLines.out);
    if (cutLine == 0) {
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        return;
    }
    QCOMPARE(run.err.count('\n'), 1);
    const QString line = QString::fromUtf8(run.err);
    // The one line names the file after the program prefix, followed by the number of the line
    // where the text ended.
    QVERIFY2(line.startsWith(QStringLiteral("kestovan: ") + path), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("wierszem %1 ").arg(cutLine)), qPrintable(line));
}

QTEST_APPLESS_MAIN(TestAnalyzeCommand)
#include "test_analyze_command.moc"
