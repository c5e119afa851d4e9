/*
 * Checks the evemu recording format end to end. EvemuWriter turns device descriptions, reports and
 * raw events into text. EvemuReader turns text from memory, descriptors, streams or a callback
 * back into a DeviceInfo, reports and events. Helpers build random reports shaped like decoder
 * output, write them through a string sink, and drain a reader with nextReports while keeping its
 * error and error line. Most tests read one text through MemorySource in pieces of different sizes
 * and demand the same result, so a line split across reads must parse as if whole.
 */
#include "capture/evemu_reader.h"
#include "capture/evemu_writer.h"
#include "edge/fd_stream.h"

#include "capture_fixtures.h"

#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

using capture::DeviceInfo;
using capture::EvemuError;
using capture::EvemuReader;
using capture::EvemuWriter;
using capture::InputEvent;
using capture::Report;
namespace flag = capture::flag;
using namespace fixture;

Q_DECLARE_METATYPE(capture::EvemuError)
Q_DECLARE_METATYPE(capture::DeviceInfo)
Q_DECLARE_METATYPE(capture::InputEvent)

namespace {

using Reports = std::vector<Report>;

// Every button from BTN_LEFT to BTN_TASK, six relative axes and two MSC codes. The header must
// carry all of these for reader.device() to compare equal after a round trip.
DeviceInfo Mouse() {
    DeviceInfo d;
    d.name = "Kestrel Optical Mouse: Model 8K";
    d.bus = 0x0003;
    d.vendor = 0x046d;
    d.product = 0xc092;
    d.version = 0x0111;
    for (std::uint16_t b = BTN_LEFT; b <= BTN_TASK; ++b)
        d.caps.set(EV_KEY, b);
    for (std::uint16_t r :
         {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES})
        d.caps.set(EV_REL, r);
    d.caps.set(EV_MSC, MSC_SCAN);
    d.caps.set(EV_MSC, MSC_TIMESTAMP);
    // The EV_SYN row holds the event types present, which is what readsARecordingOfEvemuRecord
    // checks with caps.has(EV_SYN, type). This marks EV_SYN itself.
    d.caps.set(EV_SYN, EV_SYN);
    d.caps.properties[0] = 1; // INPUT_PROP_POINTER
    return d;
}

// Reports as a decoder gives them: buttons change only where `changed` says,
// flags follow the stream (TimeWentBack exactly where time goes back).
Reports RandomReports(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    Reports out;
    // Time starts far above zero, so the steps back cannot reach zero within these counts. Each
    // step back is at most 3000 µs, and 20000 reports fall well short of the start.
    std::int64_t time = 86'400'000'000;
    std::uint8_t buttons = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Report r;
        // One step in ten goes back by 1 to 3000 µs; the others go forward by 0 to 1000 µs, so
        // equal times also occur.
        time += pick(0, 9) == 0 ? -pick(1, 3000) : pick(0, 1000);
        r.timeUs = time;
        if (pick(0, 3) > 0) {
            r.dx = pick(-40, 40);
            r.dy = pick(-40, 40);
        }
        if (pick(0, 7) == 0) {
            r.wheel = pick(-2, 2);
            // The high-resolution wheel value lies within 60 of 120 per detent.
            r.wheelHiRes = r.wheel * 120 + pick(-60, 60);
            r.hwheel = pick(-1, 1);
            r.hwheelHiRes = pick(-240, 240);
        }
        if (pick(0, 5) == 0) {
            // `changed` names one button. In three cases of four the button toggles; otherwise it
            // is marked changed while `buttons` stays the same.
            r.changed = std::uint8_t(1u << pick(0, 7));
            if (pick(0, 3) > 0)
                buttons ^= r.changed;
        }
        r.buttons = buttons;
        if (pick(0, 2) == 0) {
            r.flags |= flag::DeviceTime;
            // Any 32-bit device time must survive the round trip.
            r.deviceTimeUs = std::uint32_t(rng());
        }
        if (pick(0, 50) == 0) {
            r.flags |= flag::AfterLoss;
            r.losses = std::uint8_t(pick(1, 3));
        }
        // TimeWentBack is set exactly when the time is below the previous report's time, as a
        // decoder sets it.
        if (i > 0 && r.timeUs < out.back().timeUs)
            r.flags |= flag::TimeWentBack;
        out.push_back(r);
    }
    return out;
}

// The writer lives in an inner block, so nothing holding a reference to `text` outlives the
// return.
std::string Write(const DeviceInfo& device, const Reports& reports) {
    std::string text;
    {
        EvemuWriter writer([&](std::string_view bytes) {
            text.append(bytes);
            return true;
        });
        writer.writeHeader(device);
        for (const Report& r : reports)
            writer.writeReport(r);
        writer.flush();
    }
    return text;
}

struct ReadResult {
    Reports reports;
    EvemuError error = EvemuError::None;
    std::uint64_t line = 0;
};

// nextReports appends up to `batch` reports and returns how many it added. The loop ends at 0, and
// error() then tells a clean end from a failure.
ReadResult ReadAll(EvemuReader& reader, std::size_t batch = 1000) {
    ReadResult result;
    while (reader.nextReports(result.reports, batch) > 0) {
    }
    result.error = reader.error();
    result.line = reader.errorLine();
    return result;
}

ReadResult ReadText(const std::string& text, std::size_t piece = 65536) {
    // The text is handed to the reader in pieces of at most `piece` bytes, so lines may be split
    // across reads.
    EvemuReader reader(capture::MemorySource(text, piece));
    return ReadAll(reader);
}

void CompareReports(const Reports& got, const Reports& want) {
    // Sizes are compared first, so a length mismatch fails before any index goes out of range.
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
}

