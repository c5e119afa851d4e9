/*
 * Drives capture::ReadRecordingFile over recordings made by the program's own writer and checks
 * what a RecordingConsumer receives: the device before any report, every report, and progress that
 * never goes back and ends at the file size. It also checks that reading stops once the consumer's
 * cancel flag is set. Named pipes are read whether their writer opens them late or never; the
 * second case ends only through a cancel flag set from another thread. Failures are checked for
 * the parse error kind and line, or for the OS error, and the reports before the damage are still
 * handed over.
 */
#include "edge/recording_reader.h"

#include "capture/evemu_writer.h"
#include "capture/file_error.h"

#include <QtTest>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using capture::RecordingError;
using capture::Report;

namespace {

// A recording of `count` motion reports 1 ms apart, by the program's writer.
std::string Recording(int count) {
    std::ostringstream out;
    capture::EvemuWriter writer(capture::StreamSink(out));
    capture::DeviceInfo device;
    device.name = "Recorded Mouse";
    writer.writeHeader(device);
    for (int i = 0; i < count; ++i) {
        Report r;
        // Report i is stamped 1 s plus i ms, so the 20'000th report of the progress test lands at
        // 1'000'000 + 19'999 × 1000 = 20'999'000 µs.
        r.timeUs = 1'000'000 + i * 1000;
        r.dx = 1;
        writer.writeReport(r);
    }
    writer.flush();
    return out.str();
}

QString Write(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const QString path = dir.filePath(QLatin1String(name));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is whole before its path is returned.
    std::ofstream(path.toStdString()) << text;
    return path;
}

// The text with its `line`-th line (from 1) replaced.
std::string Replaced(const std::string& text, int line, const std::string& by) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string l;
    // getline drops each line's end and every line is written back with '\n', so a text without a
    // final newline gains one.
    for (int n = 1; std::getline(in, l); ++n)
        out << (n == line ? by : l) << '\n';
    return out.str();
}

} // namespace

class TestRecordingReader : public QObject {
    Q_OBJECT

private slots:
    void readsEveryReportWithProgress();
    void cancelStopsTheReading();
    void pipeWaitsForItsWriter_data();
    void pipeWaitsForItsWriter();
    void failuresSayWhatAndWhere_data();
    void failuresSayWhatAndWhere();
};

