#pragma once

#include <QLabel>

namespace ui {

// A label that shows one value. Its accessible name says what the value is
// and carries the value too ("Okno: częstotliwość: 1000 Hz"), so a screen
// reader reads both and a test finds the number beside its meaning.
class ValueLabel : public QLabel {
public:
    ValueLabel(const QString& what, QWidget* parent);

    // Changes the text only when it differs: a new text costs a layout.
    void setValue(const QString& value);
    const QString& value() const { return value_; }

private:
    QString what_;
    QString value_;
};

} // namespace ui
