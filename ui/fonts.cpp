/*
 * Registers Tahoma from a fixed path, and builds fonts sized in pixels with style flags.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

void LoadTahoma() {
    // A missing file is not fatal: addApplicationFont returns -1 and the result is ignored.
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
    QStringList families;
    // The system's general font follows the requested family, so text falls back to it when that
    // family is absent.
    families << family << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    font.setFamilies(families);
    font.setPixelSize(height);
    ApplyStyle(font, style);
    return font;
}

} // namespace ui
