#include "ui/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

PaintBox::PaintBox(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
    // The box paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setBrush(color.rgb() & 0xffffff);
    wrapSurface();
}

void PaintBox::wrapSurface() {
    image_ = QImage(surface_.bits(), surface_.width(), surface_.height(), surface_.bytesPerLine(),
                    QImage::Format_RGB32);
}

void PaintBox::changed(const measure::Rect& r) {
    if (!painting_ && !r.empty())
        update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void PaintBox::changedAll() {
    if (!painting_)
        update();
}

void PaintBox::resizeEvent(QResizeEvent*) {
    surface_.resize(width(), height());
    wrapSurface();
    paintHandlerDue_ = true;
}

void PaintBox::showEvent(QShowEvent*) {
    paintHandlerDue_ = true;
}

void PaintBox::paintEvent(QPaintEvent* event) {
    if (paintHandlerDue_) {
        paintHandlerDue_ = false;
        // The platform sets the brush to the box's colour before every paint.
        surface_.setBrush(color_.rgb() & 0xffffff);
        painting_ = true;
        if (paint)
            paint();
        painting_ = false;
        if (event->rect() != rect())
            update();
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, image_, r);
}

} // namespace ui