// A recording as evemu-record writes it, from the format evemu documents:
// the comment block describing the device, the description lines, the
// waiting banner, then events with their comments.
const char* const RecordedFile = R"(# EVEMU 1.3
# Kernel: 6.1.0-13-amd64
# DMI: dmi:bvnLENOVO:bvrN2HET59W(1.42):bd07/05/2022:svnLENOVO:pn20QDCTO1WW:
# Input device name: "Logitech G203 LIGHTSYNC Gaming Mouse"
# Input device ID: bus 0x03 vendor 0x46d product 0xc092 version 0x111
# Supported events:
#   Event type 0 (EV_SYN)
#     Event code 0 (SYN_REPORT)
#     Event code 1 (SYN_CONFIG)
#     Event code 2 (SYN_MT_REPORT)
#     Event code 3 (SYN_DROPPED)
#   Event type 1 (EV_KEY)
#     Event code 272 (BTN_LEFT)
#     Event code 273 (BTN_RIGHT)
#     Event code 274 (BTN_MIDDLE)
#     Event code 275 (BTN_SIDE)
#     Event code 276 (BTN_EXTRA)
#   Event type 2 (EV_REL)
#     Event code 0 (REL_X)
#     Event code 1 (REL_Y)
#     Event code 6 (REL_HWHEEL)
#     Event code 8 (REL_WHEEL)
#     Event code 11 (REL_WHEEL_HI_RES)
#     Event code 12 (REL_HWHEEL_HI_RES)
#   Event type 4 (EV_MSC)
#     Event code 4 (MSC_SCAN)
# Properties:
N: Logitech G203 LIGHTSYNC Gaming Mouse
I: 0003 046d c092 0111
P: 00 00 00 00 00 00 00 00
B: 00 17 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 1f 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 01 00 00 00 00 00 00 00 00
B: 02 43 19 00 00 00 00 00 00
B: 03 00 00 00 00 00 00 00 00
B: 04 10 00 00 00 00 00 00 00
B: 05 00 00 00 00 00 00 00 00
B: 11 00 00 00 00 00 00 00 00
B: 12 00 00 00 00 00 00 00 00
B: 15 00 00 00 00 00 00 00 00
B: 15 00 00 00 00 00 00 00 00
################################
#      Waiting for events      #
################################
E: 0.000001 0002 0000 0002	# EV_REL / REL_X                2
E: 0.000001 0002 0001 -001	# EV_REL / REL_Y                -1
E: 0.000001 0000 0000 0000	# ------------ SYN_REPORT (0) ---------- +0ms
E: 0.000126 0002 0001 -003	# EV_REL / REL_Y                -3
E: 0.000126 0000 0000 0000	# ------------ SYN_REPORT (0) ---------- +0ms
E: 0.092437 0004 0004 589825	# EV_MSC / MSC_SCAN             589825
E: 0.092437 0001 0110 0001	# EV_KEY / BTN_LEFT             1
E: 0.092437 0000 0000 0000	# ------------ SYN_REPORT (0) ---------- +92ms
E: 1.004010 0002 0008 -001	# EV_REL / REL_WHEEL            -1
E: 1.004010 0002 000b -120	# EV_REL / REL_WHEEL_HI_RES     -120
E: 1.004010 0000 0000 0000	# ------------ SYN_REPORT (0) ---------- +912ms
E: 1.170002 0004 0004 589825	# EV_MSC / MSC_SCAN             589825
E: 1.170002 0001 0110 0000	# EV_KEY / BTN_LEFT             0
E: 1.170002 0000 0000 0000	# ------------ SYN_REPORT (0) ---------- +166ms
)";

// The two MSC_SCAN events make no report. The wheel report keeps buttons 1 with changed 0, because
// the left button is still held until the last frame.
const Reports RecordedReports{{.timeUs = 1, .dx = 2, .dy = -1},
                              {.timeUs = 126, .dy = -3},
                              {.timeUs = 92437, .buttons = 1, .changed = 1},
                              {.timeUs = 1004010, .wheel = -1, .wheelHiRes = -120, .buttons = 1},
                              {.timeUs = 1170002, .buttons = 0, .changed = 1}};

// A short valid recording to damage, lines numbered from 1.
std::string SmallFile() {
    return "# EVEMU 1.3\n"                   // 1
           "N: Mouse\n"                      // 2
           "I: 0003 046d c092 0111\n"        // 3
           "B: 00 07 00 00 00 00 00 00 00\n" // 4
           "E: 0.000100 0002 0000 5\n"       // 5
           "E: 0.000100 0000 0000 0\n"       // 6
           "E: 0.000225 0002 0001 -7\n"      // 7
           "E: 0.000225 0000 0000 0\n";      // 8
}

// SmallFile() with line `line` (from 1) replaced by `text`.
std::string WithLine(int line, const std::string& text) {
    std::istringstream in(SmallFile());
    std::string out;
    std::string l;
    for (int n = 1; std::getline(in, l); ++n)
        out += (n == line ? text : l) + "\n";
    return out;
}

} // namespace

class TestEvemu : public QObject {
    Q_OBJECT

private slots:
    void writtenReportsReadBackTheSame_data();
    void writtenReportsReadBackTheSame();
    void readsARecordingOfEvemuRecord();
    void rawEventsGoThroughUnchanged();
    void readsAndWritesThroughDescriptorsAndStreams();
    void eventLinesGiveTheirNumbers_data();
    void eventLinesGiveTheirNumbers();
    void lineCutAtTheEndOfTheInputEndsThere();
    void damagedFilesGiveTheirLine_data();
    void damagedFilesGiveTheirLine();
    void aCutRecordingReadsUpToTheCut_data();
    void aCutRecordingReadsUpToTheCut();
    void toleratesWhatItDoesNotNeed_data();
    void toleratesWhatItDoesNotNeed();
    void endlessInputWithoutTheFormatStops_data();
    void endlessInputWithoutTheFormatStops();
    void headerHasEvemusLines();
    void notesOfRangeAndClockReadBack_data();
    void notesOfRangeAndClockReadBack();
    void unreadableNotesLeaveTheDeviceUnknown_data();
    void unreadableNotesLeaveTheDeviceUnknown();
    void writerRefusesTimesTheFormatCannotHold();
    void randomMutationsReadOrFail();
    void eventLineDamageReadsAlikeInAnyPieces();
};

