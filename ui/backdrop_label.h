#pragma once

#include <QLabel>
#include <QPixmap>

namespace ui {

// A label without a background of its own whose new texts repaint only the
// label. Qt repaints whatever lies beneath such a label before the label
// itself, on every change of its text: for a label in a group box, the box's
// frame and title, which cost many times the text. This label keeps a
// picture of what lies beneath it and paints its text over that picture, so
// it shows the same pixels as a plain label. The picture is taken again
// whenever the label is shown, moves, or changes size, palette or style;
// what lies beneath it must not change otherwise.
class BackdropLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeBackdrop();

    QPixmap backdrop_;
    bool takingBackdrop_ = false;
    bool backdropDue_ = false;
};

} // namespace ui
