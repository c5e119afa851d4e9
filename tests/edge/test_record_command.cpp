// The command line's device commands run as the real program under umockdev:
// the test bed describes two mice (one of them a keyboard interface) and
// replays an evemu recording into the plain mouse's node; the program is
// started from this process and so sees the same faked devices.
#include "capture/byte_stream.h"
#include "capture/evemu_reader.h"
#include "edge/fd_stream.h"
#include "umockdev_bed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QStringList errorLines;
};

// `asNobody` runs the program as the unprivileged user nobody, for whom a
// node the test bed keeps for root alone cannot be opened (root reads any).
Run Kestovan(const QStringList& arguments, bool asNobody = false) {
    QProcess process;
    if (asNobody)
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                  QStringLiteral(KESTOVAN_PROGRAM)} +
                          arguments);
    else
        process.start(QStringLiteral(KESTOVAN_PROGRAM), arguments);
    process.waitForFinished(30'000);
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.errorLines = QString::fromUtf8(process.readAllStandardError())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// The reports of a recording, with their times cleared: umockdev replays a
// recording at its pace but stamps the events anew, and its stamps may even
// go back (so the flag that says so is cleared too).
std::vector<capture::Report> Reports(const QString& path, capture::DeviceInfo* device = nullptr) {
    std::vector<capture::Report> reports;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return reports;
    capture::EvemuReader reader(capture::FdSource(fd));
    while (reader.nextReports(reports, 4096) > 0) {
    }
    if (reader.error() != capture::EvemuError::None)
        qWarning("%s: error at line %llu", qPrintable(path),
                 static_cast<unsigned long long>(reader.errorLine()));
    if (device)
        *device = reader.device();
    ::close(fd);
    for (capture::Report& report : reports) {
        report.timeUs = 0;
        report.flags &= std::uint8_t(~capture::flag::TimeWentBack);
    }
    return reports;
}

const QString Replayed = KESTOVAN_DATA("forty_frames.events");

} // namespace

class TestRecordCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsEveryMouseWithItsAccess();
    void saysWhyAMouseCannotBeRead();
    void recordsExactlyTheReplayedFrames();
    void endsCleanlyOnASignal_data();
    void endsCleanlyOnASignal();
    void keepsEventsSplitBetweenReads();
    void writesTheNameItWasGiven();
    void failsWithOneLine_data();
    void failsWithOneLine();

private:
    std::unique_ptr<TestBed> bed_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRecordCommand::init() {
    if (!TestBed::Available())
        QSKIP("needs umockdev-wrapper");
    // One test bed at a time: a bed that goes clears the environment that
    // points the programs at it.
    bed_.reset();
    bed_ = std::make_unique<TestBed>();
    QVERIFY(bed_->add(KESTOVAN_DATA("mice.umockdev")));
    QVERIFY(bed_->replay(TestBed::MouseNode, Replayed));
    dir_ = std::make_unique<QTemporaryDir>();
}

// The mouse that is also a keyboard is listed, as left out, never opened.
void TestRecordCommand::listsEveryMouseWithItsAccess() {
    const Run run = Kestovan({"--list-devices", "--json"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray devices = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(devices.size(), 2);
    const QJsonObject keyboard = devices[1].toObject();
    QCOMPARE(keyboard["node"].toString(), QString(TestBed::KeyboardNode));
    QCOMPARE(keyboard["readable"].toBool(), false);
    QCOMPARE(keyboard["access"].toString(), QStringLiteral("keyboard-too"));
    const QJsonObject mouse = devices[0].toObject();
    QCOMPARE(mouse["access"].toString(), QStringLiteral("readable"));
    QCOMPARE(mouse["node"].toString(), QString(TestBed::MouseNode));
    QCOMPARE(mouse["name"].toString(), QStringLiteral("Logitech USB Optical Mouse"));
    QCOMPARE(mouse["bus"].toString(), QStringLiteral("0003"));
    QCOMPARE(mouse["vendor"].toString(), QStringLiteral("046d"));
    QCOMPARE(mouse["product"].toString(), QStringLiteral("c077"));
    QCOMPARE(mouse["version"].toString(), QStringLiteral("0111"));
    QCOMPARE(mouse["readable"].toBool(), true);

    const Run table = Kestovan({"--list-devices"});
    QCOMPARE(table.exitCode, 0);
    const QStringList lines = table.out.split(QLatin1Char('\n'));
    const auto line = [&lines](const char* node) {
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String(node)))
                return l;
        return QString();
    };
    QVERIFY2(line(TestBed::MouseNode).endsWith(QStringLiteral("tak")), qPrintable(table.out));
    QVERIFY2(line(TestBed::KeyboardNode).endsWith(QStringLiteral("pominięta: to też klawiatura")),
             qPrintable(table.out));
    QVERIFY2(table.out.contains(QStringLiteral("evemu-record ") + TestBed::KeyboardNode),
             qPrintable(table.out));
}

