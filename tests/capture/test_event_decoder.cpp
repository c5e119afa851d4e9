/*
 * Exercises EventDecoder, which turns evdev-style input events (given as raw bytes or pushed one
 * at a time) into one Report per frame and keeps running counters. decodesStreams runs each table
 * row through the byte path at several chunk sizes and through push/report, and checks both the
 * reports and every counter. The remaining slots cover four cases: reading the buttons back after
 * a loss, records cut across feeds, clamped sums and times, and DeviceClock's unwrapping of a
 * 32-bit device clock. Reports left over at the end of a stream come from flush, so every decode
 * path calls it last.
 */
#include "capture/event_decoder.h"

#include "capture_fixtures.h"

#include <QtTest>

using capture::DeviceClock;
using capture::EventDecoder;
using capture::InputEvent;
using capture::Report;
namespace flag = capture::flag;
using namespace fixture;

namespace {

using Events = std::vector<InputEvent>;
using Reports = std::vector<Report>;

// Decodes `events` fed as raw bytes in pieces of `piece` bytes, then ends the
// stream.
Reports DecodeInPieces(const Events& events, std::size_t piece, EventDecoder& decoder) {
    // The last piece may be shorter than `piece`, since the span length is clamped to the bytes
    // that are left; the decoder must join records cut at any offset.
    const std::vector<std::byte> bytes = Bytes(events);
    Reports out;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        decoder.feed(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)), out);
    // Without flush, a trailing frame that has no SYN_REPORT, and losses at the end of the stream,
    // would never show up as reports.
    if (const std::optional<Report> last = decoder.flush())
        out.push_back(*last);
    return out;
}

// The sizes are checked first because QCOMPARE returns from this helper on a mismatch, so the loop
// only indexes vectors of equal length.
void CompareReports(const Reports& got, const Reports& want) {
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]);
}

} // namespace

class TestEventDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodesStreams_data();
    void decodesStreams();
    void lossReadsTheButtonsBack_data();
    void lossReadsTheButtonsBack();
    void recordsMayEndInTheMiddleOfAFeed();
    void sumsStopAtTheFieldLimits();
    void deviceClockUnwraps_data();
    void deviceClockUnwraps();
};

