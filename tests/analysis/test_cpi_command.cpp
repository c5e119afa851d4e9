/*
 * Checks the CPI measurement command end to end: each row builds a recording in the evemu text
 * format with the program's own writer, saves it in a temporary directory and runs the program
 * through RunKestovan with --cpi, a --travel distance and usually --json. The JSON answer is read
 * back pass by pass and axis by axis and compared with counts and CPI worked out by hand from the
 * strokes. A second set of rows feeds bad arguments or bad files and requires a given exit code,
 * an empty standard output and exactly one prefixed error line.
 */
#include "capture/byte_stream.h"
#include "capture/evemu_writer.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "command_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

using capture::Report;

namespace {

// One straight hand movement: identical reports spaced 1 ms apart from startUs, so a stroke of n
// reports lasts (n - 1) ms and moves n·dx and n·dy counts.
struct Stroke {
    std::int64_t startUs;
    int reports; // 1 ms apart
    int dx;      // each report's counts
    int dy;
    // Indexes reports within the stroke from 0; the default -1 never equals a loop index, so no
    // report is flagged.
    int lossAt = -1; // the report that follows a SYN_DROPPED, if any
};

// A recording of a USB mouse moved in strokes, written as the program's own
// recorder writes it.
QByteArray Recording(const std::vector<Stroke>& strokes) {
    std::string text;
    // Collects every chunk the writer emits in text and answers true for each, so writing never
    // stops partway.
    capture::EvemuWriter writer([&text](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    capture::DeviceInfo mouse;
    mouse.name = "Test Mouse";
    mouse.bus = 0x03;
    mouse.vendor = 0x046d;
    mouse.product = 0xc077;
    writer.writeHeader(mouse);
    // A left-button press at 0.5 s, before any stroke and with no motion; no row expects a pass
    // for it, so a button report alone must not start one.
    Report click;
    click.timeUs = 500'000;
    click.buttons = click.changed = capture::ButtonBit(capture::Button::Left);
    writer.writeReport(click);
    for (const Stroke& s : strokes)
        for (int i = 0; i < s.reports; ++i) {
            Report r;
            // i * 1000 µs gives the 1 ms spacing; strokes are written in the order given, and
            // every row lists them with rising start times.
            r.timeUs = s.startUs + i * 1000;
            r.dx = s.dx;
            r.dy = s.dy;
            // Marks the report right after a drop with one lost batch; the command then reports
            // lost 1 for that pass, however many reports were really missing.
            if (i == s.lossAt) {
                r.flags = capture::flag::AfterLoss;
                r.losses = 1;
            }
            writer.writeReport(r);
        }
    // Pushes out anything the writer still holds, so text is complete before it becomes the
    // returned bytes.
    writer.flush();
    return QByteArray::fromStdString(text);
}

} // namespace

// QTest columns and QFETCH need the vector type registered with Qt's meta-type system.
Q_DECLARE_METATYPE(std::vector<Stroke>)

class TestCpiCommand : public QObject {
    Q_OBJECT

    QTemporaryDir directory_;

    // Saves bytes under name in the temporary directory and returns the full path; a failed open
    // or short write ends the whole run through qFatal instead of measuring a half-written file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = directory_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void passesOfARecording_data() {
        // Every stroke in these rows starts more than a second after the previous one ends (e.g.
        // 1.799 s to 3.3 s), so each stroke becomes its own pass and the lists below hold one
        // value per stroke.
        QTest::addColumn<std::vector<Stroke>>("strokes");
        QTest::addColumn<QString>("travel");
        QTest::addColumn<QList<double>>("cpis");
        // Signed sums over the pass, so leftward or upward strokes give negative counts while the
        // CPI stays positive.
        QTest::addColumn<QList<int>>("countsX");
        QTest::addColumn<QList<int>>("countsY");
        // The number of drops flagged in the pass, not of missing reports: the loss row lost 40
        // reports yet expects 1, and its 760 × 2 = 1520 counts read as 1520 CPI.
        QTest::addColumn<QList<int>>("lost");
        // True where the counts across exceed 0.35 of those along: 800 on 1600 in the diagonal row
        // is; the crooked row's 400 on 1600, a share of 0.25, is not.
        QTest::addColumn<QList<bool>>("diagonal");
        // The means of the averaged passes along X and Y and of the one axis
        // they share; NaN: null.
        QTest::addColumn<double>("meanX");
        QTest::addColumn<double>("meanY");
        // cpi_mean is null in the one row whose averaged passes lie on both axes and equals the
        // single axis's mean in the others.
        QTest::addColumn<double>("cpiMean");
        const double none = qQNaN();

        // 1575 reports of 2 counts make 3150 counts along X; 10 cm is 100 / 25.4 ≈ 3.937 in, and
        // 3150 / 3.937 = 800.1 CPI.
        QTest::newRow("one pass of 10 cm")
            << std::vector<Stroke>{{1'000'000, 1575, 2, 0}} << "10cm" << QList<double>{800.1}
            << QList<int>{3150} << QList<int>{0} << QList<int>{0} << QList<bool>{false} << 800.1
            << none << 800.1;
        // Along X, lifted back in a pause of 1.5 s, along X again a bit
        // crooked, then the mouse turned: along Y, away from the user. A
        // mean of both axes would be the resolution of neither.
        QTest::newRow("X, crooked X, Y")
            << std::vector<Stroke>{{1'000'000, 800, 2, 0},
                                   {3'300'000, 400, 4, 1},
                                   {5'000'000, 1000, 0, -2}}
            << "1in" << QList<double>{1600, 1600, 2000} << QList<int>{1600, 1600, 0}
            << QList<int>{0, 400, -2000} << QList<int>{0, 0, 0} << QList<bool>{false, false, false}
            << 1600.0 << 2000.0 << none;
        // Two strokes of 1000 reports of ±2 along Y, 2000 counts each over 1 in: 2000 CPI for
        // both, whichever way the mouse moved.
        QTest::newRow("Y only") << std::vector<Stroke>{{1'000'000, 1000, 0, 2},
                                                       {3'000'000, 1000, 0, -2}}
                                << "1in" << QList<double>{2000, 2000} << QList<int>{0, 0}
                                << QList<int>{2000, -2000} << QList<int>{0, 0}
                                << QList<bool>{false, false} << none << 2000.0 << 2000.0;
        // 500 × -4 = -2000 counts over 50.8 mm, which is 2 in: 1000 CPI.
        QTest::newRow("millimetres, leftwards")
            << std::vector<Stroke>{{1'000'000, 500, -4, 0}} << "50.8mm" << QList<double>{1000}
            << QList<int>{-2000} << QList<int>{0} << QList<int>{0} << QList<bool>{false} << 1000.0
            << none << 1000.0;
        // The second pass lost 40 of its 800 reports: it reads 5 % low and
        // stays out of the mean.
        QTest::newRow("a pass with a loss")
            << std::vector<Stroke>{{1'000'000, 800, 2, 0}, {3'300'000, 760, 2, 0, 400}} << "1in"
            << QList<double>{1600, 1520} << QList<int>{1600, 1520} << QList<int>{0, 0}
            << QList<int>{0, 1} << QList<bool>{false, false} << 1600.0 << none << 1600.0;
        // The second pass went off at 27 degrees: 800 across on 1600 along.
        QTest::newRow("a diagonal pass")
            << std::vector<Stroke>{{1'000'000, 800, 2, 0}, {3'300'000, 800, 2, 1}} << "1in"
            << QList<double>{1600, 1600} << QList<int>{1600, 1600} << QList<int>{0, 800}
            << QList<int>{0, 0} << QList<bool>{false, true} << 1600.0 << none << 1600.0;
    }
    void passesOfARecording() {
        QFETCH(std::vector<Stroke>, strokes);
        QFETCH(QString, travel);
        QFETCH(QList<double>, cpis);
        QFETCH(QList<int>, countsX);
        QFETCH(QList<int>, countsY);
        QFETCH(QList<int>, lost);
        QFETCH(QList<bool>, diagonal);
        QFETCH(double, meanX);
        QFETCH(double, meanY);
        QFETCH(double, cpiMean);
        // Every row writes to the same file name, replacing the previous row's recording.
        const QString file = write(QStringLiteral("rec.evemu"), Recording(strokes));

        const Run run =
            RunKestovan({"--cpi", file, "--travel", travel, "--json"}, directory_.path());
        QCOMPARE(run.exitCode, 0);
        // Success also requires an empty standard error; its text becomes the failure message
        // otherwise.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        const QJsonArray passes = json.value("passes").toArray();
        QCOMPARE(passes.size(), cpis.size());
        int averaged = 0;
        for (int i = 0; i < passes.size(); ++i) {
            const QJsonObject p = passes[i].toObject();
            // Compared within 1e-9 rather than exactly, since values such as 800.1 are not exact
            // in binary; the message prints the value to nine decimals.
            QVERIFY2(qAbs(p.value("cpi").toDouble() - cpis[i]) < 1e-9,
                     qPrintable(QString::number(p.value("cpi").toDouble(), 'f', 9)));
            QCOMPARE(p.value("counts_x").toInt(), countsX[i]);
            QCOMPARE(p.value("counts_y").toInt(), countsY[i]);
            QCOMPARE(p.value("lost").toInt(), lost[i]);
            QCOMPARE(p.value("diagonal").toBool(), diagonal[i]);
            // A pass is averaged exactly when it lost nothing and is not diagonal.
            QCOMPARE(p.value("averaged").toBool(), lost[i] == 0 && !diagonal[i]);
            averaged += p.value("averaged").toBool();
        }
        const QJsonObject axes = json.value("axes").toObject();
        const auto compare = [](const QJsonValue& got, double want) {
            if (qIsNaN(want))
                QVERIFY(got.isNull());
            else
                QVERIFY2(qAbs(got.toDouble() - want) < 1e-9, qPrintable(QString::number(want)));
        };
        compare(axes.value("x").toObject().value("mean"), meanX);
        compare(axes.value("y").toObject().value("mean"), meanY);
        compare(json.value("cpi_mean"), cpiMean);
        // Each averaged pass is counted under exactly one axis.
        QCOMPARE(axes.value("x").toObject().value("passes").toInt() +
                     axes.value("y").toObject().value("passes").toInt(),
                 averaged);
        // Every pass, averaged or not, appears under one axis as passes or left_out, so the four
        // numbers add up to the length of passes.
        QCOMPARE(axes.value("x").toObject().value("passes").toInt() +
                     axes.value("x").toObject().value("left_out").toInt() +
                     axes.value("y").toObject().value("passes").toInt() +
                     axes.value("y").toObject().value("left_out").toInt(),
                 int(passes.size()));

        // Without --json the same measurement prints a table, which must contain the first pass's
        // CPI written by the default QLocale to one decimal.
        const Run table = RunKestovan({"--cpi", file, "--travel", travel}, directory_.path());
        QCOMPARE(table.exitCode, 0);
        QVERIFY(table.out.contains(QLocale().toString(cpis[0], 'f', 1).toUtf8()));
    }

    void failsWithOneLine_data() {
        QTest::addColumn<QByteArray>("recording"); // empty: no file at all
        QTest::addColumn<QString>("travel");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A valid one-pass recording, so the travel rows fail on the argument alone.
        const QByteArray good = Recording({{1'000'000, 100, 1, 0}});
        // QString() is null, which makes the test leave --travel out entirely; the other travel
        // rows expect the message to quote the option with the text given.
        QTest::newRow("no travel") << good << QString() << cli::Usage << "--travel";
        QTest::newRow("travel without unit") << good << "10" << cli::Usage << "--travel 10:";
        QTest::newRow("unknown unit") << good << "3ft" << cli::Usage << "--travel 3ft:";
        QTest::newRow("zero travel") << good << "0mm" << cli::Usage << "--travel 0mm:";
        // An empty recording writes no file; the path names "missing" in the temporary directory,
        // and the message must contain that name.
        QTest::newRow("no such file") << QByteArray() << "10cm" << cli::Failure << "missing";
        // The fifth line of this text, whose code field is zz, is the damaged one; the expected
        // message carries that line number.
        QTest::newRow("damaged event line")
            << QByteArray("# EVEMU 1.3\nN: M\nI: 0003 0001 0002 0001\n"
                          "E: 0.001000 0002 0000 5\nE: 0.002000 0002 zz 5\n")
            << "10cm" << cli::Failure << "wiersz 5";
        // Only the header and the left-button click, with no motion report to measure.
        QTest::newRow("no movement") << Recording({}) << "10cm" << cli::Failure << "ruchu";
    }
    void failsWithOneLine() {
        QFETCH(QByteArray, recording);
        QFETCH(QString, travel);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString file = recording.isEmpty() ? directory_.filePath(QStringLiteral("missing"))
                                                 : write(QStringLiteral("bad.evemu"), recording);
        QStringList arguments{"--cpi", file, "--json"};
        // A null travel leaves the option out; "10" and the other non-null texts are passed as
        // given.
        if (!travel.isNull())
            arguments << "--travel" << travel;
        const Run run = RunKestovan(arguments, directory_.path());
        QCOMPARE(run.exitCode, exitCode);
        // Even with --json a failure prints nothing on standard output and exactly one line on
        // standard error, starting with the program's name.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("kestovan: "), run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    }
};

QTEST_APPLESS_MAIN(TestCpiCommand)
#include "test_cpi_command.moc"
