#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace ui {

// A mouse seen from above: left, right and middle buttons, the wheel, and
// two thumb buttons on the left flank (back nearer the user, forward ahead
// of it). The parts held down fill with the drawing's colour; the wheel
// shows an arrow the way it last turned while it is lit.
class MouseDrawing : public QWidget {
public:
    // Bits of the parts, as in a button mask (bit i is the kernel's BTN_LEFT + i).
    static constexpr std::uint8_t Left = 1u << 0;
    static constexpr std::uint8_t Right = 1u << 1;
    static constexpr std::uint8_t Middle = 1u << 2;
    static constexpr std::uint8_t Back = 1u << 3;
    static constexpr std::uint8_t Forward = 1u << 4;

    MouseDrawing(const QString& caption, const QColor& color, QWidget* parent);

    void setHeld(std::uint8_t buttons);
    // +1 turned up, -1 down, 0 at rest.
    void setWheel(int direction);
    std::uint8_t held() const { return held_; }
    int wheel() const { return wheel_; }

    QSize sizeHint() const override { return {150, 210}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor color_;
    std::uint8_t held_ = 0;
    int wheel_ = 0;
};

} // namespace ui
