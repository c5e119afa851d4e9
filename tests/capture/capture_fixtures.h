/*
 * Test helpers for the capture code. QCOMPARE prints a differing Report field by field. Kernel
 * input events are built from a single microsecond time. Event lists are laid out as the raw bytes
 * a device read would give. The metatype declarations let event vectors, report vectors and single
 * reports serve as Qt test data columns.
 */
#pragma once

#include "capture/input_event.h"
#include "capture/report.h"

#include <QByteArray>
#include <QMetaType>
#include <QtTest>

#include <linux/input-event-codes.h>

#include <cstring>
#include <vector>

namespace capture {

// How QCOMPARE prints a report when it differs.
inline char* toString(const Report& r) {
    // Buttons, changed and flags print in base 2, so each bit shows: buttons 5 prints as 101.
    return QTest::toString(
        QByteArray("{t=") + QByteArray::number(qlonglong(r.timeUs)) +
        " dx=" + QByteArray::number(r.dx) + " dy=" + QByteArray::number(r.dy) +
        " wheel=" + QByteArray::number(r.wheel) + "/" + QByteArray::number(r.wheelHiRes) +
        " hwheel=" + QByteArray::number(r.hwheel) + "/" + QByteArray::number(r.hwheelHiRes) +
        " dev=" + QByteArray::number(r.deviceTimeUs) + " buttons=" +
        QByteArray::number(r.buttons, 2) + " changed=" + QByteArray::number(r.changed, 2) +
        " flags=" + QByteArray::number(r.flags, 2) + "}");
}

} // namespace capture

namespace fixture {

using capture::InputEvent;
using capture::Report;

inline InputEvent Ev(std::int64_t us, std::uint16_t type, std::uint16_t code, std::int32_t value) {
    // Splits microseconds into whole seconds and a remainder: 1'500'000 gives sec 1 and usec
    // 500000. A negative time gives a negative usec, because C++ division truncates toward zero.
    return InputEvent{us / 1000000, us % 1000000, type, code, value};
}
inline InputEvent Rel(std::int64_t us, std::uint16_t code, std::int32_t value) {
    return Ev(us, EV_REL, code, value);
}
inline InputEvent Key(std::int64_t us, std::uint16_t code, std::int32_t value) {
    return Ev(us, EV_KEY, code, value);
}
inline InputEvent Syn(std::int64_t us) {
    return Ev(us, EV_SYN, SYN_REPORT, 0);
}
inline InputEvent Dropped(std::int64_t us) {
    return Ev(us, EV_SYN, SYN_DROPPED, 0);
}

// A report with the fields a test names; the rest 0.
inline Report At(std::int64_t us) {
    Report r;
    r.timeUs = us;
    return r;
}

inline std::vector<std::byte> Bytes(const std::vector<InputEvent>& events) {
    std::vector<std::byte> out(events.size() * sizeof(InputEvent));
    // The copy is skipped for an empty list, because memcpy needs valid pointers even for zero
    // bytes.
    if (!events.empty())
        std::memcpy(out.data(), events.data(), out.size());
    return out;
}

} // namespace fixture

Q_DECLARE_METATYPE(std::vector<capture::InputEvent>)
Q_DECLARE_METATYPE(std::vector<capture::Report>)
Q_DECLARE_METATYPE(capture::Report)