// The four int columns are the expected values of the decoder's ignored, losses, discarded and
// emptyReports counters after the whole stream.
void TestEventDecoder::decodesStreams_data() {
    QTest::addColumn<Events>("events");
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<int>("ignored");
    QTest::addColumn<int>("losses");
    QTest::addColumn<int>("discarded");
    QTest::addColumn<int>("empty");

    // The report takes the SYN_REPORT's time, and each frame starts from zero deltas.
    QTest::newRow("one axis") << Events{Rel(1000, REL_X, 5), Syn(1000), Rel(1125, REL_X, -3),
                                        Syn(1125)}
                              << Reports{{.timeUs = 1000, .dx = 5}, {.timeUs = 1125, .dx = -3}} << 0
                              << 0 << 0 << 0;
    // A driver may split one device report into several events of one code.
    QTest::newRow("both axes, summed")
        << Events{Rel(2000, REL_X, 3), Rel(2000, REL_Y, -2), Rel(2000, REL_X, 4), Syn(2001)}
        << Reports{{.timeUs = 2001, .dx = 7, .dy = -2}} << 0 << 0 << 0 << 0;
    QTest::newRow("wheel alone") << Events{Rel(10, REL_WHEEL, -1), Syn(10)}
                                 << Reports{{.timeUs = 10, .wheel = -1}} << 0 << 0 << 0 << 0;
    // Notch and high-resolution wheel codes fill separate fields and are never folded into one
    // another; the frame at 20 carries only wheelHiRes.
    QTest::newRow("notches and high resolution kept apart")
        << Events{Rel(10, REL_WHEEL, 1),
                  Rel(10, REL_WHEEL_HI_RES, 120),
                  Rel(10, REL_HWHEEL, -1),
                  Rel(10, REL_HWHEEL_HI_RES, -120),
                  Syn(10),
                  Rel(20, REL_WHEEL_HI_RES, 30),
                  Syn(20)}
        << Reports{{.timeUs = 10, .wheel = 1, .hwheel = -1, .wheelHiRes = 120, .hwheelHiRes = -120},
                   {.timeUs = 20, .wheelHiRes = 30}}
        << 0 << 0 << 0 << 0;
    // hid-input sends MSC_SCAN before each button: a report does not keep it.
    QTest::newRow("a button in its own frame")
        << Events{Ev(5, EV_MSC, MSC_SCAN, 0x90001),
                  Key(5, BTN_LEFT, 1),
                  Syn(5),
                  Rel(6, REL_X, 1),
                  Syn(6),
                  Ev(7, EV_MSC, MSC_SCAN, 0x90001),
                  Key(7, BTN_LEFT, 0),
                  Syn(7)}
        << Reports{{.timeUs = 5, .buttons = 0b1, .changed = 0b1},
                   {.timeUs = 6, .dx = 1, .buttons = 0b1},
                   {.timeUs = 7, .buttons = 0, .changed = 0b1}}
        << 2 << 0 << 0 << 0;
    // Bits follow the codes from BTN_LEFT: right is bit 1, middle bit 2, side bit 3, task bit 7.
    // At time 2 right goes off and middle goes on, so changed is 0b110 while task stays held.
    QTest::newRow("every button, BTN_TASK the last")
        << Events{Key(1, BTN_RIGHT, 1), Key(1, BTN_TASK, 1),   Syn(1),
                  Key(2, BTN_RIGHT, 0), Key(2, BTN_MIDDLE, 1), Syn(2)}
        << Reports{{.timeUs = 1, .buttons = 0b10000010, .changed = 0b10000010},
                   {.timeUs = 2, .buttons = 0b10000100, .changed = 0b00000110}}
        << 0 << 0 << 0 << 0;
    // changed marks any button that toggled within the frame, even when its state ends where it
    // began; here buttons is 0 but bit 3 is set.
    QTest::newRow("press and release in one frame")
        << Events{Key(1, BTN_SIDE, 1), Key(1, BTN_SIDE, 0), Syn(1)}
        << Reports{{.timeUs = 1, .buttons = 0, .changed = 0b1000}} << 0 << 0 << 0 << 0;
    // The frame cut by the loss and the frame after it up to its SYN_REPORT go;
    // the report after that says a loss came before it.
    QTest::newRow("SYN_DROPPED in the middle of a frame")
        << Events{Rel(1, REL_X, 1), Syn(1),           Rel(2, REL_X, 2),    Rel(2, REL_Y, 2),
                  Dropped(2),       Rel(3, REL_X, 3), Key(3, BTN_LEFT, 1), Syn(3),
                  Rel(4, REL_Y, 4), Syn(4),           Rel(5, REL_Y, 5),    Syn(5)}
        << Reports{{.timeUs = 1, .dx = 1},
                   {.timeUs = 4, .dy = 4, .flags = flag::AfterLoss, .losses = 1},
                   {.timeUs = 5, .dy = 5}}
        << 0 << 1 << 4 << 0;
    // Dropped, SYN and the SYN_REPORT that ends a discard are not counted as discarded; only the
    // Rel at 1 is. Both losses go into the one report at 4, which has no deltas and so also counts
    // as empty.
    QTest::newRow("SYN_DROPPED twice before the SYN_REPORT")
        << Events{Dropped(1), Rel(1, REL_X, 1), Dropped(2), Syn(3), Syn(4)}
        << Reports{{.timeUs = 4, .flags = flag::AfterLoss, .losses = 2}} << 0 << 2 << 1 << 1;
    // The losses at the end of a stream are given as a report of their own at
    // the last SYN_DROPPED's time, so that a count taken from reports has them.
    QTest::newRow("stream ends inside a loss")
        << Events{Rel(1, REL_X, 1), Syn(1), Rel(2, REL_X, 1), Dropped(2), Rel(3, REL_X, 1)}
        << Reports{{.timeUs = 1, .dx = 1},
                   {.timeUs = 2, .flags = flag::AfterLoss | flag::Unterminated, .losses = 1}}
        << 0 << 1 << 2 << 0;
    // With nothing after the loss, the report takes the SYN_DROPPED's time and carries no deltas.
    QTest::newRow("stream ends in SYN_DROPPED")
        << Events{Rel(1, REL_X, 1), Syn(1), Dropped(2)}
        << Reports{{.timeUs = 1, .dx = 1},
                   {.timeUs = 2, .flags = flag::AfterLoss | flag::Unterminated, .losses = 1}}
        << 0 << 1 << 0 << 0;
    // The SYN_REPORT at 3 ends the discard but starts no frame, so the loss report still takes the
    // SYN_DROPPED's time of 2 and is Unterminated.
    QTest::newRow("stream ends with the discard")
        << Events{Rel(1, REL_X, 1), Syn(1), Dropped(2), Rel(2, REL_X, 1), Syn(3)}
        << Reports{{.timeUs = 1, .dx = 1},
                   {.timeUs = 2, .flags = flag::AfterLoss | flag::Unterminated, .losses = 1}}
        << 0 << 1 << 1 << 0;
    // Two losses in a row are summed, and the later SYN_DROPPED gives the time.
    QTest::newRow("stream ends in two SYN_DROPPED in a row")
        << Events{Rel(1, REL_X, 1), Syn(1), Dropped(2), Dropped(3)}
        << Reports{{.timeUs = 1, .dx = 1},
                   {.timeUs = 3, .flags = flag::AfterLoss | flag::Unterminated, .losses = 2}}
        << 0 << 2 << 0 << 0;
    // The device's clock is kept raw; it wraps at 2^32 us.
    QTest::newRow("MSC_TIMESTAMP across its wrap")
        << Events{Ev(1, EV_MSC, MSC_TIMESTAMP, std::int32_t(0xFFFFFF00u)),
                  Rel(1, REL_X, 1),
                  Syn(1),
                  Ev(2, EV_MSC, MSC_TIMESTAMP, 0x10),
                  Rel(2, REL_X, 1),
                  Syn(2),
                  Rel(3, REL_X, 1),
                  Syn(3)}
        << Reports{{.timeUs = 1, .dx = 1, .deviceTimeUs = 0xFFFFFF00u, .flags = flag::DeviceTime},
                   {.timeUs = 2, .dx = 1, .deviceTimeUs = 0x10, .flags = flag::DeviceTime},
                   {.timeUs = 3, .dx = 1}}
        << 0 << 0 << 0 << 0;
    // Only a time strictly below the previous report's is flagged; the second 1500 is not. The
    // first Syn and the last two are empty frames, which gives the count of 3.
    QTest::newRow("time going backwards is kept and flagged")
        << Events{Syn(2000), Rel(1500, REL_X, 1), Syn(1500), Syn(1500), Syn(1600)}
        << Reports{{.timeUs = 2000},
                   {.timeUs = 1500, .dx = 1, .flags = flag::TimeWentBack},
                   {.timeUs = 1500},
                   {.timeUs = 1600}}
        << 0 << 0 << 0 << 3;
    // The frame's time is its SYN_REPORT's, however late its events.
    QTest::newRow("frame time is the SYN_REPORT's")
        << Events{Rel(90, REL_X, 1), Syn(100)} << Reports{{.timeUs = 100, .dx = 1}} << 0 << 0 << 0
        << 0;
    // An empty frame is a report of the device all the same: the report rate
    // of a still mouse must not drop.
    QTest::newRow("empty frames are reports")
        << Events{Syn(125), Syn(250), Rel(375, REL_X, 1), Syn(375)}
        << Reports{{.timeUs = 125}, {.timeUs = 250}, {.timeUs = 375, .dx = 1}} << 0 << 0 << 0 << 2;
    // There are eight ignored events: an EV_ABS event, REL_Z, KEY_A, an unknown type, one code on
    // each side of the BTN_LEFT..BTN_TASK range, a key value of 2, and SYN_MT_REPORT. Only REL_Y
    // reaches the report.
    QTest::newRow("unknown types and codes")
        << Events{Ev(1, EV_ABS, ABS_X, 10), Rel(1, REL_Z, 1),
                  Key(1, KEY_A, 1),         Ev(1, 0x1f, 3, 3),
                  Key(1, BTN_LEFT - 1, 1),  Key(1, BTN_TASK + 1, 1),
                  Key(1, BTN_LEFT, 2),      Ev(1, EV_SYN, SYN_MT_REPORT, 0),
                  Rel(1, REL_Y, 2),         Syn(1)}
        << Reports{{.timeUs = 1, .dy = 2}} << 8 << 0 << 0 << 0;
    // A frame that holds only ignored events still yields a report, but it is not counted in
    // emptyReports.
    QTest::newRow("only unknown events make a report, not an empty one")
        << Events{Ev(1, EV_MSC, MSC_SCAN, 4), Syn(1)} << Reports{{.timeUs = 1}} << 1 << 0 << 0 << 0;
    // The unterminated frame takes the time of its last event, 23, because no SYN_REPORT gives
    // one.
    QTest::newRow("trailing frame without SYN_REPORT")
        << Events{Rel(10, REL_X, 1), Syn(10), Rel(20, REL_X, 2), Rel(23, REL_Y, -1)}
        << Reports{{.timeUs = 10, .dx = 1},
                   {.timeUs = 23, .dx = 2, .dy = -1, .flags = flag::Unterminated}}
        << 0 << 0 << 0 << 0;
    // An empty stream yields no report, and flush returns nothing.
    QTest::newRow("nothing at all") << Events{} << Reports{} << 0 << 0 << 0 << 0;
}

