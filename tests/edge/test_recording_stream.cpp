/*
 * Checks capture::RecordingStream, which hands out a recording's reports one at a time through
 * peek and pop. Each test writes a file into the shared temporary folder and opens a stream on it.
 * It then checks the header's motion range, the order of the reports, and what error() holds once
 * they run out, including when the stream is dropped long before its end.
 */
#include "edge/recording_stream.h"

#include "capture/evemu_writer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fstream>
#include <sstream>

using capture::Report;

namespace {

// `count` motion reports 1 ms apart, by the program's writer, with the
// motion fields' range in the header.
std::string Recording(int count) {
    std::ostringstream out;
    capture::EvemuWriter writer(capture::StreamSink(out));
    capture::DeviceInfo device;
    device.name = "Recorded Mouse";
    device.motion.x = device.motion.y = capture::MotionRange{-127, 127, 8};
    writer.writeHeader(device);
    for (int i = 0; i < count; ++i) {
        Report r;
        r.timeUs = 1'000'000 + i * 1000;
        // dx runs from 1 to 100 and starts over, so a report that is lost, repeated or out of
        // order shows as a wrong dx or time.
        r.dx = i % 100 + 1;
        writer.writeReport(r);
    }
    writer.flush();
    return out.str();
}

QString Write(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const QString path = dir.filePath(QLatin1String(name));
    std::ofstream(path.toStdString()) << text;
    return path;
}

} // namespace

class TestRecordingStream : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Many batches ahead of a slow reader: every report once, in order.
    void givesEveryReportInOrder_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one batch") << 10;
        QTest::newRow("many batches") << 100'000;
    }
    void givesEveryReportInOrder() {
        QFETCH(int, count);
        const QString path = Write(dir_, "rec", Recording(count));
        capture::RecordingStream stream(path.toLocal8Bit().constData());
        QCOMPARE(stream.device().motion.x, std::optional(capture::MotionRange{-127, 127, 8}));
        int i = 0;
        // peek gives the next report, or null once the stream has ended; pop moves past it.
        for (const Report* r = stream.peek(); r; stream.pop(), r = stream.peek(), ++i) {
            QCOMPARE(r->timeUs, 1'000'000 + std::int64_t(i) * 1000);
            QCOMPARE(r->dx, i % 100 + 1);
        }
        QCOMPARE(i, count);
        QVERIFY(!stream.error().failed());
    }

    void damagedLineEndsTheStreamWithItsNumber() {
        std::string text = Recording(20'000);
        text += "E: garbage\n";
        const QString path = Write(dir_, "bad", text);
        capture::RecordingStream stream(path.toLocal8Bit().constData());
        int n = 0;
        for (; stream.peek(); stream.pop())
            ++n;
        QCOMPARE(n, 20'000);
        QCOMPARE(stream.error().error, capture::EvemuError::BadEvent);
        // The header lines come before the 20'000 reports, so the number of the garbage line is
        // above 20'000.
        QVERIFY(stream.error().line > 20'000);
    }

    void missingFileIsAnErrorAtOnce() {
        capture::RecordingStream stream(dir_.filePath("none").toLocal8Bit().constData());
        QCOMPARE(stream.error().osError, ENOENT);
        // The open failure is known as soon as the constructor returns, and the stream yields
        // nothing.
        QCOMPARE(stream.peek(), nullptr);
    }

    // Left before its end, the stream stops its thread and closes.
    void leftEarly() {
        const QString path = Write(dir_, "long", Recording(100'000));
        capture::RecordingStream stream(path.toLocal8Bit().constData());
        // The stream is destroyed here with most of its 100'000 reports unread; the test passes
        // only if that destruction returns.
        QVERIFY(stream.peek());
    }
};

QTEST_APPLESS_MAIN(TestRecordingStream)
#include "test_recording_stream.moc"
