#pragma once

#include <QLabel>

namespace ui {

// The text of a figure that has nothing measured behind it: a dash, never a
// 0 or a verdict that would read as a result.
QString NoMeasurement();

// A label that shows one value. Its accessible name says what the value is
// and carries the value too ("Okno: częstotliwość: 1000 Hz"), so a screen
// reader reads both and a test finds the number beside its meaning; for
// NoMeasurement() it says "brak pomiaru" rather than read out a dash. It
// starts with no measurement.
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