void TestEvemu::writtenReportsReadBackTheSame_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<int>("piece");
    QTest::newRow("no reports") << Reports{} << 65536;
    QTest::newRow("random, large pieces") << RandomReports(20000, 1) << 65536;
    QTest::newRow("random, lines split between reads") << RandomReports(3000, 2) << 7;
    Reports unterminated = RandomReports(100, 3);
    // Unterminated marks a last frame that the stream ended before its SYN_REPORT.
    unterminated.back().flags |= flag::Unterminated;
    unterminated.back().dx = 1; // a frame cut short still has an event
    QTest::newRow("last report unterminated") << unterminated << 65536;
    // The stream stopped inside a discard: the report stands for the losses.
    Reports endsInLoss = RandomReports(100, 4);
    // The loss report carries the buttons forward and no motion, 1000 µs after the last report.
    Report loss{.timeUs = endsInLoss.back().timeUs + 1000,
                .buttons = endsInLoss.back().buttons,
                .flags = flag::AfterLoss | flag::Unterminated,
                .losses = 2};
    endsInLoss.push_back(loss);
    QTest::newRow("ends inside a loss") << endsInLoss << 65536;
}

void TestEvemu::writtenReportsReadBackTheSame() {
    QFETCH(Reports, reports);
    QFETCH(int, piece);
    const DeviceInfo device = Mouse();
    const std::string text = Write(device, reports);
    EvemuReader reader(capture::MemorySource(text, std::size_t(piece)));
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.device(), device);
    // The writer's header says version 1.3, and the reader reports major 1 and minor 3.
    QCOMPARE(reader.versionMajor(), 1);
    QCOMPARE(reader.versionMinor(), 3);
    // A batch of 333 makes batch ends fall mid-stream, so the reader must resume between calls.
    const ReadResult result = ReadAll(reader, 333);
    QCOMPARE(result.error, EvemuError::None);
    CompareReports(result.reports, reports);
    // Nothing the writer produces is skipped as unknown.
    QCOMPARE(reader.skippedLines(), std::uint64_t{0});
}

void TestEvemu::readsARecordingOfEvemuRecord() {
    // Pieces of 100 bytes split both header and event lines.
    EvemuReader reader(capture::MemorySource(RecordedFile, 100));
    QVERIFY(reader.readHeader());
    const DeviceInfo& d = reader.device();
    QCOMPARE(d.name, std::string("Logitech G203 LIGHTSYNC Gaming Mouse"));
    QCOMPARE(d.bus, std::uint16_t{3});
    QCOMPARE(d.vendor, std::uint16_t{0x046d});
    QCOMPARE(d.product, std::uint16_t{0xc092});
    QCOMPARE(d.version, std::uint16_t{0x0111});
    for (std::uint16_t type : {EV_SYN, EV_KEY, EV_REL, EV_MSC})
        QVERIFY(d.caps.has(EV_SYN, type));
    QVERIFY(!d.caps.has(EV_SYN, EV_ABS));
    for (std::uint16_t b = BTN_LEFT; b <= BTN_EXTRA; ++b)
        QVERIFY(d.caps.has(EV_KEY, b));
    QVERIFY(!d.caps.has(EV_KEY, BTN_FORWARD));
    QVERIFY(!d.caps.has(EV_KEY, BTN_LEFT - 1));
    for (std::uint16_t r :
         {REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES})
        QVERIFY(d.caps.has(EV_REL, r));
    QVERIFY(!d.caps.has(EV_REL, REL_Z));
    QVERIFY(d.caps.has(EV_MSC, MSC_SCAN));
    QVERIFY(!d.caps.has(EV_MSC, MSC_TIMESTAMP));

    // A batch of 2 forces a resume after almost every report.
    const ReadResult result = ReadAll(reader, 2);
    QCOMPARE(result.error, EvemuError::None);
    CompareReports(result.reports, RecordedReports);
    // The decoder counts the two MSC_SCAN events as ignored.
    QCOMPARE(reader.decoder().counts().ignored, std::uint64_t{2});
    // lines() counts every line read, comment lines included.
    QCOMPARE(reader.lines(), std::uint64_t{68});
}

