#pragma once

class QWidget;

namespace ui {

// Shows the window maximised. Maximising is the window manager's work; on
// an X server without one (a bare Xvfb, a kiosk session) the window is
// given the screen's available area instead, so that the measuring
// surfaces still fill the screen.
void ShowMaximized(QWidget* window);

} // namespace ui
