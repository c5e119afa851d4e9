#pragma once

#include <QFont>

namespace ui {

// Debian's fonts-wine installs Tahoma outside fontconfig's folders; the
// program registers it itself. Without the package the fonts fall back to
// the system's sans face.
void LoadTahoma();

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// `height` is the em height in pixels. The window is never scaled, so a
// pixel size keeps every text exactly as large as the layout expects.
QFont PixelFont(const QString& family, int height, unsigned style = Regular);

void ApplyStyle(QFont& font, unsigned style);

} // namespace ui
