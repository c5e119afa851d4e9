/*
 * Keeps the box's picture in a measure::Surface that a QImage wraps without copying, and gathers
 * changed rectangles into one update per paced frame. The user's paint handler runs only on the
 * first paint after a show or resize; every other paint copies the requested area of the image.
 */
#include "ui/paint_box.h"

#include "ui/frame_pacer.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

PaintBox::PaintBox(const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color), pacer_(new FramePacer(this, [this] { showChanges(); })) {
    // The box paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setBrush(color.rgb() & 0xffffff);
    wrapSurface();
}

void PaintBox::wrapSurface() {
    // The image borrows the surface's pixels, so it is wrapped again after each resize, when the
    // buffer may have moved.
    image_ = QImage(surface_.bits(), surface_.width(), surface_.height(), surface_.bytesPerLine(),
                    QImage::Format_RGB32);
}

void PaintBox::changed(const measure::Rect& r) {
    // Changes reported while the paint handler runs are dropped, because that paint already covers
    // the whole box.
    if (painting_ || r.empty())
        return;
    pending_ |= QRect(r.left, r.top, int(r.width()), int(r.height()));
    pacer_->request();
}

void PaintBox::changedAll() {
    changed(surface_.rect());
}

void PaintBox::showChanges() {
    update(pending_);
    pending_ = {};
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
