/*
 * Paints a button-coloured panel with two one-pixel bevels, dark over light outside and light over
 * dark inside, and centres its caption over the whole rectangle.
 */
#include "ui/panel.h"

#include <QPainter>

namespace ui {

Panel::Panel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setAccessibleName(caption);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());
    // Top and left edges take the first colour and bottom and right edges the second; each corner
    // is drawn twice, and the later line wins.
    auto bevel = [&](QRect b, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    };
    bevel(r, pal.dark().color(), pal.light().color());
    bevel(r.adjusted(1, 1, -1, -1), pal.light().color(), pal.dark().color());
    p.setPen(pal.windowText().color());
    p.drawText(r, Qt::AlignCenter, caption_);
}

} // namespace ui