void TestEvemu::rawEventsGoThroughUnchanged() {
    // Ev splits 1'700'000'000'000'001 µs into second 1700000000 and microsecond 1, which the check
    // below expects as "1700000000.000001". The other events probe the value limits and a type and
    // code of 0xffff.
    const std::vector<InputEvent> events{
        Ev(1'700'000'000'000'001, EV_MSC, MSC_SCAN, 589825),
        Key(1'700'000'000'000'001, BTN_LEFT, 1), Ev(1'700'000'000'000'001, EV_SYN, SYN_REPORT, 0),
        Rel(1'700'000'000'999'999, REL_X, INT32_MIN), Ev(0, 0xffff, 0xffff, INT32_MAX)};
    std::string text;
    {
        EvemuWriter writer([&](std::string_view bytes) {
            text.append(bytes);
            return true;
        });
        // A header for an empty DeviceInfo is still written.
        QVERIFY(writer.writeHeader(DeviceInfo{}));
        for (const InputEvent& ev : events)
            QVERIFY(writer.writeEvent(ev));
    }
    // Type and code are written as four hex digits; the value is written in decimal without
    // padding.
    QVERIFY(text.find("\nE: 1700000000.000001 0001 0110 1\n") != std::string::npos);
    QVERIFY(text.find("\nE: 0.000000 ffff ffff 2147483647\n") != std::string::npos);
    EvemuReader reader(capture::MemorySource(text));
    std::vector<InputEvent> read;
    InputEvent ev;
    while (reader.nextEvent(ev))
        read.push_back(ev);
    QCOMPARE(reader.error(), EvemuError::None);
    // Raw events come back exactly, including one whose type is not a kernel type.
    QVERIFY(read == events);
}

void TestEvemu::readsAndWritesThroughDescriptorsAndStreams() {
    QTemporaryFile file;
    QVERIFY(file.open());
    const Reports reports = RandomReports(5000, 4);
    {
        // The writer writes straight into the temporary file's descriptor.
        EvemuWriter writer(capture::FdSink(file.handle()));
        QVERIFY(writer.writeHeader(Mouse()));
        for (const Report& r : reports)
            QVERIFY(writer.writeReport(r));
        QVERIFY(writer.flush());
    }
    // After writing, the descriptor's offset is at the end of the file. Reading starts from byte 0
    // only after this seek.
    QVERIFY(file.seek(0));
    EvemuReader reader(capture::FdSource(file.handle()));
    const ReadResult result = ReadAll(reader);
    QCOMPARE(result.error, EvemuError::None);
    CompareReports(result.reports, reports);

    std::ostringstream out;
    {
        EvemuWriter writer(capture::StreamSink(out));
        QVERIFY(writer.writeHeader(Mouse()));
        for (const Report& r : reports)
            QVERIFY(writer.writeReport(r));
    }
    std::istringstream in(out.str());
    EvemuReader fromStream(capture::StreamSource(in));
    const ReadResult streamed = ReadAll(fromStream);
    QCOMPARE(streamed.error, EvemuError::None);
    CompareReports(streamed.reports, reports);

    // A descriptor that cannot be read is an error of its own, without a line.
    EvemuReader closed(capture::FdSource(-1));
    QVERIFY(!closed.readHeader());
    QCOMPARE(closed.error(), EvemuError::Read);
    QCOMPARE(closed.errorLine(), std::uint64_t{0});
    EvemuWriter failing(capture::FdSink(-1));
    // The header may stay buffered, so the bad descriptor is first seen when flushing.
    failing.writeHeader(Mouse());
    QVERIFY(!failing.flush());
    QCOMPARE(failing.error(), EvemuWriter::Error::Write);
}

void TestEvemu::eventLinesGiveTheirNumbers_data() {
    QTest::addColumn<std::string>("line");
    QTest::addColumn<InputEvent>("event");
    // Each row is added twice, with LF and with CRLF. ending[1] is non-zero only for "\r\n".
    const auto row = [](const char* name, const std::string& line, InputEvent event) {
        for (const char* ending : {"\n", "\r\n"})
            QTest::newRow((std::string(name) + (ending[1] ? ", CRLF" : ", LF")).c_str())
                << line + ending << event;
    };
    row("as evemu writes it", "E: 12.000125 0002 0000 5", {12, 125, EV_REL, REL_X, 5});
    row("largest value", "E: 0.000001 0002 0001 2147483647", {0, 1, EV_REL, REL_Y, INT32_MAX});
    row("smallest value", "E: 0.000001 0002 0001 -2147483648", {0, 1, EV_REL, REL_Y, INT32_MIN});
    row("hex in lower case", "E: 1.000000 00ff 0abc 0", {1, 0, 0xff, 0xabc, 0});
    row("hex in upper case", "E: 1.000000 00FF 0ABC 0", {1, 0, 0xff, 0xabc, 0});
    // Hex fields of a single digit are accepted.
    row("hex of one digit each", "E: 1.999999 a F -1", {1, 999999, 0xa, 0xf, -1});
    // Twelve digits of seconds are the most accepted; thirteen are rejected in
    // damagedFilesGiveTheirLine.
    row("twelve digits of seconds", "E: 999999999999.999999 0000 0000 0",
        {999999999999, 999999, 0, 0, 0});
    // Sixteen digits of padded value are accepted; seventeen are rejected.
    row("sixteen digits of padded value", "E: 0.000010 0002 0000 -0000000000000042",
        {0, 10, EV_REL, REL_X, -42});
    row("plus sign", "E: 0.000010 0002 0000 +42", {0, 10, EV_REL, REL_X, 42});
    row("comment right after the value", "E: 0.000010 0002 0000 3#x", {0, 10, EV_REL, REL_X, 3});
    row("comment as evemu-record writes it", "E: 0.000010 0002 0000 3\t# EV_REL / REL_X  3",
        {0, 10, EV_REL, REL_X, 3});
    row("tabs and runs of blanks", "E:\t 0.000010  0002\t0000 \t3 \t", {0, 10, EV_REL, REL_X, 3});
}

// Three copies of the line, cut into pieces of every size up to the three of
// them, so that the cut falls at every place in a line and the rest of the
// line is always still to come when a piece ends.
void TestEvemu::eventLinesGiveTheirNumbers() {
    QFETCH(std::string, line);
    QFETCH(InputEvent, event);
    const std::string header = "# EVEMU 1.3\n";
    const std::string text = header + line + line + line;
    // Piece sizes run from 1 byte to the whole text, so every cut position is tried.
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        EvemuReader reader(capture::MemorySource(text, piece));
        for (int i = 0; i < 3; ++i) {
            InputEvent got;
            QVERIFY2(reader.nextEvent(got), qPrintable(QString::number(piece)));
            QCOMPARE(got, event);
        }
        InputEvent none;
        QVERIFY(!reader.nextEvent(none));
        QCOMPARE(reader.error(), EvemuError::None);
        // Four lines in all: the EVEMU line and the three events.
        QCOMPARE(reader.lines(), std::uint64_t{4});
    }
}

// The bytes a read leaves in the buffer beyond what it gave are those of an
// earlier read; here they would finish the cut line as "-723".
void TestEvemu::lineCutAtTheEndOfTheInputEndsThere() {
    const std::string events = "E: 0.000100 0002 0000 5\nE: 0.000225 0002 0001 -7";
    std::string first = "# EVEMU 1.3\n#";
    // `first` is three bytes longer than `events`. Its last three bytes, "23\n", therefore lie in
    // the buffer just past where the second read ends.
    first += std::string(events.size() - first.size(), 'x') + "23\n";
    std::vector<std::string> reads{first, events};
    std::size_t next = 0;
    EvemuReader reader([&](char* buffer, std::size_t size) -> std::ptrdiff_t {
        if (next == reads.size())
            return 0;
        const std::string& piece = reads[next++];
        // A piece longer than the offered buffer fails the read with -1.
        if (piece.size() > size)
            return -1;
        std::memcpy(buffer, piece.data(), piece.size());
        return std::ptrdiff_t(piece.size());
    });
    InputEvent event;
    QVERIFY(reader.nextEvent(event));
    QCOMPARE(event, (InputEvent{0, 100, EV_REL, REL_X, 5}));
    QVERIFY(reader.nextEvent(event));
    QCOMPARE(event, (InputEvent{0, 225, EV_REL, REL_Y, -7}));
    // The last line has no line end and is still read as -7.
    QVERIFY(!reader.nextEvent(event));
    QCOMPARE(reader.error(), EvemuError::None);
}

void TestEvemu::damagedFilesGiveTheirLine_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<EvemuError>("error");
    QTest::addColumn<qulonglong>("line");
    QTest::addColumn<int>("reports"); // read before the damage

    // Each row damages one line of SmallFile. It expects BadEvent on that line after `before`
    // reports.
    const auto bad = [](const char* name, int line, const std::string& text, int before) {
        QTest::newRow(name) << WithLine(line, text) << EvemuError::BadEvent << qulonglong(line)
                            << before;
    };
    bad("five digits of microseconds", 7, "E: 0.00225 0002 0001 -7", 1);
    bad("seven digits of microseconds", 5, "E: 0.0001000 0002 0000 5", 0);
    bad("no fraction", 5, "E: 0 0002 0000 5", 0);
    bad("five hex digits of type", 7, "E: 0.000225 00002 0001 -7", 1);
    bad("not hex", 7, "E: 0.000225 0002 00g1 -7", 1);
    bad("value beyond 32 bits", 7, "E: 0.000225 0002 0001 2147483648", 1);
    bad("value below 32 bits", 7, "E: 0.000225 0002 0001 -2147483649", 1);
    bad("huge value", 7, "E: 0.000225 0002 0001 99999999999999999999999999", 1);
    bad("huge seconds", 7, "E: 99999999999999999999.000225 0002 0001 -7", 1);
    bad("negative seconds", 7, "E: -1.000225 0002 0001 -7", 1);
    bad("value missing", 7, "E: 0.000225 0002 0001", 1);
    bad("words after the value", 7, "E: 0.000225 0002 0001 -7 junk", 1);
    bad("no blank after E:", 7, "E:0.000225 0002 0001 -7", 1);
    bad("only E:", 6, "E:", 0);
    // The explicit length of 25 keeps the embedded NUL in the string.
    bad("NUL inside", 7, std::string("E: 0.000225 0002\0 0001 -7", 25), 1);
    bad("binary garbage", 5, "E: \x01\xff\xfe\x80", 0);
    bad("thirteen digits of seconds", 7, "E: 1000000000000.000225 0002 0001 -7", 1);
    bad("seventeen digits of value", 7, "E: 0.000225 0002 0001 -00000000000000007", 1);
    bad("sign without digits", 7, "E: 0.000225 0002 0001 -", 1);
    bad("two signs", 7, "E: 0.000225 0002 0001 -+7", 1);
    bad("no blank before the value", 7, "E: 0.000225 0002 0001-7", 1);
    bad("CR inside the line", 7, "E: 0.000225 0002\r0001 -7", 1);
    bad("two CRs at the end", 7, "E: 0.000225 0002 0001 -7\r\r", 1);
    QTest::newRow("short I: line")
        << WithLine(3, "I: 0003 046d") << EvemuError::BadHeader << 3ull << 0;
    QTest::newRow("I: field of five digits")
        << WithLine(3, "I: 00003 046d c092 0111") << EvemuError::BadHeader << 3ull << 0;
    QTest::newRow("B: type beyond EV_MAX")
        << WithLine(4, "B: 20 00 00 00 00 00 00 00 00") << EvemuError::BadHeader << 4ull << 0;
    QTest::newRow("B: short") << WithLine(4, "B: 00 07") << EvemuError::BadHeader << 4ull << 0;
    QTest::newRow("P: byte of three digits")
        << WithLine(4, "P: 000 00 00 00 00 00 00 00") << EvemuError::BadHeader << 4ull << 0;
    QTest::newRow("E: line too long")
        << WithLine(7, "E: 0.000225 0002 0001 -7 " + std::string(5000, ' '))
        << EvemuError::LineTooLong << 7ull << 1;
    QTest::newRow("E: line too long by its comment")
        << WithLine(7, "E: 0.000225 0002 0001 -7 #" + std::string(5000, 'c'))
        << EvemuError::LineTooLong << 7ull << 1;
    // A million-byte N: line is an error even in the header. Long comments and unknown lines are
    // tolerated in toleratesWhatItDoesNotNeed.
    QTest::newRow("N: line beyond the buffer")
        << WithLine(2, "N: " + std::string(1000000, 'x')) << EvemuError::LineTooLong << 2ull << 0;
    QTest::newRow("empty file") << std::string() << EvemuError::NotRecording << 1ull << 0;
    QTest::newRow("binary garbage only") << std::string("\x7f"
                                                        "ELF\x02\x01\x01\0\0\0",
                                                        10)
                                         << EvemuError::NotRecording << 1ull << 0;
    QTest::newRow("text of another kind")
        << std::string("hello\nworld\n") << EvemuError::NotRecording << 2ull << 0;
}

void TestEvemu::damagedFilesGiveTheirLine() {
    QFETCH(std::string, text);
    QFETCH(EvemuError, error);
    QFETCH(qulonglong, line);
    QFETCH(int, reports);
    // Three-byte pieces and a single large piece must give the same error, line and count.
    for (std::size_t piece : {std::size_t{3}, std::size_t{65536}}) {
        const ReadResult result = ReadText(text, piece);
        QCOMPARE(result.error, error);
        QCOMPARE(result.line, std::uint64_t(line));
        QCOMPARE(result.reports.size(), std::size_t(reports));
    }
}

// A writer stopped in mid-line (a full disk, a killed process): the lines
// before the cut read as they would alone, the cut line is left out when it
// does not parse and read as it is when it does, and the reader says where
// the recording ends. A damaged line before the cut is still an error.
void TestEvemu::aCutRecordingReadsUpToTheCut_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("cutLineParses");
    QTest::addColumn<EvemuError>("error");
    const std::string whole = RecordedFile;
    // Keeps the text up to `more` bytes past the start of `at`. A value of 0 cuts just before it.
    const auto cutAfter = [&whole](const char* at, std::ptrdiff_t more) {
        const std::size_t found = whole.find(at);
        Q_ASSERT(found != std::string::npos);
        return whole.substr(0, std::size_t(std::ptrdiff_t(found) + more));
    };
    // Cuts right after "046d", in the middle of the I: line.
    QTest::newRow("in the I: line of the header")
        << cutAfter("I: 0003 046d", 12) << false << EvemuError::None;
    QTest::newRow("in the B: lines of the header")
        << cutAfter("B: 02 43", 8) << false << EvemuError::None;
    // The cut leaves "# Pro", which still reads as a comment.
    QTest::newRow("in a comment of the header")
        << cutAfter("# Properties", 5) << true << EvemuError::None;
    QTest::newRow("in the stamp of an event")
        << cutAfter("E: 0.092437 0004", 7) << false << EvemuError::None;
    // The cut falls right after the code, so the value is missing.
    QTest::newRow("before the value of an event")
        << cutAfter("E: 1.004010 0002 000b", 21) << false << EvemuError::None;
    // Its last digit gone: nothing can tell, but where it ends is said.
    QTest::newRow("in the value of an event")
        << cutAfter("E: 1.004010 0002 000b -120", 25) << true << EvemuError::None;
    QTest::newRow("its last 7 bytes gone, in a comment")
        << whole.substr(0, whole.size() - 7) << true << EvemuError::None;
    // The text ends with a line end, so there is no cut line and cutLine() is 0.
    QTest::newRow("right after a line end")
        << cutAfter("E: 0.092437 0001", 0) << true << EvemuError::None;
    std::string damaged = whole;
    // The value "-003" becomes "zz" in an event line before the cut.
    damaged.replace(damaged.find("0.000126 0002 0001 -003"), 23, "0.000126 0002 0001 zz");
    QTest::newRow("cut, with a damaged line before")
        << damaged.substr(0, damaged.find("E: 1.004010") + 9) << false << EvemuError::BadEvent;
}

