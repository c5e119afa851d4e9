#pragma once

#include <QString>

namespace ui {

// Names a widget for whoever finds it by name: its object name for tests and
// style sheets, and the same as its accessible description for tools that
// read the accessibility tree.
template <class W> W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleDescription(name);
    return widget;
}

} // namespace ui
