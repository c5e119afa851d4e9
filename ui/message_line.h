#pragma once

#include <QLabel>

namespace ui {

// A line that says what happened or what is wrong, hidden while it has
// nothing to say. Its accessible name says what the line is and carries its
// text ("Komunikat: Zapisano …"), as a value label's does: a fixed name
// would be all a screen reader reads of it.
class MessageLine : public QLabel {
public:
    MessageLine(const QString& what, QWidget* parent);

    void setMessage(const QString& text);

private:
    QString what_;
};

} // namespace ui