void TestEvemu::aCutRecordingReadsUpToTheCut() {
    QFETCH(std::string, text);
    QFETCH(bool, cutLineParses);
    QFETCH(EvemuError, error);
    // For "a\nb" there is one line end plus the cut line, giving 2.
    const bool cut = text.back() != '\n';
    const std::uint64_t lines = std::uint64_t(std::count(text.begin(), text.end(), '\n')) + cut;
    // What the lines before the cut read as alone, and the cut line with
    // its end when it parses.
    const ReadResult alone =
        ReadText(cutLineParses ? text + "\n" : text.substr(0, text.rfind('\n') + 1));
    for (std::size_t piece : {std::size_t{5}, std::size_t{65536}}) {
        EvemuReader reader(capture::MemorySource(text, piece));
        const ReadResult result = ReadAll(reader);
        QCOMPARE(result.error, error);
        if (error != EvemuError::None)
            continue;
        QCOMPARE(alone.error, EvemuError::None);
        CompareReports(result.reports, alone.reports);
        // cutLine() gives the number of the cut line, or 0 when the text ends with a line end.
        QCOMPARE(reader.cutLine(), cut ? lines : 0);
    }
}

void TestEvemu::endlessInputWithoutTheFormatStops_data() {
    QTest::addColumn<std::string>("pattern"); // repeated for ever after `lead`
    QTest::addColumn<std::string>("lead");
    QTest::addColumn<bool>("recording");
    QTest::newRow("zeros, as /dev/zero") << std::string(1, '\0') << std::string() << false;
    QTest::newRow("lines of another format") << std::string("foo bar\n") << std::string() << false;
    QTest::newRow("blank lines") << std::string("\n") << std::string() << false;
    QTest::newRow("comments") << std::string("# note\n") << std::string() << false;
    // A recording found by its first line reads on for ever, as a live
    // stream does: the limit is for finding the format, not for its length.
    QTest::newRow("after a header line")
        << std::string("# note\n") << std::string("# EVEMU 1.3\n") << true;
}

