#pragma once

#include <qcustomplot.h>

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

enum class PictureFormat : std::uint8_t { Png, Svg, Pdf };

// The format a file's suffix names (.png, .svg, .pdf, in any case).
std::optional<PictureFormat> PictureFormatOf(const QString& file);

// Paints `draw` into a picture `size` large (pixels; points in a PDF) and
// writes it to the file `path` (a name as bytes) in place of any file of
// that name, only once it is complete (capture::WriteFileThrough). 0, or the
// errno that says why not: then an old file of that name is as it was.
int SavePicture(const QByteArray& path, PictureFormat format, QSize size,
                const std::function<void(QCPPainter&)>& draw);

// The plot as it is shown, as PDF when the name ends in .pdf and PNG
// otherwise, written as SavePicture() writes. 0, or the errno.
int SavePlot(QCustomPlot& plot, const QString& fileName);

} // namespace ui
