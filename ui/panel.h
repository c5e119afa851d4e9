#pragma once

#include <QWidget>

namespace ui {

// A panel with a lowered outer and a raised inner bevel, one pixel each,
// and its caption centred: the client area starts two pixels inside.
class Panel : public QWidget {
public:
    explicit Panel(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace ui