// A node the user may not open: its line says so, and the advice after the
// table names it with the command that gives access.
void TestRecordCommand::saysWhyAMouseCannotBeRead() {
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs setpriv (util-linux)");
    const QString root = QString::fromLocal8Bit(umockdev_testbed_get_root_dir(bed_->get()));
    // The test bed is root's alone: nobody must reach its sysfs and its
    // sockets to find the mice and talk to them, but not the mouse's node.
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"),
                               {QStringLiteral("-R"), QStringLiteral("a+rwX"), root}),
             0);
    QVERIFY(QFile::setPermissions(root + TestBed::MouseNode,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Run run = Kestovan({"--list-devices", "--json"}, true);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorLines.join(QLatin1Char('\n'))));
    const QJsonArray devices = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices[0].toObject()["access"].toString(), QStringLiteral("not-permitted"));

    const Run table = Kestovan({"--list-devices"}, true);
    QVERIFY2(table.out.contains(QStringLiteral("nie: brak uprawnień")), qPrintable(table.out));
    QVERIFY2(table.out.contains(QStringLiteral("Brak prawa odczytu myszki Logitech USB Optical "
                                               "Mouse (/dev/input/event5)")),
             qPrintable(table.out));
    QVERIFY2(table.out.contains(QStringLiteral("make install-rule")) ||
                 table.out.contains(QStringLiteral("sudo udevadm trigger")),
             qPrintable(table.out));

    const Run record = Kestovan(
        {"--record", TestBed::MouseNode, "--output", dir_->filePath(QStringLiteral("m.evemu"))},
        true);
    QCOMPARE(record.exitCode, 1);
    QCOMPARE(record.errorLines.size(), 1);
    QVERIFY2(record.errorLines[0].contains(QStringLiteral("Brak prawa odczytu")),
             qPrintable(record.errorLines[0]));
}

void TestRecordCommand::recordsExactlyTheReplayedFrames() {
    const QString output = dir_->filePath("mouse.evemu");
    const Run run =
        Kestovan({"--record", TestBed::MouseNode, "--output", output, "--duration", "2"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.errorLines.isEmpty());
    QVERIFY2(run.out.contains(QStringLiteral("(raportów: 40)")), qPrintable(run.out));
    capture::DeviceInfo device;
    const std::vector<capture::Report> recorded = Reports(output, &device);
    QCOMPARE(recorded.size(), std::size_t(40));
    QCOMPARE(recorded, Reports(Replayed));
    // The header comes from sysfs and udev where the node answers no ioctl.
    QCOMPARE(device.name, std::string("Logitech USB Optical Mouse"));
    QCOMPARE(device.vendor, std::uint16_t(0x46d));
    QCOMPARE(device.product, std::uint16_t(0xc077));
    QVERIFY(device.caps.has(EV_KEY, BTN_LEFT) && device.caps.has(EV_KEY, BTN_MIDDLE));
    QVERIFY(!device.caps.has(EV_KEY, BTN_SIDE));
    QVERIFY(device.caps.has(EV_REL, REL_WHEEL_HI_RES) && device.caps.has(EV_REL, REL_Y));
}

void TestRecordCommand::endsCleanlyOnASignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl-C)") << int(SIGINT);
    QTest::newRow("SIGHUP (the terminal closed)") << int(SIGHUP);
}

