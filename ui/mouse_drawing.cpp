/*
 * Paints a top view of a mouse, scaled to fit below the caption. Each part whose bit is set in the
 * held mask takes the drawing's colour, and an arrow shows the last wheel direction. Both setters
 * repaint only when the stored value changes.
 */
#include "ui/mouse_drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ui {

MouseDrawing::MouseDrawing(const QString& caption, const QColor& color, QWidget* parent)
    : QWidget(parent), caption_(caption), color_(color) {
    setMinimumSize(110, 160);
}

void MouseDrawing::setHeld(std::uint8_t buttons) {
    if (buttons == held_)
        return;
    held_ = buttons;
    update();
}

void MouseDrawing::setWheel(int direction) {
    // Any positive amount becomes +1 and any negative one -1, so only the direction is stored and
    // compared.
    direction = std::clamp(direction, -1, 1);
    if (direction == wheel_)
        return;
    wheel_ = direction;
    update();
}

void MouseDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line = palette().color(QPalette::WindowText);
    const QColor idle = palette().color(QPalette::Base);

    const int captionHeight = fontMetrics().height() + 4;
    p.setPen(line);
    p.drawText(QRect(0, 0, width(), captionHeight), Qt::AlignHCenter | Qt::AlignTop, caption_);

    // The body keeps a mouse's proportions (3 wide to 5 long) in what is left.
    const QRectF room(4, captionHeight, width() - 8, height() - captionHeight - 4);
    // The body takes the widest size that fits both ways: a 100×200 room gives w = min(100, 120) =
    // 100 and h ≈ 166.7, centred vertically.
    const double w = std::min(room.width(), room.height() * 0.6);
    const double h = w / 0.6;
    const QRectF body(room.center().x() - w / 2, room.top() + (room.height() - h) / 2, w, h);
    const double split = body.top() + h * 0.42; // where the buttons end

    auto fill = [&](std::uint8_t part) { return (held_ & part) ? color_ : idle; };
    p.setPen(QPen(line, 1.5));

    QPainterPath shell;
    // A corner radius of 0.45 of the width rounds the short ends almost into semicircles.
    shell.addRoundedRect(body, w * 0.45, w * 0.45);
    p.setBrush(idle);
    p.drawPath(shell);

    // Each main button is the shell's top quarter on its side of the middle.
    const double middle = body.center().x();
    const QRectF top(body.left(), body.top(), w, split - body.top());
    for (const auto& [part, half] :
         {std::pair{Left, QRectF(top.left(), top.top(), w / 2, top.height())},
          std::pair{Right, QRectF(middle, top.top(), w / 2, top.height())}}) {
        QPainterPath clip;
        clip.addRect(half);
        p.setBrush(fill(part));
        // Clipping the shell to each half keeps the button outlines on the shell's rounded top
        // rather than on square corners.
        p.drawPath(shell.intersected(clip));
    }

    // The wheel, pressed as the middle button, with the way it turned.
    const QRectF wheel(middle - w * 0.08, top.top() + top.height() * 0.25, w * 0.16,
                       top.height() * 0.55);
    p.setBrush(fill(Middle));
    p.drawRoundedRect(wheel, w * 0.06, w * 0.06);
    if (wheel_ != 0) {
        const double x = wheel.center().x();
        // For +1 the arrow's tip is 14 pixels above the wheel, for -1 14 pixels below it; its
        // 12-pixel-wide base lies 4 pixels from the wheel.
        const double tip = wheel_ > 0 ? wheel.top() - 14 : wheel.bottom() + 14;
        const double base = wheel_ > 0 ? wheel.top() - 4 : wheel.bottom() + 4;
        QPainterPath arrow;
        arrow.moveTo(x, tip);
        arrow.lineTo(x - 6, base);
        arrow.lineTo(x + 6, base);
        arrow.closeSubpath();
        p.setBrush(color_);
        p.drawPath(arrow);
    }

    // Thumb buttons on the left flank, forward ahead of back.
    const double thumbW = w * 0.12;
    const double thumbH = h * 0.12;
    // The thumb buttons stick out past the body's left edge by 45% of their own width.
    const double flank = body.left() - thumbW * 0.45;
    p.setBrush(fill(Forward));
    p.drawRoundedRect(QRectF(flank, split + h * 0.04, thumbW, thumbH), 3, 3);
    p.setBrush(fill(Back));
    p.drawRoundedRect(QRectF(flank, split + h * 0.04 + thumbH * 1.15, thumbW, thumbH), 3, 3);
}

} // namespace ui