void TestEvemu::endlessInputWithoutTheFormatStops() {
    QFETCH(std::string, pattern);
    QFETCH(std::string, lead);
    QFETCH(bool, recording);
    // Serves `lead`, then `pattern` for ever; gives up (an end) once far
    // past the limit, so that a reader without one fails rather than hangs.
    constexpr std::uint64_t GiveUp = 8 * EvemuReader::SearchLimit;
    std::uint64_t served = 0;
    EvemuReader reader([&](char* buffer, std::size_t size) -> std::ptrdiff_t {
        if (served >= GiveUp)
            return 0;
        // Each call fills the whole buffer, `lead` first and then `pattern` repeated. `served`
        // counts every byte handed out.
        for (std::size_t i = 0; i < size; ++i, ++served)
            buffer[i] = served < lead.size() ? lead[served]
                                             : pattern[(served - lead.size()) % pattern.size()];
        return std::ptrdiff_t(size);
    });
    const ReadResult result = ReadAll(reader);
    QVERIFY(result.reports.empty());
    if (recording) {
        QCOMPARE(result.error, EvemuError::None);
        // Once recognised as a recording, the input is read until the source ends.
        QVERIFY(served >= GiveUp);
    } else {
        QCOMPARE(result.error, EvemuError::NotRecording);
        // The search stopped within twice the limit, so the reader did not read on while looking
        // for the format.
        QVERIFY2(served < 2 * EvemuReader::SearchLimit, qPrintable(QString::number(served)));
    }
}

void TestEvemu::toleratesWhatItDoesNotNeed_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<qulonglong>("skipped");

    std::string tail = SmallFile();
    // The same text without its final line end.
    tail.pop_back();
    std::string crlf;
    for (char c : SmallFile())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    QTest::newRow("as written") << SmallFile() << 0ull;
    QTest::newRow("no newline at the end") << tail << 0ull;
    QTest::newRow("CRLF line ends") << crlf << 0ull;
    // The EVEMU line becomes a blank line; blank lines are not counted as skipped.
    QTest::newRow("no EVEMU line") << WithLine(1, "") << 0ull;
    QTest::newRow("unknown lines") << WithLine(1, "X: 1 2 3") + "Z\n" << 2ull;
    // The embedded "\n" makes two lines of garbage, each skipped.
    QTest::newRow("binary garbage line") << WithLine(1, std::string("\0\x01\xff\n\xfe", 5)) << 2ull;
    // A 300000-byte comment is neither skipped nor an error.
    QTest::newRow("long comment") << WithLine(1, "#" + std::string(300000, 'c')) << 0ull;
    // A long unknown line counts once.
    QTest::newRow("long unknown line") << WithLine(1, std::string(300000, 'u')) << 1ull;
    // A:, L: and S: lines are read without being counted as skipped.
    QTest::newRow("absolute axes, LEDs, switches")
        << WithLine(1, "A: 00 0 1919 0 0 0\nL: 00 1\nS: 00 0") << 0ull;
    QTest::newRow("blanks, tabs and padded values")
        << WithLine(5, "E:  0.000100\t0002 0000    +0005  ") << 0ull;
    QTest::newRow("comment after an event")
        << WithLine(5, "E: 0.000100 0002 0000 5 # five") << 0ull;
    // The second description's two lines are skipped, and the device stays "Mouse".
    QTest::newRow("a second description after the events")
        << SmallFile() + "N: Another\nI: 0003 0000 0000 0000\n"
        << 2ull;
}

