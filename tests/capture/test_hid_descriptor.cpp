#include "capture/hid_descriptor.h"

#include <QtTest>

#include <vector>

using capture::MotionRange;
using Bytes = std::vector<std::uint8_t>;
using Range = std::optional<MotionRange>;

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Range)

namespace {

// The boot mouse of the HID class definition (appendix B.2): three buttons,
// X and Y one signed byte each.
const Bytes BootMouse = {0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x09, 0x01, 0xa1, 0x00,
                         0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
                         0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05,
                         0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81,
                         0x25, 0x7f, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xc0, 0xc0};

// A gaming mouse's report: five buttons, X and Y of 16 bits (the range set
// before the usages), a wheel of 8 bits.
const Bytes Mouse16 = {0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x09, 0x01, 0xa1, 0x00, 0x05, 0x09, 0x19,
                       0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02,
                       0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x16, 0x01, 0x80, 0x26, 0xff,
                       0x7f, 0x75, 0x10, 0x95, 0x02, 0x09, 0x30, 0x09, 0x31, 0x81, 0x06, 0x15, 0x81,
                       0x25, 0x7f, 0x75, 0x08, 0x95, 0x01, 0x09, 0x38, 0x81, 0x06, 0xc0, 0xc0};

// A wireless receiver's mouse report (report id 2): sixteen buttons, X and
// Y of 12 bits packed into three bytes, wheel and AC Pan.
const Bytes Receiver12 = {0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x85, 0x02, 0x09, 0x01, 0xa1, 0x00,
                          0x05, 0x09, 0x19, 0x01, 0x29, 0x10, 0x15, 0x00, 0x25, 0x01, 0x95, 0x10,
                          0x75, 0x01, 0x81, 0x02, 0x05, 0x01, 0x16, 0x01, 0xf8, 0x26, 0xff, 0x07,
                          0x75, 0x0c, 0x95, 0x02, 0x09, 0x30, 0x09, 0x31, 0x81, 0x06, 0x15, 0x81,
                          0x25, 0x7f, 0x75, 0x08, 0x95, 0x01, 0x09, 0x38, 0x81, 0x06, 0x05, 0x0c,
                          0x0a, 0x38, 0x02, 0x95, 0x01, 0x81, 0x06, 0xc0, 0xc0};

// A tablet's pen: X and Y absolute (flags 0x02), which is no motion field.
const Bytes Absolute = {0x05, 0x01, 0x09, 0x02, 0xa1, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31,
                        0x15, 0x00, 0x26, 0xff, 0x7f, 0x75, 0x10, 0x95, 0x02, 0x81, 0x02, 0xc0};

Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes Cut(const Bytes& a, std::size_t length) {
    return Bytes(a.begin(), a.begin() + std::ptrdiff_t(length));
}

} // namespace

class TestHidDescriptor : public QObject {
    Q_OBJECT

private slots:
    void findsTheMotionFields_data();
    void findsTheMotionFields();
    void limitIsTheLargerMagnitude_data();
    void limitIsTheLargerMagnitude();
};

void TestHidDescriptor::findsTheMotionFields_data() {
    QTest::addColumn<Bytes>("descriptor");
    QTest::addColumn<Range>("x");
    QTest::addColumn<Range>("y");
    const Range b8 = MotionRange{-127, 127, 8};
    const Range b12 = MotionRange{-2047, 2047, 12};
    const Range b16 = MotionRange{-32767, 32767, 16};
    QTest::newRow("boot mouse, 8 bits") << BootMouse << b8 << b8;
    QTest::newRow("gaming mouse, 16 bits") << Mouse16 << b16 << b16;
    QTest::newRow("receiver, 12 bits") << Receiver12 << b12 << b12;
    QTest::newRow("boot and full report: the wider") << Join(BootMouse, Receiver12) << b12 << b12;
    QTest::newRow("absolute axes") << Absolute << Range{} << Range{};
    QTest::newRow("empty") << Bytes{} << Range{} << Range{};
    // Cut inside the Y usage's data: X has been declared with its range, but
    // no input item has come to give it a field.
    QTest::newRow("truncated before the input item") << Cut(Mouse16, 47) << Range{} << Range{};
    QTest::newRow("truncated after the motion input") << Cut(Mouse16, 50) << b16 << b16;
}

void TestHidDescriptor::findsTheMotionFields() {
    QFETCH(Bytes, descriptor);
    QFETCH(Range, x);
    QFETCH(Range, y);
    const capture::MotionFields found = capture::ParseMotionFields(descriptor);
    QCOMPARE(found.x, x);
    QCOMPARE(found.y, y);
}

void TestHidDescriptor::limitIsTheLargerMagnitude_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("limit");
    QTest::newRow("symmetric") << -127 << 127 << 127;
    QTest::newRow("two's complement") << -128 << 127 << 128;
    QTest::newRow("unsigned") << 0 << 255 << 255;
}

void TestHidDescriptor::limitIsTheLargerMagnitude() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, limit);
    const MotionRange range{min, max, 8};
    QCOMPARE(range.limit(), limit);
}

QTEST_APPLESS_MAIN(TestHidDescriptor)
#include "test_hid_descriptor.moc"