void TestEventDecoder::decodesStreams() {
    QFETCH(Events, events);
    QFETCH(Reports, reports);
    QFETCH(int, ignored);
    QFETCH(int, losses);
    QFETCH(int, discarded);
    QFETCH(int, empty);

    // Records split at every place a read could end give the same reports.
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{23}, std::size_t{24},
                              std::size_t{25}, std::size_t{1} << 20}) {
        EventDecoder decoder;
        CompareReports(DecodeInPieces(events, piece, decoder), reports);
        // events counts every record, SYN and SYN_DROPPED included, which is why it equals the
        // input length.
        QCOMPARE(decoder.counts().events, events.size());
        QCOMPARE(decoder.counts().reports, reports.size());
        QCOMPARE(decoder.counts().ignored, std::uint64_t(ignored));
        QCOMPARE(decoder.counts().losses, std::uint64_t(losses));
        QCOMPARE(decoder.counts().discarded, std::uint64_t(discarded));
        QCOMPARE(decoder.counts().emptyReports, std::uint64_t(empty));
        // Each input ends on a whole record, so no bytes may be left over whichever chunk size was
        // used.
        QCOMPARE(decoder.partialBytes(), std::size_t{0});
    }
    // push returns true when a frame is complete and report() then holds it; this path must give
    // the same reports as feeding bytes.
    EventDecoder decoder;
    Reports viaPush;
    for (const InputEvent& ev : events)
        if (decoder.push(ev))
            viaPush.push_back(decoder.report());
    if (const std::optional<Report> last = decoder.flush())
        viaPush.push_back(*last);
    CompareReports(viaPush, reports);
}