void TestEvemu::toleratesWhatItDoesNotNeed() {
    QFETCH(std::string, text);
    QFETCH(qulonglong, skipped);
    // An odd piece size makes lines straddle reads.
    EvemuReader reader(capture::MemorySource(text, 4093));
    const ReadResult result = ReadAll(reader);
    QCOMPARE(result.error, EvemuError::None);
    CompareReports(result.reports, Reports{{.timeUs = 100, .dx = 5}, {.timeUs = 225, .dy = -7}});
    QCOMPARE(reader.device().name, std::string("Mouse"));
    QCOMPARE(reader.device().product, std::uint16_t{0xc092});
    QCOMPARE(reader.skippedLines(), std::uint64_t(skipped));
}

// The description as evemu-describe prints it: what evemu-device reads to
// rebuild the device (every mask as many 8-byte lines as the kernel gives).
void TestEvemu::headerHasEvemusLines() {
    DeviceInfo d;
    // The newline in the name is written as a space ("N: M N"), so the N: line stays one line.
    d.name = "M\nN";
    d.bus = 3;
    d.vendor = 0x46d;
    d.product = 0xc092;
    d.version = 0x111;
    d.caps.set(EV_REL, REL_X);
    d.caps.set(EV_KEY, BTN_LEFT);
    d.caps.set(EV_KEY, BTN_TASK);
    std::string text;
    {
        EvemuWriter writer([&](std::string_view bytes) {
            text.append(bytes);
            return true;
        });
        QVERIFY(writer.writeHeader(d));
    }
    QVERIFY(text.starts_with("# EVEMU 1.3\n"));
    std::string lines;
    std::istringstream in(text);
    // Comment lines are dropped, leaving only the description lines evemu reads.
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#"))
            lines += line + "\n";
    const std::string zeros = " 00 00 00 00 00 00 00 00\n";
    std::string keys;
    // Twelve B: 01 lines, one per 8-byte chunk of the key mask. Only the fifth holds the bits set
    // here.
    for (int i = 0; i < 12; ++i)
        keys += i == 4 ? "B: 01 00 00 81 00 00 00 00 00\n" : "B: 01" + zeros;
    QCOMPARE(lines, "N: M N\n"
                    "I: 0003 046d c092 0111\n"
                    "P:" +
                        zeros + "B: 00 07 00 00 00 00 00 00 00\n" + keys +
                        "B: 02 01 00 00 00 00 00 00 00\n"
                        "B: 03" +
                        zeros + "B: 04" + zeros + "B: 05" + zeros + "B: 11" + zeros + "B: 12" +
                        zeros + "B: 15" + zeros + "B: 15" + zeros);
}

void TestEvemu::notesOfRangeAndClockReadBack_data() {
    QTest::addColumn<DeviceInfo>("device");
    QTest::addColumn<QString>("note");
    DeviceInfo same = Mouse();
    // Equal x and y ranges give one xy-range note; unequal ones give an x-range and a y-range
    // note.
    same.motion.x = same.motion.y = capture::MotionRange{-32767, 32767, 16};
    same.clock = capture::StampClock::Monotonic;
    QTest::newRow("one range, monotonic")
        << same << "# kestovan: xy-range -32767 32767 16 descriptor\n"
                   "# kestovan: clock monotonic\n";
    DeviceInfo differ = Mouse();
    differ.motion.x = capture::MotionRange{-127, 127, 8};
    differ.motion.y = capture::MotionRange{-2047, 2047, 12};
    differ.clock = capture::StampClock::Realtime;
    QTest::newRow("ranges differ, realtime")
        << differ << "# kestovan: x-range -127 127 8 descriptor\n"
                     "# kestovan: y-range -2047 2047 12 descriptor\n"
                     "# kestovan: clock realtime\n";
    DeviceInfo onlyX = Mouse();
    onlyX.motion.x = capture::MotionRange{-127, 127, 8};
    // An unknown clock writes no clock note.
    QTest::newRow("x only, clock unknown")
        << onlyX << "# kestovan: x-range -127 127 8 descriptor\n";
}

void TestEvemu::notesOfRangeAndClockReadBack() {
    QFETCH(DeviceInfo, device);
    QFETCH(QString, note);
    const std::string text = Write(device, RandomReports(10, 5));
    QVERIFY(text.find(note.toStdString()) != std::string::npos);
    EvemuReader reader(capture::MemorySource(text, 65536));
    QVERIFY(reader.readHeader());
    // Ranges and clock read back into an equal DeviceInfo.
    QCOMPARE(reader.device(), device);
}

// A file of another writer, or notes damaged by hand: read as if absent.
void TestEvemu::unreadableNotesLeaveTheDeviceUnknown_data() {
    QTest::addColumn<QString>("note");
    // Each row is a note the reader must ignore, leaving motion and clock at their defaults.
    QTest::newRow("no bits") << "# kestovan: xy-range -127 127 descriptor";
    QTest::newRow("not from a descriptor") << "# kestovan: xy-range -127 127 8 guessed";
    QTest::newRow("empty range") << "# kestovan: xy-range 127 -127 8 descriptor";
    QTest::newRow("unknown axis") << "# kestovan: z-range -127 127 8 descriptor";
    QTest::newRow("unknown clock") << "# kestovan: clock boottime";
    // Notes after the first event are ignored.
    QTest::newRow("after the first event") << "E: 0.000001 0000 0000 0\n"
                                              "# kestovan: xy-range -127 127 8 descriptor";
}

void TestEvemu::unreadableNotesLeaveTheDeviceUnknown() {
    QFETCH(QString, note);
    const std::string text = "# EVEMU 1.3\nN: M\n" + note.toStdString() + "\n" +
                             "E: 0.000002 0002 0000 5\nE: 0.000002 0000 0000 0\n";
    EvemuReader reader(capture::MemorySource(text, 65536));
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.device().motion, capture::MotionFields{});
    QCOMPARE(reader.device().clock, capture::StampClock::Unknown);
    std::vector<Report> reports;
    while (reader.nextReports(reports, 100) > 0) {
    }
    QCOMPARE(reader.error(), EvemuError::None);
    // The events after the ignored note are still read.
    QCOMPARE(reports.back().dx, 5);
}

