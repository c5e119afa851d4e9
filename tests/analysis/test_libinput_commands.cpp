/*
 * Checks that the kestovan tool prints byte-identical JSON whether it reads a mouse from evemu
 * files or from a libinput record file. It also checks that it lists the devices and exits with 2
 * when a file holds several mice and no valid --device is given, and that it names the format and
 * the line of a damaged libinput file. QtTest calls init before each test function, and init
 * writes fresh files into a new temporary directory. Each file is built from the same synthetic
 * devices, so the evemu and libinput copies of a mouse carry identical events. The test slots run
 * the tool there through RunKestovan and compare its exit code, stderr and stdout.
 */
#include "command_run.h"

#include "../capture/libinput_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using libinput_text::Device;

namespace {

// A descriptor with 12-bit X and Y (-2047..2047).
const std::vector<std::uint8_t> Descriptor = {
    0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x09, 0x01, 0xa1, 0x00, 0x05, 0x01, 0x09, 0x30, 0x09,
    0x31, 0x16, 0x01, 0xf8, 0x26, 0xff, 0x07, 0x75, 0x0c, 0x95, 0x02, 0x81, 0x06, 0xc0, 0xc0};

// Mouse A and Mouse B differ only in name, so both file formats receive the same identifiers,
// buttons, relative axes and motion range.
capture::DeviceInfo Mouse(const char* name) {
    capture::DeviceInfo d;
    d.name = name;
    d.bus = 3;
    d.vendor = 0x046d;
    d.product = 0xc077;
    for (std::uint16_t b : {BTN_LEFT, BTN_RIGHT})
        d.caps.set(EV_KEY, b);
    for (std::uint16_t r : {REL_X, REL_Y})
        d.caps.set(EV_REL, r);
    // The range and bit count agree with the 12-bit X and Y of Descriptor.
    d.motion.x = d.motion.y = capture::MotionRange{-2047, 2047, 12};
    return d;
}

// Two strokes of a second at 1000 Hz, 1.5 s apart (two passes for --cpi),
// with a click in between; times from 0 as libinput record counts them.
// `lateUs` delays the whole stream (the second mouse of --compare).
std::vector<capture::Report> Strokes(std::int64_t lateUs) {
    std::vector<capture::Report> reports;
    for (int stroke = 0; stroke < 2; ++stroke)
        for (int i = 0; i < 1000; ++i) {
            capture::Report r;
            // Each stroke starts 2.5 s after the previous one and reports every 1000 µs, with a 40
            // µs delay on every report where i % 7 == 3; for example, stroke 1 with i = 3 lands at
            // lateUs + 2'503'040.
            r.timeUs = lateUs + stroke * 2'500'000 + i * 1000 + (i % 7 == 3 ? 40 : 0);
            // dx follows half a sine wave over the stroke, rising from 0 to 30 at i = 500 and
            // falling back towards 0.
            r.dx = int(std::lround(30 * std::sin(i * 3.14159 / 1000)));
            // The bool becomes 1 on every fifth report and 0 on the rest.
            r.dy = i % 5 == 0;
            reports.push_back(r);
        }
    capture::Report click;
    // At 1.7 s the click falls in the gap between the first stroke, which ends just before 1.0 s,
    // and the second, which starts at 2.5 s.
    click.timeUs = lateUs + 1'700'000;
    click.buttons = click.changed = 1;
    // Inserting the click at index 1000 keeps the reports in time order, after the last report of
    // the first stroke.
    reports.insert(reports.begin() + 1000, click);
    return reports;
}

Device Keyboard() {
    Device k;
    k.info.name = "Kestrel Keyboard";
    for (std::uint16_t key = KEY_ESC; key <= KEY_F12; ++key)
        k.info.caps.set(EV_KEY, key);
    // These udev properties mark the device as a keyboard rather than a mouse.
    k.udev = {"ID_INPUT=1", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1"};
    for (std::int64_t t = 0; t < 6; ++t) {
        // The keyboard sends six KEY_A events, 100 ms apart from 7 µs on, alternating press (1)
        // and release (0), each followed by a SYN_REPORT.
        k.events.push_back({0, 100'000 * t + 7, EV_KEY, KEY_A, int(t % 2 == 0)});
        k.events.push_back({0, 100'000 * t + 7, EV_SYN, SYN_REPORT, 0});
    }
    return k;
}

} // namespace

class TestLibinputCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sameFiguresAsEvemu_data();
    void sameFiguresAsEvemu();
    void severalMiceAskForADevice_data();
    void severalMiceAskForADevice();
    void damagedFileSaysFormatAndLine();

private:
    QString write(const QString& name, const std::string& text);

    // Replacing this pointer in init destroys the previous QTemporaryDir, which removes that
    // test's files.
    std::unique_ptr<QTemporaryDir> dir_;
    // The same two mice written both ways, and a file of both mice and a
    // keyboard.
    QString evemuA_, evemuB_, libinputA_, mouseAndKeyboard_, twoMice_;
};

// Returns an empty QString if the file cannot be opened or written; otherwise it returns the full
// path inside dir_.
QString TestLibinputCommands::write(const QString& name, const std::string& text) {
    const QString path = dir_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0)
        return {};
    return path;
}

void TestLibinputCommands::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // The evemu files say they are on one clock, as two mice recorded together
    // on one machine are; two devices of one libinput file are by nature.
    const auto onClock = [](capture::DeviceInfo d) {
        d.clock = capture::StampClock::Monotonic;
        return d;
    };
    // EventsOf returns the events for the libinput device and fills its third argument with the
    // evemu text of the same stream, which is then written out as the .evemu file.
    std::string evemuA, evemuB;
    const Device a{Mouse("Mouse A"),
                   {"ID_INPUT=1", "ID_INPUT_MOUSE=1"},
                   Descriptor,
                   libinput_text::EventsOf(onClock(Mouse("Mouse A")), Strokes(0), evemuA)};
    // Mouse B's stream is the same as A's but starts 3000 µs later, so --compare sees two distinct
    // recordings.
    const Device b{Mouse("Mouse B"),
                   {"ID_INPUT=1", "ID_INPUT_MOUSE=1"},
                   Descriptor,
                   libinput_text::EventsOf(onClock(Mouse("Mouse B")), Strokes(3000), evemuB)};
    evemuA_ = write("a.evemu", evemuA);
    evemuB_ = write("b.evemu", evemuB);
    libinputA_ = write("a.yml", libinput_text::Record({a}));
    // The keyboard comes first here, so the mouse is device 2 and the tool has to find it without
    // --device.
    mouseAndKeyboard_ = write("a-and-keyboard.yml", libinput_text::Record({Keyboard(), a}));
    // The numbering A = 1, keyboard = 2, B = 3 is what the --device values in the test rows refer
    // to.
    twoMice_ = write("two.yml", libinput_text::Record({a, Keyboard(), b}));
}

void TestLibinputCommands::sameFiguresAsEvemu_data() {
    QTest::addColumn<QStringList>("command"); // A and B stand for the files
    QTest::addColumn<QString>("evemu");       // the evemu file for A: "a" or "b"
    QTest::addColumn<QString>("libinput");    // the libinput files for A and B
    QTest::newRow("analyze") << QStringList{"--analyze", "A", "--json"} << "a"
                             << "a";
    QTest::newRow("analyze, the mouse among a keyboard")
        << QStringList{"--analyze", "A", "--json"} << "a"
        << "a-and-keyboard";
    QTest::newRow("analyze, the first of two mice")
        << QStringList{"--analyze", "A", "--json", "--device", "1"} << "a"
        << "two";
    QTest::newRow("analyze, the second of two mice")
        << QStringList{"--analyze", "A", "--json", "--device", "3"} << "b"
        << "two";
    QTest::newRow("cpi") << QStringList{"--cpi", "A", "--travel", "10cm", "--json"} << "a"
                         << "a";
    QTest::newRow("sensor") << QStringList{"--sensor", "A", "--json"} << "a"
                            << "a";
    // Device numbers 1,3 pick Mouse A and Mouse B out of the single two.yml file, which the evemu
    // run matches with a.evemu and b.evemu.
    QTest::newRow("compare the two mice of one file")
        << QStringList{"--compare", "A", "B", "--json", "--device", "1,3"} << "a"
        << "two";
}

void TestLibinputCommands::sameFiguresAsEvemu() {
    QFETCH(QStringList, command);
    QFETCH(QString, evemu);
    QFETCH(QString, libinput);
    // The anchored patterns replace only arguments that are exactly "A" or "B", so options and
    // values such as "10cm" are left alone.
    const auto files = [&](QStringList arguments, const QString& a, const QString& b) {
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^A$")), a);
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^B$")), b);
        return arguments;
    };
    // An evemu file holds one device, asked for or not.
    QStringList evemuCommand = command;
    // The option and its value are removed together, because an evemu file holds a single device.
    if (const qsizetype device = evemuCommand.indexOf("--device"); device >= 0)
        evemuCommand.remove(device, 2);
    const QString yaml = libinput == "a"     ? libinputA_
                         : libinput == "two" ? twoMice_
                                             : mouseAndKeyboard_;
    const Run fromEvemu =
        RunKestovan(files(evemuCommand, evemu == "a" ? evemuA_ : evemuB_, evemuB_), dir_->path());
    // Both placeholders become the same libinput file, and --device picks the mice inside it.
    const Run fromLibinput = RunKestovan(files(command, yaml, yaml), dir_->path());
    QVERIFY2(fromEvemu.exitCode == 0, fromEvemu.err.constData());
    QCOMPARE(fromLibinput.err, QByteArray());
    QCOMPARE(fromLibinput.exitCode, 0);
    // Requiring some output rules out a pass in which both runs print nothing.
    QVERIFY(fromEvemu.out.size() > 100);
    QCOMPARE(fromLibinput.out, fromEvemu.out);
}

void TestLibinputCommands::severalMiceAskForADevice_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("says");
    QTest::newRow("no choice") << QStringList{} << "w nagraniu jest kilka myszek";
    QTest::newRow("beyond the devices")
        << QStringList{"--device", "4"} << "nagranie nie ma urządzenia o tym numerze";
}

// Every command on two.yml must fail in the same way: exit code 2, the expected fragment on the
// first stderr line, one line per device numbered from 1 (the keyboard included), and nothing on
// stdout.
void TestLibinputCommands::severalMiceAskForADevice() {
    QFETCH(QStringList, options);
    QFETCH(QString, says);
    for (const QStringList& command :
         {QStringList{"--analyze", twoMice_}, QStringList{"--cpi", twoMice_, "--travel", "10cm"},
          QStringList{"--sensor", twoMice_}, QStringList{"--compare", twoMice_, twoMice_}}) {
        const Run run = RunKestovan(command + options, dir_->path());
        QCOMPARE(run.exitCode, 2);
        const QStringList lines = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 4, run.err.constData());
        QVERIFY2(lines[0].contains(says), qPrintable(lines[0]));
        QCOMPARE(lines[1], "  1: Mouse A");
        QCOMPARE(lines[2], "  2: Kestrel Keyboard");
        QCOMPARE(lines[3], "  3: Mouse B");
        QVERIFY(run.out.isEmpty());
    }
    // Device numbers start at 1, so 0 is rejected with exit code 2 and its value is echoed after
    // the option name.
    const Run notANumber = RunKestovan({"--analyze", twoMice_, "--device", "0"}, dir_->path());
    QCOMPARE(notANumber.exitCode, 2);
    QVERIFY(notANumber.err.contains("--device: 0"));
}

void TestLibinputCommands::damagedFileSaysFormatAndLine() {
    QFile file(libinputA_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The tenth event loses its value.
    QList<QByteArray> lines = file.readAll().split('\n');
    qsizetype line = 0;
    // The loop counts event lines and stops just past the tenth, so line - 1 is that line's
    // zero-based index and line is its one-based number; for example, if the tenth event sits at
    // index 40, line ends at 41, lines[40] is replaced, and the message must say 41.
    for (int events = 0; events < 10; ++line)
        events += lines[line].startsWith("    - [");
    lines[line - 1] = "    - [  0,   1000,   2,   0]";
    const QString damaged = write("damaged.yml", lines.join('\n').toStdString());
    const Run run = RunKestovan({"--analyze", damaged}, dir_->path());
    // A damaged file exits with 1, which keeps it apart from the 2 used for device-choice errors.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("kestovan: %1: uszkodzone nagranie libinput record: wiersz %2 nie "
                            "jest zdarzeniem evdev [s, µs, typ, kod, wartość]\n")
                 .arg(damaged)
                 .arg(line));
}

QTEST_GUILESS_MAIN(TestLibinputCommands)
#include "test_libinput_commands.moc"