void TestEventDecoder::lossReadsTheButtonsBack_data() {
    QTest::addColumn<int>("device");  // the state the device gives; -1: cannot be read
    QTest::addColumn<bool>("reader"); // whether the decoder has a button reader
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("changed");

    // Left was pressed, then a loss swallowed its release.
    QTest::newRow("lost release") << 0 << true << 0 << 0b1;
    // changed is the old state XOR the state read back: 0b1 ^ 0b10 = 0b11.
    QTest::newRow("lost release, right pressed meanwhile") << 0b10 << true << 0b10 << 0b11;
    QTest::newRow("nothing lost that matters") << 0b1 << true << 0b1 << 0;
    // When the reader returns nullopt, or no reader is given, the buttons from before the loss
    // stand and nothing is marked changed.
    QTest::newRow("device gone: state kept") << -1 << true << 0b1 << 0;
    QTest::newRow("recording: no reader, state kept") << 0 << false << 0b1 << 0;
}

void TestEventDecoder::lossReadsTheButtonsBack() {
    QFETCH(int, device);
    QFETCH(bool, reader);
    QFETCH(int, buttons);
    QFETCH(int, changed);

    // The lambda captures `reads` and `device` by reference, so it must not outlive this function;
    // the decoder built from it does not.
    int reads = 0;
    EventDecoder::ButtonReader read;
    if (reader)
        read = [&]() -> std::optional<std::uint8_t> {
            ++reads;
            if (device < 0)
                return std::nullopt;
            return std::uint8_t(device);
        };
    EventDecoder decoder(read);
    Reports out;
    // The release of left falls in the discarded frame, so only the read-back can undo the press.
    // The frames at 1, 3 and 4 give three reports, and out[1] is the first report after the loss.
    decoder.feed(Events{Key(1, BTN_LEFT, 1), Syn(1), Dropped(2), Key(2, BTN_LEFT, 0), Syn(2),
                        Rel(3, REL_X, 1), Syn(3), Rel(4, REL_X, 1), Syn(4)},
                 out);
    // The reader is called once per loss, not once per report.
    QCOMPARE(out.size(), std::size_t{3});
    QCOMPARE(reads, reader ? 1 : 0);
    QCOMPARE(out[1].flags, flag::AfterLoss);
    QCOMPARE(int(out[1].buttons), buttons);
    QCOMPARE(int(out[1].changed), changed);
    QCOMPARE(out[1].dx, 1);
    // The change belongs to the report after the loss only.
    QCOMPARE(int(out[2].changed), 0);
    QCOMPARE(int(out[2].buttons), buttons);
    QCOMPARE(out[2].flags, std::uint8_t{0});
}

