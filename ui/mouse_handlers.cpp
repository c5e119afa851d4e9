/*
 * Filters a widget's mouse events into the plain handlers of MouseHandlers. Every press, move and
 * release is consumed, so Qt's default handling never sees them. Mouse() returns the widget's
 * existing filter child, or creates one parented to the widget.
 */
#include "ui/mouse_handlers.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace ui {
namespace {

MouseEvent Translate(const QMouseEvent* e) {
    // XInput 2 reports fixed-point positions; the handlers count whole
    // pixels, and the pixel a position lies in is its floor.
    return {e->button(), e->modifiers(), int(std::floor(e->position().x())),
            int(std::floor(e->position().y()))};
}

} // namespace

MouseHandlers::MouseHandlers(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->setMouseTracking(true);
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    widget->installEventFilter(this);
}

bool MouseHandlers::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            leftPressed_ = true;
            // The press of a double click arms no click, so its release reaches up without calling
            // click.
            clickAllowed_ = event->type() == QEvent::MouseButtonPress;
        }
        if (down)
            down(Translate(e));
        return true;
    }
    case QEvent::MouseMove:
        if (move)
            move(Translate(static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const MouseEvent m = Translate(e);
        // Inside is tested on the floored position: 199.6 floors to 199 and is inside a 200-wide
        // widget, while -0.4 floors to -1 and is outside.
        const bool inside = widget_->rect().contains(m.x, m.y);
        if (e->button() == Qt::LeftButton && leftPressed_) {
            leftPressed_ = false;
            if (inside && clickAllowed_ && click)
                click();
        }
        if (up)
            up(m);
        if (e->button() == Qt::RightButton && inside && popupMenu)
            popupMenu->popup(e->globalPosition().toPoint());
        return true;
    }
    default:
        return false;
    }
}

MouseHandlers& Mouse(QWidget* widget) {
    // Only direct children are searched, so a child widget's handlers are never returned for its
    // parent.
    if (auto* existing = widget->findChild<MouseHandlers*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new MouseHandlers(widget);
}

} // namespace ui
