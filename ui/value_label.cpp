#include "ui/value_label.h"

#include <QCoreApplication>

namespace ui {

QString NoMeasurement() {
    return QStringLiteral("—");
}

ValueLabel::ValueLabel(const QString& what, QWidget* parent) : QLabel(parent), what_(what) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A new value never changes the layout: the label keeps the width the
    // layout gave it, whatever the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setValue(NoMeasurement());
}

void ValueLabel::setValue(const QString& value) {
    if (value == value_)
        return;
    value_ = value;
    setText(value);
    setAccessibleName(what_ + QStringLiteral(": ") +
                      (value == NoMeasurement()
                           ? QCoreApplication::translate("ValueLabel", "brak pomiaru")
                           : value));
}

} // namespace ui