void TestEventDecoder::recordsMayEndInTheMiddleOfAFeed() {
    // The 30-byte first feed leaves 6 bytes pending, so one record is 24 bytes. This is also why
    // decodesStreams tries chunks of 23, 24 and 25.
    const std::vector<std::byte> bytes = Bytes({Rel(7, REL_X, 9), Syn(7)});
    EventDecoder decoder;
    Reports out;
    decoder.feed(std::span(bytes).first(30), out);
    QCOMPARE(decoder.partialBytes(), std::size_t{6});
    QVERIFY(out.empty());
    decoder.feed(std::span(bytes).subspan(30), out);
    QCOMPARE(decoder.partialBytes(), std::size_t{0});
    QCOMPARE(out.size(), std::size_t{1});
    QCOMPARE(out[0], (Report{.timeUs = 7, .dx = 9}));

    // A part left at the end of the stream is not an event.
    decoder.feed(std::span(bytes).first(10), out);
    // flush drops the 10 pending bytes without making an event: events stays at 2, the fragment
    // counts as one ignored, and partialBytes returns to 0.
    QVERIFY(!decoder.flush());
    QCOMPARE(decoder.counts().events, std::uint64_t{2});
    QCOMPARE(decoder.counts().ignored, std::uint64_t{1});
    QCOMPARE(decoder.partialBytes(), std::size_t{0});
}

void TestEventDecoder::sumsStopAtTheFieldLimits() {
    EventDecoder decoder;
    Reports out;
    // Deltas clamp instead of wrapping: INT32_MAX + 5 stays INT32_MAX, and INT32_MIN - 1 stays
    // INT32_MIN.
    decoder.feed(Events{Rel(1, REL_X, INT32_MAX), Rel(1, REL_X, 5), Rel(1, REL_Y, INT32_MIN),
                        Rel(1, REL_Y, -1), InputEvent{INT64_MAX, 0, EV_SYN, SYN_REPORT, 0},
                        InputEvent{INT64_MIN, -5, EV_SYN, SYN_REPORT, 0}},
                 out);
    QCOMPARE(out.size(), std::size_t{2});
    QCOMPARE(out[0].dx, INT32_MAX);
    QCOMPARE(out[0].dy, INT32_MIN);
    // Event times too far out for timeUs are clamped to the int64 limits. The fall from INT64_MAX
    // to INT64_MIN is then flagged as time going back.
    QCOMPARE(out[0].timeUs, INT64_MAX);
    QCOMPARE(out[1].timeUs, INT64_MIN);
    QCOMPARE(out[1].flags, flag::TimeWentBack);
}

void TestEventDecoder::deviceClockUnwraps_data() {
    QTest::addColumn<QList<quint32>>("raw");
    QTest::addColumn<QList<qlonglong>>("unwrapped");
    QTest::newRow("steady") << QList<quint32>{100, 225, 350} << QList<qlonglong>{100, 225, 350};
    // A raw value below the previous one counts as a wrap and adds 2^32: 0xFFFFFF83 followed by 0
    // gives 0x100000000.
    QTest::newRow("one wrap") << QList<quint32>{0xFFFFFF83u, 0x00000000u, 0x7Du}
                              << QList<qlonglong>{0xFFFFFF83ll, 0x100000000ll, 0x10000007Dll};
    // 0xF0000000 followed by 0x10000000 is read as a step forward across the wrap, giving
    // 0x110000000; the drop from 0x90000000 to 1 adds a second 2^32.
    QTest::newRow("two wraps") << QList<quint32>{0x80000000u, 0xF0000000u, 0x10000000u, 0x90000000u,
                                                 0x00000001u}
                               << QList<qlonglong>{0x80000000ll, 0xF0000000ll, 0x110000000ll,
                                                   0x190000000ll, 0x200000001ll};
}

void TestEventDecoder::deviceClockUnwraps() {
    QFETCH(QList<quint32>, raw);
    QFETCH(QList<qlonglong>, unwrapped);
    // A fresh clock is used for each row, because its result depends on every earlier value it was
    // given.
    DeviceClock clock;
    for (qsizetype i = 0; i < raw.size(); ++i)
        QCOMPARE(qlonglong(clock.unwrapUs(raw[i])), unwrapped[i]);
}

QTEST_GUILESS_MAIN(TestEventDecoder)
#include "test_event_decoder.moc"
