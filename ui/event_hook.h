#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace ui {

// Calls `handler` whenever `target` receives an event of `type`, before the
// target handles it: the way the form binds show, focus and resize events
// of standard widgets to its handlers without subclassing each widget.
void On(QObject* target, QEvent::Type type, std::function<void()> handler);

} // namespace ui
