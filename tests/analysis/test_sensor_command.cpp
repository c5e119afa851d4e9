/*
 * Runs the program's sensor analysis from the command line on small made-up recordings and checks
 * what it prints. Recording builds evemu text in memory with the program's own writer. write
 * stores that text in a temporary directory, and json runs the program on it with --json and
 * parses standard output. Each test builds its reports with the sensor_stream helpers or by hand
 * and checks JSON fields, the text table, exit codes and how many lines go to standard error.
 */
#include "capture/evemu_writer.h"
#include "cli/command.h"
#include "command_run.h"
#include "sensor_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using sensor_stream::Reports;

Q_DECLARE_METATYPE(sensor_stream::Reports)

namespace {

// Microseconds, so every generated stream starts at 1 s; Saturating's report i is at 1 s + i ms.
constexpr std::int64_t Start = 1'000'000;

// A recording as the program's recorder writes it; `limit` (when not 0) is
// the motion fields' range from the HID descriptor, in the header.
QByteArray Recording(const Reports& reports, std::int32_t limit = 0) {
    std::string text;
    // The sink appends each chunk to text and returns true for every write, so writing never
    // fails.
    capture::EvemuWriter writer([&text](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    capture::DeviceInfo mouse;
    mouse.name = "Test Mouse";
    if (limit)
        mouse.motion.x = mouse.motion.y = capture::MotionRange{-limit, limit, limit > 127 ? 16 : 8};
    mouse.clock = capture::StampClock::Monotonic;
    writer.writeHeader(mouse);
    for (const capture::Report& r : reports)
        writer.writeReport(r);
    // Flushes before text is read, so whatever the writer still holds reaches the returned bytes.
    writer.flush();
    return QByteArray::fromStdString(text);
}

// A stroke through an 8-bit field at 1000 Hz, speeding up past it.
Reports Saturating() {
    Reports out;
    for (int i = 0; i < 200; ++i) {
        capture::Report r;
        r.timeUs = Start + i * 1000;
        // Reaches 127 at i = 67 and stays there for the remaining reports, which is the clipped
        // run the clipping tests look for.
        r.dx = std::min(60 + i, 127);
        out.push_back(r);
    }
    return out;
}

} // namespace

class TestSensorCommand : public QObject {
    Q_OBJECT

    QTemporaryDir directory_;

    // Every call uses the same file name, so each call replaces the previous recording. A short or
    // failed write stops the whole run through qFatal.
    QString write(const QByteArray& bytes) {
        const QString path = directory_.filePath(QStringLiteral("rec.evemu"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A failed run only warns. Its output then does not parse, fromJson yields an empty object,
    // and the test fails on the missing fields rather than here.
    QJsonObject json(const QByteArray& recording, QStringList more = {}) {
        const Run run = RunKestovan(QStringList{"--sensor", write(recording), "--json"} + more,
                                    directory_.path());
        if (run.exitCode != 0 || !run.err.isEmpty())
            qWarning("%s", run.err.constData());
        return QJsonDocument::fromJson(run.out).object();
    }

private slots:
    void snappedStrokes() {
        const QJsonObject snap = json(Recording(sensor_stream::AxisStrokes(8, 0.2, 3)))
                                     .value("angle_snapping")
                                     .toObject();
        QCOMPARE(snap.value("verdict").toString(), QStringLiteral("snapping"));
        QVERIFY(qAbs(snap.value("below_deg").toDouble() - 3) < 0.5);
        QCOMPARE(snap.value("strokes").toInt(), 80);
        // When there is a verdict, no reason is given.
        QVERIFY(snap.value("reason").isNull());
    }

    // With the resolution, speeds come in m/s as well: 60000 counts/s at
    // 1600 CPI is 0.9525 m/s.
    void spinOutAtItsSpeed() {
        const Reports r =
            sensor_stream::Dropout(Start, sensor_stream::FastStroke(Start, 60), 200, 8);
        const QJsonObject all = json(Recording(r), {"--cpi", "1600"});
        const QJsonArray spins = all.value("spin_outs").toArray();
        QCOMPARE(spins.size(), 1);
        const QJsonObject spin = spins[0].toObject();
        QCOMPARE(spin.value("time_s").toDouble(), 1.2);
        QCOMPARE(spin.value("kind").toString(), QStringLiteral("dropout"));
        const double counts = spin.value("speed_counts_per_s").toDouble();
        QVERIFY(qAbs(counts - 60000) < 3000);
        // Metres per second must equal the counts per second divided by the CPI and multiplied by
        // 0.0254 metres per inch.
        QCOMPARE(spin.value("speed_m_per_s").toDouble(), counts / 1600 * 0.0254);
        const QJsonObject speed = all.value("speed").toObject();
        QCOMPARE(speed.value("max_m_per_s").toDouble(),
                 speed.value("max_counts_per_s").toDouble() / 1600 * 0.0254);
    }

    // The header's 127 must be reported as coming from the descriptor; without it, the program
    // must arrive at the same 127 from the saturating data alone.
    void clippingLimitFromTheHeaderOrInferred_data() {
        QTest::addColumn<int>("headerLimit");
        QTest::addColumn<QString>("source");
        QTest::newRow("descriptor in the header") << 127 << "descriptor";
        QTest::newRow("no descriptor") << 0 << "inferred";
    }
    void clippingLimitFromTheHeaderOrInferred() {
        QFETCH(int, headerLimit);
        QFETCH(QString, source);
        const QJsonObject clip =
            json(Recording(Saturating(), headerLimit)).value("clipping").toObject();
        QCOMPARE(clip.value("detected").toBool(), true);
        QCOMPARE(clip.value("limit").toInt(), 127);
        QCOMPARE(clip.value("limit_source").toString(), source);
        // Each clipped report holds 127 counts 1 ms apart, so the speed is 127 × 1000 = 127000
        // counts/s. Without --cpi, there is no m/s figure.
        QCOMPARE(clip.value("speed").toObject().value("counts_per_s").toDouble(), 127000.0);
        QVERIFY(clip.value("speed").toObject().value("m_per_s").isNull());
    }

    // No motion: every figure null with the reason, none guessed.
    void stillMouseGivesNullsWithReasons() {
        // A single button press with no dx or dy, so nothing in the recording moves.
        Reports clicks;
        capture::Report r;
        r.timeUs = Start;
        r.buttons = r.changed = 1;
        clicks.push_back(r);
        const QJsonObject all = json(Recording(clicks));
        QCOMPARE(all.value("reports").toInt(), 1);
        const QJsonObject snap = all.value("angle_snapping").toObject();
        QCOMPARE(snap.value("verdict").toString(), QStringLiteral("unknown"));
        QVERIFY(snap.value("below_deg").isNull());
        QVERIFY(!snap.value("reason").toString().isEmpty());
        const QJsonObject jitter = all.value("jitter").toObject();
        QVERIFY(jitter.value("deviation_counts").isNull());
        QVERIFY(jitter.value("reversals_per_100").isNull());
        QVERIFY(!jitter.value("reason").toString().isEmpty());
        const QJsonObject speed = all.value("speed").toObject();
        QVERIFY(speed.value("max_counts_per_s").isNull());
        QVERIFY(speed.value("max_m_per_s").isNull());
        QVERIFY(!speed.value("reason").toString().isEmpty());
        QVERIFY(all.value("clipping").toObject().value("limit").isNull());
        QCOMPARE(all.value("spin_outs").toArray().size(), 0);
    }

    // Without --json, the program prints a text table; its heading and verdict sentence are
    // checked word for word.
    void tableSaysTheVerdicts() {
        const Run run =
            RunKestovan({"--sensor", write(Recording(sensor_stream::FastStroke(Start, 60)))},
                        directory_.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("Największa prędkość"));
        QVERIFY(run.out.contains("czujnik śledzi czysto do osiągniętej prędkości"));
    }

    void failsWithOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("CPI not a number") << QStringList{"--cpi", "fast"} << cli::Usage;
        QTest::newRow("CPI zero") << QStringList{"--cpi", "0"} << cli::Usage;
        // Speeds of "inf m/s", or of 300 digits, before the range was the
        // sensor tab's.
        QTest::newRow("CPI 1e-320") << QStringList{"--cpi", "1e-320"} << cli::Usage;
        QTest::newRow("CPI 1e-300") << QStringList{"--cpi", "1e-300"} << cli::Usage;
        // Together with cpiAtTheEndsOfItsRange, these rows fix the accepted CPI range at 1 to
        // 100000.
        QTest::newRow("CPI below 1") << QStringList{"--cpi", "0.5"} << cli::Usage;
        QTest::newRow("CPI above the tab's box") << QStringList{"--cpi", "100001"} << cli::Usage;
        QTest::newRow("CPI not a number, nan") << QStringList{"--cpi", "nan"} << cli::Usage;
    }
    // The recording has a header and no reports. Bad arguments must give the usage exit code,
    // exactly one line on standard error and nothing on standard output.
    void failsWithOneLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run run = RunKestovan(QStringList{"--sensor", write(Recording({}))} + arguments,
                                    directory_.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.out.isEmpty());
    }

    // The ends of the sensor tab's box are taken, and speeds come out finite.
    void cpiAtTheEndsOfItsRange_data() {
        QTest::addColumn<double>("cpi");
        QTest::newRow("1") << 1.0;
        QTest::newRow("100000") << 100000.0;
    }
    // QString::number writes these values as "1" and "100000".
    void cpiAtTheEndsOfItsRange() {
        QFETCH(double, cpi);
        const QJsonObject speed =
            json(Recording(sensor_stream::FastStroke(Start, 60)), {"--cpi", QString::number(cpi)})
                .value("speed")
                .toObject();
        const double counts = speed.value("max_counts_per_s").toDouble();
        QVERIFY(counts > 0);
        QCOMPARE(speed.value("max_m_per_s").toDouble(), counts / cpi * 0.0254);
    }

    // Clipped from the recording's first report, which has no interval: the
    // speed is the next report's, never "0 counts/s".
    void clippingFromTheFirstReport() {
        Reports r = Saturating();
        // The first report left is at 1 s + 100 ms = 1.1 s and already holds 127, so clipping
        // starts with a report that has no earlier interval.
        r.erase(r.begin(), r.begin() + 100);
        const Run run = RunKestovan({"--sensor", write(Recording(r))}, directory_.path());
        QCOMPARE(run.exitCode, 0);
        // Both figures checked here follow from the trace above: the start at 1.100 s and 127000
        // counts/s.
        QVERIFY2(run.out.contains("od 1.100 s, przy 127000 zliczeń/s"), run.out.constData());
        const QJsonObject clip = json(Recording(r)).value("clipping").toObject();
        QCOMPARE(clip.value("speed").toObject().value("counts_per_s").toDouble(), 127000.0);
        QVERIFY(clip.value("speed").toObject().value("reason").isNull());
    }

    // A missing file is a failure, not a usage error, and still gives a single line on standard
    // error.
    void missingFileFails() {
        const Run run = RunKestovan({"--sensor", directory_.filePath("none")}, directory_.path());
        QCOMPARE(run.exitCode, cli::Failure);
        QCOMPARE(run.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestSensorCommand)
#include "test_sensor_command.moc"
