/*
 * Keeps the label's text, accessible name and visibility in step: empty text hides the label and
 * leaves the bare name.
 */
#include "ui/message_line.h"

namespace ui {

MessageLine::MessageLine(const QString& what, QWidget* parent) : QLabel(parent), what_(what) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMessage({});
}

void MessageLine::setMessage(const QString& text) {
    setText(text);
    setAccessibleName(text.isEmpty() ? what_ : what_ + QStringLiteral(": ") + text);
    setVisible(!text.isEmpty());
}

} // namespace ui
