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

struct Stroke {
    std::int64_t startUs;
    int reports; // 1 ms apart
    int dx;      // each report's counts
    int dy;
};

// A recording of a USB mouse moved in strokes, written as the program's own
// recorder writes it.
QByteArray Recording(const std::vector<Stroke>& strokes) {
    std::string text;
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
    Report click;
    click.timeUs = 500'000;
    click.buttons = click.changed = capture::ButtonBit(capture::Button::Left);
    writer.writeReport(click);
    for (const Stroke& s : strokes)
        for (int i = 0; i < s.reports; ++i) {
            Report r;
            r.timeUs = s.startUs + i * 1000;
            r.dx = s.dx;
            r.dy = s.dy;
            writer.writeReport(r);
        }
    writer.flush();
    return QByteArray::fromStdString(text);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Stroke>)

class TestCpiCommand : public QObject {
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
    void passesOfARecording_data() {
        QTest::addColumn<std::vector<Stroke>>("strokes");
        QTest::addColumn<QString>("travel");
        QTest::addColumn<QList<double>>("cpis");
        QTest::addColumn<QList<int>>("countsX");
        QTest::addColumn<QList<int>>("countsY");

        QTest::newRow("one pass of 10 cm")
            << std::vector<Stroke>{{1'000'000, 1575, 2, 0}} << "10cm" << QList<double>{800.1}
            << QList<int>{3150} << QList<int>{0};
        // Along X, lifted back in a pause of 1.5 s, along X again a bit
        // crooked, then the mouse turned: along Y, away from the user.
        QTest::newRow("X, crooked X, Y") << std::vector<Stroke>{{1'000'000, 800, 2, 0},
                                                                {3'300'000, 400, 4, 1},
                                                                {5'000'000, 1000, 0, -2}}
                                         << "1in" << QList<double>{1600, 1600, 2000}
                                         << QList<int>{1600, 1600, 0} << QList<int>{0, 400, -2000};
        QTest::newRow("millimetres, leftwards")
            << std::vector<Stroke>{{1'000'000, 500, -4, 0}} << "50.8mm" << QList<double>{1000}
            << QList<int>{-2000} << QList<int>{0};
    }
    void passesOfARecording() {
        QFETCH(std::vector<Stroke>, strokes);
        QFETCH(QString, travel);
        QFETCH(QList<double>, cpis);
        QFETCH(QList<int>, countsX);
        QFETCH(QList<int>, countsY);
        const QString file = write(QStringLiteral("rec.evemu"), Recording(strokes));

        const Run run =
            RunKestovan({"--cpi", file, "--travel", travel, "--json"}, directory_.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        const QJsonArray passes = json.value("passes").toArray();
        QCOMPARE(passes.size(), cpis.size());
        double sum = 0;
        for (int i = 0; i < passes.size(); ++i) {
            const QJsonObject p = passes[i].toObject();
            QVERIFY2(qAbs(p.value("cpi").toDouble() - cpis[i]) < 1e-9,
                     qPrintable(QString::number(p.value("cpi").toDouble(), 'f', 9)));
            QCOMPARE(p.value("counts_x").toInt(), countsX[i]);
            QCOMPARE(p.value("counts_y").toInt(), countsY[i]);
            sum += cpis[i];
        }
        QVERIFY(qAbs(json.value("cpi_mean").toDouble() - sum / cpis.size()) < 1e-9);
        QCOMPARE(json.value("cpi_stddev").isNull(), cpis.size() < 2);

        const Run table = RunKestovan({"--cpi", file, "--travel", travel}, directory_.path());
        QCOMPARE(table.exitCode, 0);
        QVERIFY(table.out.contains(QLocale().toString(cpis[0], 'f', 1).toUtf8()));
    }

    void failsWithOneLine_data() {
        QTest::addColumn<QByteArray>("recording"); // empty: no file at all
        QTest::addColumn<QString>("travel");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QByteArray good = Recording({{1'000'000, 100, 1, 0}});
        QTest::newRow("no travel") << good << QString() << cli::Usage << "--travel";
        QTest::newRow("travel without unit") << good << "10" << cli::Usage << "--travel 10:";
        QTest::newRow("unknown unit") << good << "3ft" << cli::Usage << "--travel 3ft:";
        QTest::newRow("zero travel") << good << "0mm" << cli::Usage << "--travel 0mm:";
        QTest::newRow("no such file") << QByteArray() << "10cm" << cli::Failure << "missing";
        QTest::newRow("damaged event line")
            << QByteArray("# EVEMU 1.3\nN: M\nI: 0003 0001 0002 0001\n"
                          "E: 0.001000 0002 0000 5\nE: 0.002000 0002 zz 5\n")
            << "10cm" << cli::Failure << "wiersz 5";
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
        if (!travel.isNull())
            arguments << "--travel" << travel;
        const Run run = RunKestovan(arguments, directory_.path());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("kestovan: "), run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    }
};

QTEST_APPLESS_MAIN(TestCpiCommand)
#include "test_cpi_command.moc"
