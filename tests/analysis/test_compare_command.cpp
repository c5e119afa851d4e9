#include "capture/evemu_writer.h"
#include "cli/command.h"
#include "command_run.h"
#include "sensor_stream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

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

    // Random damage to the stamps and text of two recordings of mice moved
    // together: every run ends, with a lag, a refusal or one line on what is
    // damaged (and a line for each file cut off). Stamps far apart, going
    // back or near the largest a recording holds made runs of minutes or
    // hours before; ctest's limit on the test stops one that does not end.
    void mutatedRecordingsEndEveryRun() {
        Reports a;
        Reports b;
        sensor_stream::TwoMice(MouseB{.delayMs = 1}, 0.5, a, b);
        std::mt19937_64 random(20261215);
        const auto pick = [&](std::int64_t low, std::int64_t high) {
            return std::uniform_int_distribution<std::int64_t>(low, high)(random);
        };
        const auto clock = capture::StampClock::Monotonic;
        int compared = 0;
        for (int round = 0; round < 150; ++round) {
            Reports mutated[2] = {a, b};
            for (Reports& reports : mutated) {
                for (std::int64_t m = pick(0, 3); m > 0; --m) {
                    const std::size_t at = std::size_t(pick(0, std::int64_t(reports.size()) - 1));
                    switch (pick(0, 2)) {
                    case 0: // a pause of up to 30,000 years from here on
                        for (std::size_t i = at; i < reports.size(); ++i)
                            reports[i].timeUs += pick(0, 999'000'000'000'000'000) >> pick(0, 60);
                        break;
                    case 1: // one stamp back by up to a second
                        reports[at].timeUs = std::max<std::int64_t>(
                            0, reports[at].timeUs - pick(1, 1'000'000));
                        break;
                    default: // the recording's end lost
                        reports.resize(at + 1);
                        break;
                    }
                }
            }
            QByteArray texts[2] = {Recording(mutated[0], clock), Recording(mutated[1], clock)};
            for (QByteArray& text : texts) {
                if (pick(0, 3) > 0)
                    continue;
                if (pick(0, 1))
                    text.chop(pick(1, 200)); // cut off
                else
                    text[qsizetype(pick(200, text.size() - 1))] = 'x'; // damaged
            }
            const Run run =
                RunKestovan({"--compare", write("a", texts[0]), write("b", texts[1]), "--json"},
                            directory_.path());
            QVERIFY2(run.exitCode == 0 || run.exitCode == cli::Failure, run.err.constData());
            QVERIFY2(run.err.count('\n') <= 2, run.err.constData());
            if (run.exitCode == 0) {
                ++compared;
                QVERIFY(QJsonDocument::fromJson(run.out).isObject());
            } else {
                QVERIFY(run.out.isEmpty());
            }
        }
        QVERIFY(compared > 10);
    }

    void secondFileIsRequired() {
        const Run run = RunKestovan({"--compare", directory_.filePath("a")}, directory_.path());
        QCOMPARE(run.exitCode, cli::Usage);
        QCOMPARE(run.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestCompareCommand)
#include "test_compare_command.moc"
