#include "capture/evemu_writer.h"
#include "cli/command.h"
#include "command_run.h"
#include "sensor_stream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using sensor_stream::MouseB;
using sensor_stream::Reports;

Q_DECLARE_METATYPE(capture::StampClock)
Q_DECLARE_METATYPE(sensor_stream::Reports)

namespace {

QByteArray Recording(const Reports& reports, capture::StampClock clock) {
    std::string text;
    capture::EvemuWriter writer([&text](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    capture::DeviceInfo mouse;
    mouse.name = "Test Mouse";
    mouse.clock = clock;
    writer.writeHeader(mouse);
    for (const capture::Report& r : reports)
        writer.writeReport(r);
    writer.flush();
    return QByteArray::fromStdString(text);
}

Reports Shifted(Reports r, std::int64_t us) {
    for (capture::Report& x : r)
        x.timeUs += us;
    return r;
}

Reports Repeated(std::int64_t timeUs, int count) {
    capture::Report r;
    r.timeUs = timeUs;
    r.dx = 2;
    return Reports(std::size_t(count), r);
}

} // namespace

class TestCompareCommand : public QObject {
    Q_OBJECT

    QTemporaryDir directory_;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = directory_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // B smooths over 4 reports (1.5 ms) and is read 2 ms later: 3.5 ms.
    void lagOfBAfterA() {
        Reports a;
        Reports b;
        sensor_stream::TwoMice(MouseB{.delayMs = 2, .average = 4, .ratio = 2}, 5, a, b);
        const auto clock = capture::StampClock::Monotonic;
        const Run run = RunKestovan({"--compare", write("a", Recording(a, clock)),
                                     write("b", Recording(b, clock)), "--json"},
                                    directory_.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QVERIFY(qAbs(json.value("lag_ms").toDouble() - 3.5) <= 0.1);
        QVERIFY(json.value("lag_uncertainty_ms").toDouble() < 0.1);
        QVERIFY(json.value("correlation").toDouble() > 0.95);
        QVERIFY(qAbs(json.value("counts_ratio").toDouble() - 2) < 0.04);
        QVERIFY(json.value("reason").isNull());

        // Swapped, A is the one behind.
        const Run swapped =
            RunKestovan({"--compare", directory_.filePath("b"), directory_.filePath("a"), "--json"},
                        directory_.path());
        QVERIFY(qAbs(QJsonDocument::fromJson(swapped.out).object().value("lag_ms").toDouble() +
                     3.5) <= 0.1);
        const Run table = RunKestovan(
            {"--compare", directory_.filePath("a"), directory_.filePath("b")}, directory_.path());
        QCOMPARE(table.exitCode, 0);
        QVERIFY(table.out.contains("Opóźnienie B względem A"));
    }

    void failsWithOneLine_data() {
        QTest::addColumn<capture::StampClock>("clockB");
        QTest::addColumn<qint64>("shiftB");
        QTest::addColumn<QString>("message");
        QTest::newRow("different clocks")
            << capture::StampClock::Realtime << qint64(0) << "różnych zegarach";
        QTest::newRow("no overlap")
            << capture::StampClock::Monotonic << qint64(10'000'000) << "nie zachodzą na siebie";
    }
    void failsWithOneLine() {
        QFETCH(capture::StampClock, clockB);
        QFETCH(qint64, shiftB);
        QFETCH(QString, message);
        Reports a;
        Reports b;
        sensor_stream::TwoMice(MouseB{.delayMs = 1}, 2, a, b);
        const Run run =
            RunKestovan({"--compare", write("a", Recording(a, capture::StampClock::Monotonic)),
                         write("b", Recording(Shifted(b, shiftB), clockB)), "--json"},
                        directory_.path());
        QCOMPARE(run.exitCode, cli::Failure);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // Recordings of evemu-record start at their first event: each is on a
    // clock of its own.
    void recordingsFromTheirFirstEventCannotBeCompared() {
        Reports a;
        Reports b;
        sensor_stream::TwoMice(MouseB{}, 1, a, b);
        const std::int64_t first = a.front().timeUs;
        const Run run = RunKestovan(
            {"--compare", write("a", Recording(Shifted(a, -first), capture::StampClock::Unknown)),
             write("b", Recording(Shifted(b, -first), capture::StampClock::Unknown))},
            directory_.path());
        QCOMPARE(run.exitCode, cli::Failure);
        QVERIFY(QString::fromUtf8(run.err).contains("różnych zegarach"));
    }

    // Stepping through every bin of the time between them took 3.6 s a day:
    // these ran for minutes, or for ever.
    void filesFarApartAreRefusedAtOnce_data() {
        QTest::addColumn<qint64>("shiftB");
        QTest::newRow("a year apart") << qint64(365) * 86'400'000'000;
        QTest::newRow("the second near 10^12 s") << qint64(999'999'990'000'000'000);
    }
    void filesFarApartAreRefusedAtOnce() {
        QFETCH(qint64, shiftB);
        const auto clock = capture::StampClock::Monotonic;
        const Run run =
            RunKestovan({"--compare", write("a", Recording(Repeated(1'000'000, 1), clock)),
                         write("b", Recording(Repeated(1'000'000 + shiftB, 1), clock))},
                        directory_.path());
        QCOMPARE(run.exitCode, cli::Failure);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(QString::fromUtf8(run.err).contains("nie zachodzą na siebie"),
                 run.err.constData());
    }

    // A file against itself overlaps itself, and lags itself by 0 or by
    // nothing that can be told; one report, or a thousand on one stamp, had
    // it "not overlap" or lag 15 ms.
    void aFileAgainstItself_data() {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<QJsonValue>("lag");
        Reports a;
        Reports b;
        sensor_stream::TwoMice(MouseB{}, 3, a, b);
        QTest::newRow("three seconds of motion") << a << QJsonValue(0.0);
        QTest::newRow("one report") << Repeated(1'000'000, 1) << QJsonValue();
        QTest::newRow("a thousand reports on one stamp")
            << Repeated(5'000'000, 1000) << QJsonValue();
        // Every other report half a period back: the copies took turns
        // differently when read side by side (-1.72 ms). Those are left out.
        for (std::size_t i = 1; i < a.size(); i += 2)
            a[i].timeUs -= 1500;
        QTest::newRow("stamps going back and forth") << a << QJsonValue(0.0);
    }
    void aFileAgainstItself() {
        QFETCH(Reports, reports);
        QFETCH(QJsonValue, lag);
        const QString path = write("a", Recording(reports, capture::StampClock::Monotonic));
        const Run run = RunKestovan({"--compare", path, path, "--json"}, directory_.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value("lag_ms"), lag);
        QCOMPARE(json.value("reason").isNull(), !lag.isNull());
        qint64 back = 0;
        for (std::size_t i = 1; i < reports.size(); ++i)
            back += reports[i].timeUs < reports[i - 1].timeUs;
        const QJsonObject reversals = json.value("time_reversals").toObject();
        QCOMPARE(reversals.value("a").toInteger(), back);
        QCOMPARE(reversals.value("b").toInteger(), back);
        const Run table = RunKestovan({"--compare", path, path}, directory_.path());
        QCOMPARE(table.exitCode, 0);
        QVERIFY(table.out.contains(lag.isNull() ? "nie wiadomo" : "0.000 ms"));
    }

    void secondFileIsRequired() {
        const Run run = RunKestovan({"--compare", directory_.filePath("a")}, directory_.path());
        QCOMPARE(run.exitCode, cli::Usage);
        QCOMPARE(run.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestCompareCommand)
#include "test_compare_command.moc"
