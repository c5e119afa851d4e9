#include "ui/fonts.h"

#include <QFontDatabase>

namespace ui {

void LoadTahoma() {
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QLatin1String(file));
}

void ApplyStyle(QFont& font, unsigned style) {
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
}

QFont PixelFont(const QString& family, int height, unsigned style) {
    QFont font(family);
    font.setFamilies({family, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setPixelSize(height);
    ApplyStyle(font, style);
    return font;
}

} // namespace ui
