#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QWidget;

namespace ui {

struct MouseEvent {
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers shift;
    int x = 0;
    int y = 0;
};

// Gives a widget the mouse behaviour the form's handlers are written for:
// - every move reaches `move`, with or without a button held (tracking on),
//   and moves never fall through to the parent's handlers;
// - the widget pressed on keeps receiving moves and the release until the
//   buttons are up, also outside it (X11's implicit grab, for every button);
// - a left press released inside the widget is a click: `click` runs first,
//   then `up`; released outside, only `up`;
// - the second press of a double click is a press, and its release clicks
//   no second time;
// - the popup menu opens after a right-button release inside the widget, so
//   the release reaches `up` first (X11 would open it on the press).
class MouseHandlers : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const MouseEvent&)>;

    explicit MouseHandlers(QWidget* widget);

    Handler down;
    Handler move;
    Handler up;
    std::function<void()> click;
    QMenu* popupMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    bool leftPressed_ = false;
    bool clickAllowed_ = false;
};

// The handlers of `widget`, created on first use and owned by the widget.
MouseHandlers& Mouse(QWidget* widget);

} // namespace ui
