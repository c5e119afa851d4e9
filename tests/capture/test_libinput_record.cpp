/*
 * Checks how RecordingParser reads input recordings in libinput record's YAML and in evemu's text.
 * It tells the format from the head of the text, gives the same reports from a libinput recording
 * as from an evemu stream of the same events, picks one device among several, and reports a
 * damaged file as one error kind with its line. Synthetic devices come from the helpers below and
 * are turned into text by libinput_text: EventsOf fills a string with an evemu stream and gives
 * back the events for a Device, and Record writes a libinput recording of a list of Devices. Every
 * read goes through ReadAll, which reads the header and then drains the reports. Recordings
 * written by libinput record itself are loaded from the capture data directory, and random damage
 * to a valid recording checks that each read either succeeds or fails with a line inside the text.
 */
#include "capture/libinput_reader.h"
#include "capture/recording_parser.h"

#include "capture_fixtures.h"
#include "libinput_text.h"

#include <QFile>
#include <QtTest>

#include <random>

using capture::ChoiceError;
using capture::DeviceInfo;
using capture::InputEvent;
using capture::LibinputError;
using capture::LibinputReader;
using capture::RecordingFormat;
using capture::Report;
using libinput_text::Device;

// These declarations let QTest data columns and QFETCH hold the error, format and device-list
// types.
Q_DECLARE_METATYPE(capture::LibinputError)
Q_DECLARE_METATYPE(capture::ChoiceError)
Q_DECLARE_METATYPE(capture::RecordingFormat)
Q_DECLARE_METATYPE(std::vector<Device>)

namespace {

using Reports = std::vector<Report>;

// A descriptor with 12-bit X and Y (-2047..2047) and an 8-bit wheel.
const std::vector<std::uint8_t> Descriptor = {
    0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x09, 0x01, 0xa1, 0x00, 0x05, 0x01, 0x09, 0x30,
    0x09, 0x31, 0x16, 0x01, 0xf8, 0x26, 0xff, 0x07, 0x75, 0x0c, 0x95, 0x02, 0x81, 0x06,
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7f, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0xc0, 0xc0};

// Builds the DeviceInfo of a mouse with fixed ids, every key from BTN_LEFT through BTN_TASK,
// relative X, Y, wheel and high-resolution wheel, MSC_SCAN and the pointer property. Its motion
// ranges are left at their defaults, so a test that reads a HID descriptor adds those ranges to
// the expected value itself.
DeviceInfo Mouse(const char* name) {
    DeviceInfo d;
    d.name = name;
    d.bus = 0x0003;
    d.vendor = 0x046d;
    d.product = 0xc092;
    d.version = 0x0111;
    for (std::uint16_t b = BTN_LEFT; b <= BTN_TASK; ++b)
        d.caps.set(EV_KEY, b);
    for (std::uint16_t r : {REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES})
        d.caps.set(EV_REL, r);
    d.caps.set(EV_MSC, MSC_SCAN);
    d.caps.properties[0] = 1; // INPUT_PROP_POINTER
    return d;
}

// Builds a device that udev marks as a keyboard, holding the keys ESC through F12 and a short
// stream of key events.
Device Keyboard() {
    Device k;
    k.info.name = "Kestrel Keyboard";
    for (std::uint16_t key = KEY_ESC; key <= KEY_F12; ++key)
        k.info.caps.set(EV_KEY, key);
    k.udev = {"ID_INPUT=1", "ID_INPUT_KEY=1", "ID_INPUT_KEYBOARD=1"};
    // For t from 0 to 3 the frames fall at 3, 1003, 2003 and 3003 µs with values 1, 0, 1, 0. Key A
    // is pressed and released twice, and each frame is closed by SYN_REPORT, which gives the four
    // reports the "a keyboard chosen" row expects.
    for (std::int64_t t = 0; t < 4; ++t)
        for (const InputEvent& e : {InputEvent{0, 1000 * t + 3, EV_KEY, KEY_A, int(t % 2 == 0)},
                                    InputEvent{0, 1000 * t + 3, EV_SYN, SYN_REPORT, 0}})
            k.events.push_back(e);
    return k;
}

// A mouse that moves `frames` times by `dx` counts, 1 ms apart.
Device Moving(const char* name, int frames, int dx) {
    // Each frame is one REL_X event and a SYN_REPORT at the same time, so each frame reads as one
    // report and the X movements sum to frames × dx. For example, Moving("Mouse B", 3, 10) gives 3
    // reports summing to 30.
    Device m;
    m.info = Mouse(name);
    for (std::int64_t i = 0; i < frames; ++i) {
        m.events.push_back({0, 1000 * i, EV_REL, REL_X, dx});
        m.events.push_back({0, 1000 * i, EV_SYN, SYN_REPORT, 0});
    }
    return m;
}

// Reports random enough to carry every field an evemu file can.
Reports RandomReports(std::size_t count, std::uint32_t seed) {
    // The seed is fixed, so each call with the same seed gives the same reports on every run.
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    Reports out;
    std::int64_t time = 0;
    std::uint8_t buttons = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Report r;
        // Time moves forward by 100 to 1000 µs per report, so the timestamps strictly increase.
        time += pick(100, 1000);
        r.timeUs = time;
        r.dx = pick(-40, 40);
        r.dy = pick(-40, 40);
        // About one report in eight turns the wheel by -2 to 2 detents, with the high-resolution
        // value at 120 per detent (a wheel of 2 gives 240).
        if (pick(0, 7) == 0) {
            r.wheel = pick(-2, 2);
            r.wheelHiRes = r.wheel * 120;
        }
        // About one report in six flips one of the three low button bits. changed holds that bit,
        // and buttons carries the button state from one report to the next.
        if (pick(0, 5) == 0) {
            r.changed = std::uint8_t(1u << pick(0, 2));
            buttons ^= r.changed;
        }
        r.buttons = buttons;
        out.push_back(r);
    }
    return out;
}

