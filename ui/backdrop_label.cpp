#include "ui/backdrop_label.h"

#include <QEvent>
#include <QPainter>

namespace ui {

bool BackdropLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ParentChange:
        // Painting the window here would deliver the moves and resizes
        // still pending, this one among them: the picture waits for the
        // event loop.
        backdrop_ = {};
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        if (!backdropDue_) {
            backdropDue_ = true;
            QMetaObject::invokeMethod(
                this, [this] { takeBackdrop(); }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return handled;
}

// The window is painted into the picture over the label's rectangle, with
// everything beneath the label and the label itself painting nothing.
void BackdropLabel::takeBackdrop() {
    backdropDue_ = false;
    if (!isVisible() || size().isEmpty())
        return;
    QWidget* top = window();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    takingBackdrop_ = true;
    top->render(&picture, QPoint(), QRegion(QRect(mapTo(top, QPoint()), size())),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    takingBackdrop_ = false;
    backdrop_ = picture;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void BackdropLabel::paintEvent(QPaintEvent* event) {
    if (takingBackdrop_)
        return;
    if (!backdrop_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, backdrop_);
    }
    QLabel::paintEvent(event);
}

} // namespace ui