void TestEvemu::writerRefusesTimesTheFormatCannotHold() {
    std::string text;
    EvemuWriter writer([&](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    // The report is written as a SYN_REPORT at 0.000005.
    QVERIFY(writer.writeReport(Report{.timeUs = 5}));
    // A negative time cannot be written and sets BadTime.
    QVERIFY(!writer.writeReport(Report{.timeUs = -1}));
    QCOMPARE(writer.error(), EvemuWriter::Error::BadTime);
    // An event whose microseconds reach 1000000 is refused too. Only the first report's line
    // reaches the text.
    QVERIFY(!writer.writeEvent(InputEvent{1, 1000000, EV_SYN, SYN_REPORT, 0}));
    writer.flush();
    QCOMPARE(text, std::string("E: 0.000005 0000 0000 0\n"));
}

// Thousands of random damages to a valid recording: each one reads to its
// end or stops with an error on a line that exists; when it reads, every
// E: line became an event, but for a last one cut off before it parses. Run
// under ASan and UBSan too.
void TestEvemu::randomMutationsReadOrFail() {
    const std::string valid = Write(Mouse(), RandomReports(40, 5));
    std::mt19937 rng(20261214);
    const auto pick = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
    };
    // Pieces inserted at random: line ends, NUL, prefixes, an overlong number, signs, a dot,
    // comment and CR marks, and 5000 digits.
    const std::string nasty[] = {"\n",
                                 std::string(1, '\0'),
                                 "E: ",
                                 "99999999999999999999",
                                 "-",
                                 ".",
                                 "#",
                                 "\r",
                                 "B: ",
                                 "ffffffff",
                                 std::string(5000, '7')};
    int errors = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        // One to four damages per round, chosen among six kinds below.
        for (std::size_t m = pick(1, 4); m > 0; --m) {
            const std::size_t at = pick(0, text.size());
            switch (pick(0, 5)) {
            // `at` may equal the size; then there is no byte to overwrite.
            case 0:
                if (at < text.size())
                    text[at] = char(pick(0, 255));
                break;
            case 1:
                text.insert(at, nasty[pick(0, std::size(nasty) - 1)]);
                break;
            case 2:
                // erase clamps at the end of the text, so a count past it removes only the tail.
                text.erase(at, pick(1, 200));
                break;
            case 3:
                // A random stretch of the text is copied elsewhere. substr accepts a start equal
                // to the size and gives an empty string.
                text.insert(at, text.substr(pick(0, text.size()), pick(1, 300)));
                break;
            case 4:
                // The text is truncated at `at`.
                text.resize(at);
                break;
            default:
                // One to 64 random bytes are inserted at random places.
                for (std::size_t i = pick(1, 64); i > 0; --i)
                    text.insert(text.begin() + std::ptrdiff_t(pick(0, text.size())),
                                char(pick(0, 255)));
                break;
            }
        }
        // Random piece and batch sizes, so any split of lines and reports is tried.
        EvemuReader reader(capture::MemorySource(text, pick(1, 70000)));
        const ReadResult result = ReadAll(reader, pick(1, 50));
        if (result.error != EvemuError::None) {
            ++errors;
            QVERIFY(result.line >= 1);
            // The error line must exist. It is allowed to be 1 when no line was counted.
            QVERIFY(result.line <= std::max<std::uint64_t>(reader.lines(), 1));
            continue;
        }
        std::uint64_t eventLines = 0;
        std::size_t lineStart = 0;
        // Counts the lines that start with "E:".
        while (lineStart < text.size()) {
            eventLines += text.compare(lineStart, 2, "E:") == 0;
            const std::size_t nl = text.find('\n', lineStart);
            lineStart = nl == std::string::npos ? text.size() : nl + 1;
        }
        // With no line end in the text, rfind gives npos and npos + 1 wraps to 0, the start of the
        // text.
        const bool cutInAnEvent =
            reader.cutLine() != 0 && text.compare(text.rfind('\n') + 1, 2, "E:") == 0;
        const std::uint64_t events = reader.decoder().counts().events;
        // Each E: line became one event, or one fewer when the cut last line did not parse.
        QVERIFY2(events == eventLines || (cutInAnEvent && events + 1 == eventLines),
                 qPrintable(QStringLiteral("%1 of %2").arg(events).arg(eventLines)));
    }
    // Most damages hit an event line; some leave the file readable.
    QVERIFY(errors > 300 && errors < 2900);
}

// Damage aimed at the event lines, read in pieces of one byte (each line
// found whole before it is parsed) and in one piece (every line parsed where
// it lies in the buffer): both readings give the same.
void TestEvemu::eventLineDamageReadsAlikeInAnyPieces() {
    const std::string valid = Write(Mouse(), RandomReports(60, 6));
    // Damage starts at the first E: line, so the header stays intact.
    const std::size_t firstEvent = valid.find("\nE:") + 1;
    std::mt19937 rng(20261215);
    const auto pick = [&](std::size_t lo, std::size_t hi) {
        return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
    };
    // The explicit length of 26 keeps the trailing NUL in the alphabet.
    const std::string alphabet("0123456789aAfFgG+-.# \t\r\n\0", 26);
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        for (std::size_t m = pick(1, 3); m > 0; --m) {
            // `at` stays below the current size, so overwriting and erasing always hit a byte.
            const std::size_t at = pick(firstEvent, text.size() - 1);
            const char c = alphabet[pick(0, alphabet.size() - 1)];
            switch (pick(0, 2)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + std::ptrdiff_t(at), c);
                break;
            default:
                text.erase(at, 1);
                break;
            }
        }
        // One piece holding the whole text against one-byte pieces. Error, error line and reports
        // must all match.
        const ReadResult whole = ReadText(text, text.size());
        const ReadResult bytes = ReadText(text, 1);
        QCOMPARE(whole.error, bytes.error);
        QCOMPARE(whole.line, bytes.line);
        CompareReports(whole.reports, bytes.reports);
    }
}

QTEST_GUILESS_MAIN(TestEvemu)
#include "test_evemu.moc"