// Holds what ReadAll collects. The device stays default-constructed when the header fails to read.
struct Read {
    Reports reports;
    DeviceInfo device;
    capture::RecordingError error;
};

// Reads the text from a MemorySource that hands it out `piece` bytes at a time. A choice of 0 lets
// the parser pick the device, and other values name a device by its 1-based place, as the rows of
// deviceIsChosen show. nextReports is called with a count of 100 until it returns zero, and the
// error is read last so that it covers both the header and the events.
Read ReadAll(const std::string& text, unsigned chosen = 0, std::size_t piece = 65536) {
    capture::RecordingParser parser(capture::MemorySource(text, piece), chosen);
    Read read;
    if (parser.readHeader())
        read.device = parser.device();
    while (parser.nextReports(read.reports, 100) > 0) {
    }
    read.error = parser.error();
    return read;
}

// Gives the total X movement, which the tests compare with frames × dx of the Moving devices.
int SumDx(const Reports& reports) {
    int sum = 0;
    for (const Report& r : reports)
        sum += r.dx;
    return sum;
}

// YAML breaks lines at "\r" and at Unicode's line ends too, so damage can
// add lines a count of "\n" does not see: this counts every one of them
// (a "\r\n" twice, so it is a bound).
std::uint64_t LineBreaks(const std::string& text) {
    // std::string::compare clamps the length at the end of the text, so a multibyte line end cut
    // short by the end of the text is not counted.
    std::uint64_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        breaks += text[i] == '\n' || text[i] == '\r' || text.compare(i, 2, "\xc2\x85") == 0 ||
                  text.compare(i, 3, "\xe2\x80\xa8") == 0 ||
                  text.compare(i, 3, "\xe2\x80\xa9") == 0;
    return breaks;
}

