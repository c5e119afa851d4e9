#pragma once

#include "measure/surface.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace ui {

class FramePacer;

// A paint box whose picture lives in an off-screen surface: the program
// draws into the surface at any time and the box shows it. The box's own
// paint handler (`paint`) runs only when the platform would repaint the box
// (shown, resized), never on the program's own updates, so a redraw never
// erases what the program drew in between.
class PaintBox : public QWidget {
public:
    PaintBox(const QColor& color, QWidget* parent);

    measure::Surface& surface() { return surface_; }
    const QColor& color() const { return color_; }

    // Shows what changed in the surface. Cheap: the changes of a display
    // frame add up and are painted together once per frame, however many
    // events drew them.
    void changed(const measure::Rect& rect);
    void changedAll();

    std::function<void()> paint;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void wrapSurface();
    void showChanges();

    QColor color_;
    measure::Surface surface_;
    QImage image_;
    QRect pending_;
    FramePacer* pacer_;
    bool paintHandlerDue_ = true;
    bool painting_ = false;
};

} // namespace ui
