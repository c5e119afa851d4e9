#include "ui/report_area.h"

#include "edge/monotonic_clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace ui {

namespace {

std::uint8_t ButtonMask(Qt::MouseButtons buttons) {
    using capture::Button;
    using capture::ButtonBit;
    std::uint8_t mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= ButtonBit(Button::Left);
    if (buttons & Qt::RightButton)
        mask |= ButtonBit(Button::Right);
    if (buttons & Qt::MiddleButton)
        mask |= ButtonBit(Button::Middle);
    // The kernel's BTN_SIDE and BTN_EXTRA are what X calls buttons 8 and 9.
    if (buttons & Qt::BackButton)
        mask |= ButtonBit(Button::Side);
    if (buttons & Qt::ForwardButton)
        mask |= ButtonBit(Button::Extra);
    return mask;
}

// Whole notches from a high-resolution wheel's units, 120 a notch: the parts
// of a notch add up across events, as the kernel adds them up for
// REL_WHEEL, and a turn the other way starts afresh, so a smooth wheel
// scrolling by eighths still counts every notch it passes.
int Notches(int& remainder, int units) {
    if ((remainder > 0 && units < 0) || (remainder < 0 && units > 0))
        remainder = 0;
    remainder += units;
    const int notches = remainder / 120;
    remainder -= notches * 120;
    return notches;
}

} // namespace

ReportArea::ReportArea(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void ReportArea::pointer(QMouseEvent* event, std::uint8_t changed) {
    capture::Report r;
    r.timeUs = timing::MonotonicMicros();
    const timing::TimeStamp stamp = timing::ReadTimeStamp();
    const QPoint at = event->globalPosition().toPoint();
    if (hasLast_) {
        r.dx = at.x() - last_.x();
        r.dy = at.y() - last_.y();
    }
    last_ = at;
    hasLast_ = true;
    r.buttons = ButtonMask(event->buttons());
    r.changed = changed;
    if (report)
        report(r, stamp);
}

void ReportArea::mouseMoveEvent(QMouseEvent* event) {
    // Qt sends moves of its own when widgets move under a still pointer;
    // only those the window system delivered are measured.
    if (event->spontaneous())
        pointer(event, 0);
}

void ReportArea::mousePressEvent(QMouseEvent* event) {
    pointer(event, ButtonMask(event->button()));
}

void ReportArea::mouseReleaseEvent(QMouseEvent* event) {
    pointer(event, ButtonMask(event->button()));
}

void ReportArea::wheelEvent(QWheelEvent* event) {
    capture::Report r;
    r.timeUs = timing::MonotonicMicros();
    const timing::TimeStamp stamp = timing::ReadTimeStamp();
    const QPoint angle = event->angleDelta();
    // Qt's angle is in eighths of a degree, 120 a notch, like the kernel's
    // high-resolution wheel; up and right are positive in both.
    r.wheelHiRes = angle.y();
    r.hwheelHiRes = angle.x();
    r.wheel = Notches(wheelRemainder_.ry(), angle.y());
    r.hwheel = Notches(wheelRemainder_.rx(), angle.x());
    r.buttons = ButtonMask(event->buttons());
    if (report)
        report(r, stamp);
}

void ReportArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

void ReportArea::setHint(const QString& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    update();
}

} // namespace ui
