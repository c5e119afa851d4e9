#include "ui/value_label.h"

namespace ui {

ValueLabel::ValueLabel(const QString& what, QWidget* parent) : QLabel(parent), what_(what) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A new value never changes the layout: the label keeps the width the
    // layout gave it, whatever the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setValue(QStringLiteral("–"));
}

void ValueLabel::setValue(const QString& value) {
    if (value == value_)
        return;
    value_ = value;
    setText(value);
    setAccessibleName(what_ + QStringLiteral(": ") + value);
}

} // namespace ui
