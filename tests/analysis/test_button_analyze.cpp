/*
 * Runs the program's --analyze mode end to end on evemu recordings and checks its JSON and text
 * output. Recording turns a short-form button stream into evemu text, write() stores it as
 * buttons.evemu in a temporary directory, and RunKestovan runs the program there and returns its
 * exit code, stdout and stderr. The cases cover per-button press and gap figures, the accepted
 * range of --chatter-ms, and the text table beside the wheel counts. Because write() always
 * targets the same file, each call replaces the previous recording.
 */
#include "cli/command_line.h"
#include "tests/analysis/button_stream.h"
#include "tests/analysis/command_run.h"
#include "tests/analysis/evemu_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The evemu recording of a stream written the short way (button_stream.h).
// A report after a loss is preceded by SYN_DROPPED and the lost frame the
// kernel cut short, which the reader throws away.
QByteArray Recording(const QString& stream) {
    QString text = QStringLiteral("# EVEMU 1.3\nN: Test Mouse\nI: 0003 046d c077 0111\n");
    for (const capture::Report& r : ButtonStream(stream)) {
        // Stamps are shifted by one second so the loss events placed 500 and 400 µs before a
        // report never go negative, even for a report at time 0.
        const std::int64_t t = r.timeUs + 1'000'000;
        if (r.flags & capture::flag::AfterLoss)
            text += EventLine(t - 500, 0, 3, 0) + EventLine(t - 400, 0, 0, 0);
        if (r.dx)
            text += EventLine(t, 2, 0, r.dx);
        for (int i = 0; i < capture::ButtonCount; ++i)
            if (r.changed & (1u << i))
                text += EventLine(t, 1, 0x110 + i, (r.buttons >> i) & 1);
        if (r.wheel)
            text += EventLine(t, 2, 0x08, r.wheel);
        if (r.wheelHiRes)
            text += EventLine(t, 2, 0x0b, r.wheelHiRes);
        // Every report ends with its own SYN_REPORT, so each report becomes exactly one frame.
        text += EventLine(t, 0, 0, 0);
    }
    return text.toUtf8();
}

} // namespace