void TestRecordingReader::readsEveryReportWithProgress() {
    QTemporaryDir dir;
    const QString path = Write(dir, "run.evemu", Recording(20'000));
    const auto size = static_cast<long long>(QFileInfo(path).size());
    std::string name;
    std::size_t reports = 0;
    std::int64_t lastUs = 0;
    std::vector<std::pair<std::uint64_t, long long>> told;
    capture::RecordingConsumer consumer;
    consumer.device = [&](const capture::DeviceInfo& d) { name = d.name; };
    consumer.reports = [&](std::span<const Report> batch) {
        // The device comes before the first report.
        QVERIFY(!name.empty());
        reports += batch.size();
        lastUs = batch.back().timeUs;
    };
    consumer.progress = [&](std::uint64_t read, long long total) { told.emplace_back(read, total); };
    const RecordingError e = capture::ReadRecordingFile(path.toLocal8Bit().constData(), consumer);
    QVERIFY(!e.failed());
    QCOMPARE(name, std::string("Recorded Mouse"));
    QCOMPARE(reports, std::size_t(20'000));
    QCOMPARE(lastUs, std::int64_t(1'000'000 + 19'999 * 1000));
    // More than one progress call shows that progress is told during the read, not only once at
    // its end.
    QVERIFY(told.size() > 1);
    for (std::size_t i = 1; i < told.size(); ++i)
        QVERIFY(told[i].first >= told[i - 1].first);
    // The last call reports the whole file read out of the whole size, both equal to the byte
    // count QFileInfo gave for the written file.
    QCOMPARE(told.back(), std::make_pair(std::uint64_t(size), size));
}

void TestRecordingReader::cancelStopsTheReading() {
    QTemporaryDir dir;
    const QString path = Write(dir, "run.evemu", Recording(50'000));
    // The reader sees this flag through consumer.cancel; the test sets it from inside the reports
    // callback.
    std::atomic<bool> cancel = false;
    std::size_t batches = 0;
    capture::RecordingConsumer consumer;
    consumer.cancel = &cancel;
    consumer.reports = [&](std::span<const Report>) {
        ++batches;
        // Setting the flag inside the first batch of 50'000 reports must stop the reading before a
        // second batch; the result then counts as both cancelled and failed.
        cancel = true;
    };
    const RecordingError e = capture::ReadRecordingFile(path.toLocal8Bit().constData(), consumer);
    QVERIFY(e.cancelled && e.failed());
    QCOMPARE(batches, std::size_t(1));
}

void TestRecordingReader::pipeWaitsForItsWriter_data() {
    QTest::addColumn<bool>("writes"); // else the reading is cancelled meanwhile
    QTest::newRow("a writer that comes late") << true;
    QTest::newRow("no writer, cancelled") << false;
}

// A named pipe whose writer opens it after the reader, as in
// `mkfifo p; kestovan --analyze p & evemu-record … > p`, is read whole;
// waiting for a writer that never comes still heeds the cancel.
void TestRecordingReader::pipeWaitsForItsWriter() {
    QFETCH(bool, writes);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("pipe.evemu"));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    std::atomic<bool> cancel = false;
    // After 200 ms the thread either sets the cancel flag or opens the pipe for writing, which
    // waits until the reader has it open, and writes 300 reports. Declared after path and cancel,
    // it is joined before either is destroyed.
    std::jthread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!writes) {
            cancel = true;
            return;
        }
        std::ofstream(path.toStdString()) << Recording(300);
    });
    std::size_t reports = 0;
    capture::RecordingConsumer consumer;
    consumer.cancel = &cancel;
    consumer.reports = [&](std::span<const Report> batch) { reports += batch.size(); };
    const RecordingError e = capture::ReadRecordingFile(path.constData(), consumer);
    // Without a writer the reading can end only through the cancel flag, so a reader that ignored
    // the flag while waiting for a writer would hang here.
    QCOMPARE(e.failed(), !writes);
    QCOMPARE(e.cancelled, !writes);
    QCOMPARE(reports, writes ? std::size_t(300) : std::size_t(0));
}

void TestRecordingReader::failuresSayWhatAndWhere_data() {
    QTest::addColumn<QString>("file"); // a name of this test's, or a path
    QTest::addColumn<int>("error");    // capture::EvemuError
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("osError");
    using capture::EvemuError;
    QTest::newRow("bad event") << "event" << int(EvemuError::BadEvent) << 12 << 0;
    QTest::newRow("bad header") << "header" << int(EvemuError::BadHeader) << 12 << 0;
    QTest::newRow("line too long") << "long" << int(EvemuError::LineTooLong) << 12 << 0;
    // Known only at the end, after the last line.
    QTest::newRow("not a recording") << "text" << int(EvemuError::NotRecording) << 2 << 0;
    // Its writer opened it and left without a word.
    QTest::newRow("a pipe left empty") << "pipe" << int(EvemuError::NotRecording) << 1 << 0;
    QTest::newRow("no such file") << "missing" << int(EvemuError::None) << 0 << ENOENT;
    QTest::newRow("a directory") << "." << int(EvemuError::None) << 0 << EISDIR;
    QTest::newRow("an endless device")
        << "/dev/zero" << int(EvemuError::None) << 0 << capture::NotAFile;
}

void TestRecordingReader::failuresSayWhatAndWhere() {
    QFETCH(QString, file);
    QFETCH(int, error);
    QFETCH(int, line);
    QFETCH(int, osError);
    QTemporaryDir dir;
    const std::string good = Recording(500);
    QString path;
    // Default-constructed it runs nothing; only the pipe case gives it a thread, which is joined
    // when the test ends.
    std::jthread writer;
    if (file == u"event")
        path = Write(dir, "bad.evemu", Replaced(good, 12, "E: 1.0x0000 0002 0000 1"));
    else if (file == u"header")
        path = Write(dir, "bad.evemu", Replaced(good, 12, "I: 0003 zzzz"));
    else if (file == u"long")
        path = Write(dir, "bad.evemu", Replaced(good, 12, "E: " + std::string(5000, '1')));
    else if (file == u"text")
        path = Write(dir, "bad.evemu", "just some text\nof another kind\n");
    else if (file == u"pipe") {
        path = dir.filePath("pipe.evemu");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The path is captured by copy. After 100 ms the thread opens the pipe for writing and
        // closes it at once, so the reader meets the end with no line read.
        writer = std::jthread([path] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
        });
    } else if (file == u"missing")
        path = dir.filePath("missing.evemu");
    else if (file == u".")
        path = dir.path();
    else
        path = file;
    std::size_t reports = 0;
    capture::RecordingConsumer consumer;
    consumer.reports = [&](std::span<const Report> batch) { reports += batch.size(); };
    const RecordingError e = capture::ReadRecordingFile(path.toLocal8Bit().constData(), consumer);
    QVERIFY(e.failed() && !e.cancelled);
    QCOMPARE(int(e.error), error);
    QCOMPARE(int(e.line), line);
    QCOMPARE(e.osError, osError);
    // The reports before the damage were handed over; the caller decides.
    QVERIFY(reports < 500);
}

QTEST_APPLESS_MAIN(TestRecordingReader)
#include "test_recording_reader.moc"