// The path is built from KESTOVAN_CAPTURE_DATA. A file that fails to open yields an empty string,
// which recordingOfLibinputRecordReads rejects with QVERIFY before it parses anything.
std::string Fixture(const char* name) {
    QFile file(QStringLiteral(KESTOVAN_CAPTURE_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

class TestLibinputRecord : public QObject {
    Q_OBJECT
private slots:
    void formatIsToldFromTheContent_data();
    void formatIsToldFromTheContent();
    void sameStreamReadsAsEvemu_data();
    void sameStreamReadsAsEvemu();
    void deviceIsChosen_data();
    void deviceIsChosen();
    void evemuHasOnlyDeviceOne();
    void recordingOfLibinputRecordReads_data();
    void recordingOfLibinputRecordReads();
    void damagedFilesGiveTheirLine_data();
    void damagedFilesGiveTheirLine();
    void randomMutationsReadOrFail();
};

// In these rows, libinput record is recognised by its first comment line or by a top-level key
// such as ndevices or devices after comments and blank lines, "\r\n" included. Anything else,
// empty input included, is read as evemu.
void TestLibinputRecord::formatIsToldFromTheContent_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<RecordingFormat>("format");
    QTest::newRow("libinput's first line")
        << QByteArray("# libinput record\nversion: 1\n") << RecordingFormat::LibinputRecord;
    QTest::newRow("a key after comments")
        << QByteArray("# notes\n\r\n#\nndevices: 2\n") << RecordingFormat::LibinputRecord;
    QTest::newRow("devices first") << QByteArray("devices:\n") << RecordingFormat::LibinputRecord;
    QTest::newRow("evemu") << QByteArray("# EVEMU 1.3\nN: Mouse\n") << RecordingFormat::Evemu;
    QTest::newRow("evemu events only")
        << QByteArray("E: 0.000001 0002 0000 1\n") << RecordingFormat::Evemu;
    QTest::newRow("other text") << QByteArray("hello: world\n") << RecordingFormat::Evemu;
    QTest::newRow("nothing") << QByteArray() << RecordingFormat::Evemu;
}

void TestLibinputRecord::formatIsToldFromTheContent() {
    QFETCH(QByteArray, head);
    QFETCH(RecordingFormat, format);
    QCOMPARE(capture::DetectFormat(head.toStdString()), format);
    // Read in pieces of a byte, the format is still told from whole lines.
    const std::string text = head.toStdString();
    // The same head is checked a second time through the parser with one-byte pieces, so detection
    // must not depend on how much of the text has arrived.
    capture::RecordingParser parser(capture::MemorySource(text, 1));
    QCOMPARE(parser.format(), format);
}

void TestLibinputRecord::sameStreamReadsAsEvemu_data() {
    QTest::addColumn<int>("piece");
    QTest::newRow("bytes") << 1;
    QTest::newRow("odd pieces") << 7;
    QTest::newRow("whole") << 65536;
}

void TestLibinputRecord::sameStreamReadsAsEvemu() {
    QFETCH(int, piece);
    // Characters of several bytes before the events: libyaml counts places in
    // characters, and the short items libyaml is given are known by place.
    const DeviceInfo mouse = Mouse("Kestrel Optical Mouse: Model 8K — Łódź");
    std::string evemu;
    // A Device is built from its info, its udev properties, its HID descriptor and its events. The
    // events are the same ones EventsOf wrote as evemu, so both texts describe one stream.
    Device device{mouse,
                  {"ID_INPUT=1", "ID_INPUT_MOUSE=1"},
                  Descriptor,
                  libinput_text::EventsOf(mouse, RandomReports(300, 7), evemu)};
    const Read fromEvemu = ReadAll(evemu);
    // The libinput recording is read at the row's piece size (1, 7 or 65536 bytes) and must give
    // the same 300 reports as the evemu text read whole.
    const Read fromLibinput = ReadAll(libinput_text::Record({device}), 0, std::size_t(piece));
    QVERIFY(!fromLibinput.error.failed());
    QCOMPARE(fromLibinput.error.format, RecordingFormat::LibinputRecord);
    QCOMPARE(fromLibinput.reports.size(), std::size_t(300));
    QCOMPARE(fromLibinput.reports, fromEvemu.reports);

    // The expected device is the mouse as built, plus the -2047..2047 12-bit ranges that the
    // parser takes from Descriptor, which only the libinput recording carries.
    DeviceInfo want = mouse;
    want.motion.x = want.motion.y = capture::MotionRange{-2047, 2047, 12};
    QCOMPARE(fromLibinput.device, want);
}

void TestLibinputRecord::deviceIsChosen_data() {
    QTest::addColumn<std::vector<Device>>("devices");
    QTest::addColumn<unsigned>("chosen");
    QTest::addColumn<ChoiceError>("error");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("dx"); // their sum
    QTest::addColumn<QString>("name");

    const Device a = Moving("Mouse A", 5, 1);
    const Device b = Moving("Mouse B", 3, 10);
    const Device keyboard = Keyboard();
    // A gaming mouse's keyboard interface says it moves, but udev calls it a
    // keyboard.
    Device keysThatMove = Moving("Mouse A Keyboard", 2, 100);
    // ID_INPUT_KEY next to ID_INPUT_MOUSE is enough to leave this device out of the automatic
    // pick, so the row picks Mouse A and gives no SeveralMice error.
    keysThatMove.udev = {"ID_INPUT=1", "ID_INPUT_MOUSE=1", "ID_INPUT_KEY=1"};
    QTest::newRow("a mouse and its keyboard interface")
        << std::vector{keysThatMove, a} << 0u << ChoiceError::None << 5 << 5 << "Mouse A";
    QTest::newRow("one mouse") << std::vector{a} << 0u << ChoiceError::None << 5 << 5 << "Mouse A";
    QTest::newRow("the mouse after a keyboard")
        << std::vector{keyboard, b} << 0u << ChoiceError::None << 3 << 30 << "Mouse B";
    QTest::newRow("the mouse before a keyboard")
        << std::vector{a, keyboard} << 0u << ChoiceError::None << 5 << 5 << "Mouse A";
    // With two mice and a choice of 0 the pick is ambiguous. The reports value of -1 is never
    // checked, because the test returns on every error row.
    QTest::newRow("two mice") << std::vector{a, keyboard, b} << 0u << ChoiceError::SeveralMice << -1
                              << 0 << "";
    QTest::newRow("the second mouse chosen")
        << std::vector{a, keyboard, b} << 3u << ChoiceError::None << 3 << 30 << "Mouse B";
    QTest::newRow("the first mouse chosen")
        << std::vector{a, keyboard, b} << 1u << ChoiceError::None << 5 << 5 << "Mouse A";
    QTest::newRow("beyond the devices")
        << std::vector{a, b} << 3u << ChoiceError::NoSuchDevice << -1 << 0 << "";
    QTest::newRow("no mouse") << std::vector{keyboard} << 0u << ChoiceError::NoMouse << -1 << 0
                              << "";
    // A device chosen by number is read even when it is not a mouse: the keyboard gives its 4
    // reports with no movement.
    QTest::newRow("a keyboard chosen")
        << std::vector{keyboard} << 1u << ChoiceError::None << 4 << 0 << "Kestrel Keyboard";
}

void TestLibinputRecord::deviceIsChosen() {
    QFETCH(std::vector<Device>, devices);
    QFETCH(unsigned, chosen);
    QFETCH(ChoiceError, error);
    QFETCH(int, reports);
    QFETCH(int, dx);
    QFETCH(QString, name);
    // Choosing a device fails apart from parsing, so LibinputError stays None in every row. On a
    // choice error, the error lists every device name in file order.
    const Read read = ReadAll(libinput_text::Record(devices), chosen);
    QCOMPARE(read.error.choice, error);
    QCOMPARE(read.error.libinput, LibinputError::None);
    if (error != ChoiceError::None) {
        std::vector<std::string> names;
        for (const Device& d : devices)
            names.push_back(d.info.name);
        QCOMPARE(read.error.devices, names);
        return;
    }
    QCOMPARE(int(read.reports.size()), reports);
    QCOMPARE(SumDx(read.reports), dx);
    QCOMPARE(QString::fromStdString(read.device.name), name);
}

// An evemu stream holds one device, so choice 1 reads all 10 reports. Choice 2 fails with
// NoSuchDevice, lists only that device's name and gives no reports.
void TestLibinputRecord::evemuHasOnlyDeviceOne() {
    std::string evemu;
    libinput_text::EventsOf(Mouse("Only Mouse"), RandomReports(10, 3), evemu);
    QCOMPARE(ReadAll(evemu, 1).reports.size(), std::size_t(10));
    const Read beyond = ReadAll(evemu, 2);
    QCOMPARE(beyond.error.choice, ChoiceError::NoSuchDevice);
    QCOMPARE(beyond.error.devices, std::vector<std::string>{"Only Mouse"});
    QVERIFY(beyond.reports.empty());
}

// Files libinput record wrote of devices faked by umockdev
// (data/record_libinput.sh): the mouse moves 8 times by (1, -2), the second
// mouse 4 times by -3, the keyboard presses A twice.
void TestLibinputRecord::recordingOfLibinputRecordReads_data() {
    // The expected sums follow from the recorded movements: 8 moves of 1 give 8, and the second
    // mouse's 4 moves of -3 give -12, chosen as device 2.
    QTest::addColumn<QString>("file");
    QTest::addColumn<unsigned>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("dx");
    QTest::newRow("one mouse") << "libinput_mouse.yml" << 0u << "Logitech USB Optical Mouse" << 8
                               << 8;
    QTest::newRow("mouse and keyboard")
        << "libinput_mouse_and_keyboard.yml" << 0u << "Logitech USB Optical Mouse" << 8 << 8;
    QTest::newRow("the second of two mice")
        << "libinput_two_mice.yml" << 2u << "Kestrel Test Mouse" << 4 << -12;
}

void TestLibinputRecord::recordingOfLibinputRecordReads() {
    QFETCH(QString, file);
    QFETCH(unsigned, chosen);
    QFETCH(QString, name);
    QFETCH(int, reports);
    QFETCH(int, dx);
    const std::string text = Fixture(file.toLatin1().constData());
    QVERIFY(!text.empty());
    const Read read = ReadAll(text, chosen);
    QVERIFY(!read.error.failed());
    QCOMPARE(QString::fromStdString(read.device.name), name);
    QCOMPARE(int(read.reports.size()), reports);
    QCOMPARE(SumDx(read.reports), dx);
    // Only the rows with a choice of 0 read the first mouse, so only they check its ids, its
    // high-resolution wheel and the 8-bit range taken from its descriptor.
    if (chosen == 0) {
        QCOMPARE(read.device.vendor, 0x046d);
        QCOMPARE(read.device.product, 0xc077);
        QVERIFY(read.device.caps.has(EV_REL, REL_WHEEL_HI_RES));
        QCOMPARE(read.device.motion.x, (capture::MotionRange{-127, 127, 8}));
    }
}

void TestLibinputRecord::damagedFilesGiveTheirLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<LibinputError>("error");
    QTest::addColumn<qulonglong>("line");

    const QByteArray head = "# libinput record\nversion: 1\nndevices: 1\ndevices:\n"
                            "- node: /dev/input/event5\n  evdev:\n    name: \"M\"\n"
                            "    id: [3, 1133, 49271, 273]\n    codes:\n      2: [0, 1]\n"
                            "  events:\n  - evdev:\n"; // line 12; events from 13
    const QByteArray good = "    - [  0,   1000,   2,   0,       1]\n";
    // Each event is [sec, usec, type, code, value]. The rows break one by giving four numbers, a
    // microsecond field of 1000000, a word, a value past 32 bits or a mapping, and each expects
    // the line of the bad event.
    QTest::newRow("four numbers") << head + good + "    - [0, 2000, 2, 0]\n"
                                  << LibinputError::BadEvent << 14ull;
    QTest::newRow("a million microseconds") << head + "    - [0, 1000000, 2, 0, 1]\n"
                                            << LibinputError::BadEvent << 13ull;
    QTest::newRow("a word for a value") << head + good + good + "    - [0, 1, 2, 0, x]\n"
                                        << LibinputError::BadEvent << 15ull;
    QTest::newRow("a value beyond 32 bits") << head + "    - [0, 1, 2, 0, 2147483648]\n"
                                            << LibinputError::BadEvent << 13ull;
    QTest::newRow("an event that is a mapping") << head + "    - {a: 1}\n"
                                                << LibinputError::BadEvent << 13ull;
    QTest::newRow("an unclosed list") << head + good + "    - [0, 1, 2, 0, 1\n"
                                      << LibinputError::BadYaml << 14ull;
    QTest::newRow("a tab for indent") << head + good + "\t- [0, 1, 2, 0, 1]\n"
                                      << LibinputError::BadYaml << 14ull;
    QTest::newRow("version 2") << QByteArray("# libinput record\nversion: 2\ndevices:\n")
                               << LibinputError::BadHeader << 2ull;
    QTest::newRow("three ids") << QByteArray("version: 1\ndevices:\n- evdev:\n    id: [1, 2, 3]\n")
                               << LibinputError::BadHeader << 4ull;
    QTest::newRow("a line too long")
        << head + "    - [0, 1, 2, 0, 1]  #" + QByteArray(70000, 'x') + "\n"
        << LibinputError::LineTooLong << 13ull;
    QTest::newRow("deep nesting") << "version: 1\nsystem: " + QByteArray(40, '[') + "\n"
                                  << LibinputError::BadYaml << 2ull;
    QTest::newRow("no devices") << QByteArray("# libinput record\nversion: 1\nndevices: 0\n")
                                << LibinputError::NotRecording << 3ull;
    QTest::newRow("devices not a list")
        << QByteArray("# libinput record\nversion: 1\ndevices: none\n")
        << LibinputError::NotRecording << 3ull;
}

void TestLibinputRecord::damagedFilesGiveTheirLine() {
    QFETCH(QByteArray, text);
    QFETCH(LibinputError, error);
    QFETCH(qulonglong, line);
    // Each case is read in one-byte pieces and in large pieces, so the reported line must not
    // depend on where the reads split the text.
    for (const std::size_t piece : {std::size_t(1), std::size_t(65536)}) {
        const Read read = ReadAll(text.toStdString(), 0, piece);
        QCOMPARE(read.error.format, RecordingFormat::LibinputRecord);
        QCOMPARE(read.error.libinput, error);
        QCOMPARE(read.error.line, line);
    }
}

// Starts from a valid recording of a mouse with 40 random reports and a keyboard, then runs 2000
// rounds that each apply one to four random mutations.
void TestLibinputRecord::randomMutationsReadOrFail() {
    const DeviceInfo mouse = Mouse("Kestrel Mouse");
    std::string evemu;
    const std::string valid =
        libinput_text::Record({Device{mouse,
                                      {"ID_INPUT_MOUSE=1"},
                                      Descriptor,
                                      libinput_text::EventsOf(mouse, RandomReports(40, 5), evemu)},
                               Keyboard()});
    // The seed is fixed so that a failing round comes back the same on every run.
    std::mt19937 rng(20261215);
    const auto pick = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
    };
    // These fragments are meaningful to YAML (indicators, brackets, anchors, aliases, tags, a tab,
    // quotes and comments), plus a NUL byte, a number too large for 64 bits and a 70000-byte run
    // that makes an overlong line.
    const std::string nasty[] = {"\n",
                                 std::string(1, '\0'),
                                 "- ",
                                 ": ",
                                 "[",
                                 "]",
                                 "{",
                                 "&a ",
                                 "*a",
                                 "!!str ",
                                 "\t",
                                 "'",
                                 "\"",
                                 "99999999999999999999",
                                 "-",
                                 "#",
                                 std::string(70000, '7')};
    int errors = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = valid;
        for (std::size_t m = pick(1, 4); m > 0; --m) {
            const std::size_t at = pick(0, text.size());
            // The six kinds of mutation overwrite a byte, insert a fragment, erase up to 200
            // bytes, copy up to 300 bytes of the text into itself, truncate, or scatter 1 to 64
            // random bytes. Because at can equal text.size(), case 0 checks the bound, while the
            // insert, erase and substr calls accept the end position.
            switch (pick(0, 5)) {
            case 0:
                if (at < text.size())
                    text[at] = char(pick(0, 255));
                break;
            case 1:
                text.insert(at, nasty[pick(0, std::size(nasty) - 1)]);
                break;
            case 2:
                text.erase(at, pick(1, 200));
                break;
            case 3:
                text.insert(at, text.substr(pick(0, text.size()), pick(1, 300)));
                break;
            case 4:
                text.resize(at);
                break;
            default:
                for (std::size_t i = pick(1, 64); i > 0; --i)
                    text.insert(text.begin() + std::ptrdiff_t(pick(0, text.size())),
                                char(pick(0, 255)));
                break;
            }
        }
        // Each round reads in pieces of a random size from 1 to 70000 bytes.
        const Read read = ReadAll(text, 0, pick(1, 70000));
        const capture::RecordingError& e = read.error;
        // Either figures or one reason, with a line inside the file.
        if (e.format == RecordingFormat::LibinputRecord && e.libinput != LibinputError::None) {
            ++errors;
            QCOMPARE(e.choice, ChoiceError::None);
            QVERIFY(e.line >= 1);
            QVERIFY(e.line <= LineBreaks(text) + 1);
        } else if (e.failed()) {
            ++errors;
        } else {
            // A read that succeeds may give at most 44 reports, the mouse's 40 plus the keyboard's
            // 4.
            QVERIFY(read.reports.size() <= 40 + 4);
        }
    }
    // Between 200 and 1950 of the 2000 rounds must fail, so the mutations exercise both the
    // reading path and the error path.
    QVERIFY(errors > 200 && errors < 1950);
}

QTEST_APPLESS_MAIN(TestLibinputRecord)
#include "test_libinput_record.moc"