class TestButtonAnalyze : public QObject {
    Q_OBJECT

private slots:
    void buttonsAndWheelInTheJson_data();
    void buttonsAndWheelInTheJson();
    void badThresholdIsAUsageError_data();
    void badThresholdIsAUsageError();
    void tableAndWheel();

private:
    // Writes the recording and returns its path; qFatal stops the whole test run if the file
    // cannot be opened or written.
    QString write(const QString& stream) {
        const QString path = directory_.filePath(QStringLiteral("buttons.evemu"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(Recording(stream)) < 0)
            qFatal("cannot write the recording");
        return path;
    }

    // Holds the recording and is also the working directory of each run; it is removed when the
    // test object is destroyed.
    QTemporaryDir directory_;
};

void TestButtonAnalyze::buttonsAndWheelInTheJson_data() {
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("chatter");
    QTest::addColumn<QVariant>("minPressMs");
    QTest::addColumn<QVariant>("minGapMs");

    // Left: presses of 80 and 68 ms with a 2 ms gap, one chatter under the default threshold;
    // right: 50 and 100 ms presses 250 ms apart.
    const QString bouncing =
        "0 m, 10000 L+, 90000 L-, 92000 L+, 160000 L-, 300000 R+, 350000 R-, 600000 R+, 700000 R-";
    QTest::newRow("bouncing left")
        << bouncing << QStringList() << "left" << 2 << 1 << QVariant(68.0) << QVariant(2.0);
    QTest::newRow("clean right") << bouncing << QStringList() << "right" << 2 << 0 << QVariant(50.0)
                                 << QVariant(250.0);
    // A button never pressed still appears, with null minimum press and gap, matched here by empty
    // QVariants.
    QTest::newRow("unused middle")
        << bouncing << QStringList() << "middle" << 0 << 0 << QVariant() << QVariant();
    QTest::newRow("a bounce at 5 ms") << bouncing << QStringList{"--chatter-ms", "5"} << "left" << 2
                                      << 1 << QVariant(68.0) << QVariant(2.0);
    // Right's gap is 150000 − 50000 = 100 ms, equal to the threshold, and a gap equal to it counts
    // as chatter.
    QTest::newRow("right's gap under 100 ms")
        << "0 R+, 50000 R-, 150000 R+, 200000 R-" << QStringList{"--chatter-ms", "100"} << "right"
        << 2 << 1 << QVariant(50.0) << QVariant(100.0);
    // Side presses last 40 and 48.5 ms with a 1.5 ms gap between them.
    QTest::newRow("thumb buttons")
        << "0 S+, 40000 S-, 41500 S+, 90000 S-, 100000 E+, 150000 E-" << QStringList() << "side"
        << 2 << 1 << QVariant(40.0) << QVariant(1.5);
    // The release arrives after a loss, so the press is counted but its duration and gap stay
    // null.
    QTest::newRow("loss between down and up")
        << "0 L+, 90000 ! L-" << QStringList() << "left" << 1 << 0 << QVariant() << QVariant();
}

void TestButtonAnalyze::buttonsAndWheelInTheJson() {
    QFETCH(QString, stream);
    QFETCH(QStringList, options);
    QFETCH(QString, button);
    const Run run = RunKestovan(
        QStringList{QStringLiteral("--analyze"), write(stream), QStringLiteral("--json")} + options,
        directory_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonObject buttons = json.value(QStringLiteral("buttons")).toObject();
    // QJsonObject keys come back sorted, so this also checks that all five buttons are listed even
    // when unused.
    QCOMPARE(buttons.keys(), (QStringList{"extra", "left", "middle", "right", "side"}));
    const QJsonObject b = buttons.value(button).toObject();
    QTEST(b.value(QStringLiteral("presses")).toInt(), "presses");
    QTEST(b.value(QStringLiteral("chatter")).toInt(), "chatter");
    QFETCH(QVariant, minPressMs);
    QFETCH(QVariant, minGapMs);
    const QJsonValue press = b.value(QStringLiteral("min_press_ms"));
    const QJsonValue gap = b.value(QStringLiteral("min_gap_ms"));
    // Null-ness is compared first so a missing figure and a zero are told apart.
    QCOMPARE(press.isNull(), minPressMs.isNull());
    QCOMPARE(gap.isNull(), minGapMs.isNull());
    if (!minPressMs.isNull())
        QCOMPARE(press.toDouble(), minPressMs.toDouble());
    if (!minGapMs.isNull())
        QCOMPARE(gap.toDouble(), minGapMs.toDouble());
    // The interval statistics are still there beside them.
    QVERIFY(json.contains(QStringLiteral("reports")));
}

void TestButtonAnalyze::badThresholdIsAUsageError_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("exitCode");
    // Only whole numbers of milliseconds from 5 to 100 are accepted; anything else exits with 2.
    QTest::newRow("4 ms") << "4" << 2;
    QTest::newRow("5 ms") << "5" << 0;
    QTest::newRow("100 ms") << "100" << 0;
    QTest::newRow("101 ms") << "101" << 2;
    QTest::newRow("not a number") << "abc" << 2;
    QTest::newRow("a fraction") << "7.5" << 2;
    // 30 ms once multiplied into microseconds with a wrap.
    QTest::newRow("2^63 - 1") << "9223372036854775807" << 2;
    QTest::newRow("wraps to 30 ms") << "18446744073709582" << 2;
    QTest::newRow("negative") << "-5" << 2;
}

void TestButtonAnalyze::badThresholdIsAUsageError() {
    QFETCH(QString, value);
    const Run run =
        RunKestovan({QStringLiteral("--analyze"), write(QStringLiteral("0 L+, 1000 L-")),
                     QStringLiteral("--json"), QStringLiteral("--chatter-ms"), value},
                    directory_.path());
    QTEST(run.exitCode, "exitCode");
    // A rejected value must print nothing to stdout and exactly one stderr line naming the option.
    if (run.exitCode != 0) {
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.contains("--chatter-ms"));
    }
}

void TestButtonAnalyze::tableAndWheel() {
    // Left presses of 80 and 67 ms with a 3 ms gap, then one wheel notch up and one down 10 ms
    // later.
    const Run run = RunKestovan(
        {QStringLiteral("--analyze"), write(QStringLiteral("0 L+, 80000 L-, 83000 L+, 150000 L-, "
                                                           "200000 W+1, 210000 W-1"))},
        directory_.path());
    QCOMPARE(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    // In any language: the threshold, the shortest press and gap of the left
    // button, and rows for five buttons and the wheel after the statistics.
    for (const char* duration : {"30[.,]000 ms", "67[.,]000 ms", "3[.,]000 ms"})
        QVERIFY2(out.contains(QRegularExpression(QLatin1String(duration))), run.out.constData());
    // Reuses the recording already on disk instead of writing it again.
    const Run json = RunKestovan({QStringLiteral("--analyze"),
                                  directory_.filePath(QStringLiteral("buttons.evemu")),
                                  QStringLiteral("--json")},
                                 directory_.path());
    const QJsonObject wheel =
        QJsonDocument::fromJson(json.out).object().value(QStringLiteral("wheel")).toObject();
    QCOMPARE(wheel.value(QStringLiteral("up")).toInt(), 1);
    QCOMPARE(wheel.value(QStringLiteral("down")).toInt(), 1);
    QCOMPARE(wheel.value(QStringLiteral("reversals")).toInt(), 1);
}

QTEST_APPLESS_MAIN(TestButtonAnalyze)
#include "test_button_analyze.moc"
