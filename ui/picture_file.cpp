#include "ui/picture_file.h"

#include "edge/file_writing.h"

#include <QFile>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cerrno>

namespace ui {

namespace {

// Hands what Qt's writers write on to a sink, 64 KB at a time. A failed
// write is only remembered: the writers are told all went well, so that
// libpng and the others say nothing of their own, and the one line that
// reports it names the cause.
class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(capture::ByteSink sink) : sink_(std::move(sink)) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // True when everything written reached the sink.
    bool finish() {
        pass();
        return !failed_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        buffer_.append(data, length);
        if (buffer_.size() >= Chunk)
            pass();
        return length;
    }

private:
    static constexpr qsizetype Chunk = 64 * 1024;

    void pass() {
        if (!failed_ && !buffer_.isEmpty())
            failed_ = !sink_(std::string_view(buffer_.constData(), std::size_t(buffer_.size())));
        buffer_.clear();
    }

    capture::ByteSink sink_;
    QByteArray buffer_;
    bool failed_ = false;
};

bool Paint(QIODevice& device, PictureFormat format, QSize size,
           const std::function<void(QCPPainter&)>& draw) {
    switch (format) {
    case PictureFormat::Png: {
        // Opaque: PNG is written from it as it is, with no converted copy of
        // the whole picture.
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return false;
        image.fill(Qt::white);
        QCPPainter painter(&image);
        draw(painter);
        painter.end();
        QImageWriter writer(&device, "png");
        return writer.write(image);
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Kestovan"));
        QCPPainter painter;
        if (!painter.begin(&svg))
            return false;
        draw(painter);
        return painter.end();
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&device);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Kestovan"));
        QCPPainter painter;
        if (!painter.begin(&pdf))
            return false;
        draw(painter);
        return painter.end();
    }
    }
    return false;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& file) {
    const QString suffix = file.section(QLatin1Char('.'), -1).toLower();
    if (!file.contains(QLatin1Char('.')))
        return std::nullopt;
    if (suffix == u"png")
        return PictureFormat::Png;
    if (suffix == u"svg")
        return PictureFormat::Svg;
    if (suffix == u"pdf")
        return PictureFormat::Pdf;
    return std::nullopt;
}

int SavePicture(const QByteArray& path, PictureFormat format, QSize size,
                const std::function<void(QCPPainter&)>& draw) {
    bool painted = true;
    const int error =
        capture::WriteFileThrough(path.constData(), [&](const capture::ByteSink& sink) {
            SinkDevice device(sink);
            painted = Paint(device, format, size, draw);
            return device.finish() && painted;
        });
    // A picture that Qt could not make or encode failed for want of memory,
    // not through a write.
    return error == EIO && !painted ? ENOMEM : error;
}

int SavePlot(QCustomPlot& plot, const QString& fileName) {
    const PictureFormat format = fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                                     ? PictureFormat::Pdf
                                     : PictureFormat::Png;
    const QSize size = plot.size();
    return SavePicture(QFile::encodeName(fileName), format, size, [&](QCPPainter& painter) {
        plot.toPainter(&painter, size.width(), size.height());
    });
}

} // namespace ui