void TestRecordCommand::endsCleanlyOnASignal() {
    QFETCH(int, signal);
    const QString output = dir_->filePath("mouse.evemu");
    QProcess process;
    process.start(QStringLiteral(KESTOVAN_PROGRAM),
                  {"--record", TestBed::MouseNode, "--output", output});
    // The 40 frames take 40 ms from the opening, which the first line
    // follows; the file is written in large pieces, so it cannot be watched.
    QVERIFY(process.waitForReadyRead(10'000));
    QTest::qWait(1500);
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(10'000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(Reports(output), Reports(Replayed));
}

void TestRecordCommand::keepsEventsSplitBetweenReads() {
    // A backlog of events stamped at one instant, which umockdev hands over
    // at once, in reads of 4,095 bytes that end inside an event.
    const QString events = dir_->filePath("backlog.events");
    QFile file(events);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# EVEMU 1.3\n");
    for (int i = 1; i <= 600; ++i)
        file.write(QStringLiteral("E: 1.000000 0002 0000 %1\nE: 1.000000 0002 0001 %2\n"
                                  "E: 1.000000 0000 0000 0\n")
                       .arg(i % 50)
                       .arg(-(i % 30))
                       .toLatin1());
    file.close();
    bed_.reset();
    bed_ = std::make_unique<TestBed>();
    QVERIFY(bed_->add(KESTOVAN_DATA("mice.umockdev")));
    QVERIFY(bed_->replay(TestBed::MouseNode, events));

    const QString output = dir_->filePath("mouse.evemu");
    const Run run =
        Kestovan({"--record", TestBed::MouseNode, "--output", output, "--duration", "2"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errorLines.isEmpty(), qPrintable(run.errorLines.join('\n')));
    const std::vector<capture::Report> recorded = Reports(output);
    QCOMPARE(recorded.size(), std::size_t(600));
    QCOMPARE(recorded, Reports(events));
}

void TestRecordCommand::writesTheNameItWasGiven() {
    // "café.evemu" with é as the one byte Latin-1 gives it, which is no
    // UTF-8, passed by a shell as bytes under a UTF-8 locale.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start("/bin/sh", {"-c",
                              "exec \"$0\" --record \"$1\" --output \"$2/caf$(printf '\\351')"
                              ".evemu\" --duration 1",
                              QStringLiteral(KESTOVAN_PROGRAM), TestBed::MouseNode, dir_->path()});
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray name = QFile::encodeName(dir_->path()) + "/caf\xe9.evemu";
    QCOMPARE(::access(name.constData(), F_OK), 0);
    // Not the name with the byte replaced by U+FFFD, as it used to be.
    QVERIFY(!QFile::exists(QFile::decodeName(name)));
    // QTemporaryDir cannot name it to remove it.
    QCOMPARE(::unlink(name.constData()), 0);
}

void TestRecordCommand::failsWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the line must name
    QTest::addColumn<bool>("fileMade");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no such node") << QStringList{"--record", "/dev/input/event9", "--output", "@"}
                                  << "/dev/input/event9" << false << 1;
    QTest::newRow("keyboard interface")
        << QStringList{"--record", TestBed::KeyboardNode, "--output", "@"} << TestBed::KeyboardNode
        << false << 1;
    QTest::newRow("output in a missing folder")
        << QStringList{"--record", TestBed::MouseNode, "--output", "/nonexistent/folder/out.evemu"}
        << "/nonexistent/folder/out.evemu: nie ma takiego katalogu" << false << 1;
    QTest::newRow("output is a directory")
        << QStringList{"--record", TestBed::MouseNode, "--output", "/tmp"} << "/tmp: to katalog"
        << false << 1;
    QTest::newRow("output on a full disk")
        << QStringList{"--record", TestBed::MouseNode, "--output", "/dev/full", "--duration", "1"}
        << "/dev/full: brak miejsca na dysku" << false << 1;
    QTest::newRow("no output") << QStringList{"--record", TestBed::MouseNode} << "--output" << false
                               << 2;
    // Each of these used to stop at once (or never) and save an empty
    // recording; 1e300 overflowed the conversion to microseconds.
    for (const char* duration :
         {"soon", "0", "-1", "nan", "inf", "1e300", "9.3e12", "9223372036854", "604800.5"})
        QTest::newRow(qPrintable(QStringLiteral("duration %1").arg(duration)))
            << QStringList{"--record", TestBed::MouseNode, "--output", "@", "--duration", duration}
            << "--duration" << false << 2;
}

void TestRecordCommand::failsWithOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(bool, fileMade);
    const QString output = dir_->filePath("out.evemu");
    arguments.replaceInStrings(QRegularExpression("^@$"), output);
    const Run run = Kestovan(arguments);
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].contains(named), qPrintable(run.errorLines[0]));
    QCOMPARE(QFile::exists(output), fileMade);
}

QTEST_GUILESS_MAIN(TestRecordCommand)
#include "test_record_command.moc"
