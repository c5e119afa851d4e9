// Draws the emblem's height picture and the application icon.
//
//   draw_emblem EMBLEM_BMP ICON_DIR
//
// writes the height picture as an 8-bit greyscale .bmp (white is highest)
// and the icon as ICON_DIR/hicolor/<N>x<N>/apps/kestovan.png for N = 16, 24,
// 32, 48. Shapes are drawn four times finer than the picture, turned into
// heights by their distance from edges and lines (bevels, grooves, domes) and
// averaged down, so that lit from the side the relief shows smooth slopes
// rather than steps.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int Width = 309;
constexpr int Height = 402;
constexpr int Fine = 4; // drawing pixels per picture pixel
constexpr int FineWidth = Width * Fine;
constexpr int FineHeight = Height * Fine;

using Field = std::vector<float>;

// Which drawing pixels a path covers (filled, or along its line).
std::vector<bool> Cover(const QPainterPath& path, bool line) {
    QImage image(FineWidth, FineHeight, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.scale(Fine, Fine);
    if (line) {
        QPen pen(Qt::white);
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
        painter.strokePath(path, pen);
    } else {
        painter.fillPath(path, Qt::white);
    }
    painter.end();
    std::vector<bool> covered(std::size_t(FineWidth) * FineHeight);
    for (int y = 0; y < FineHeight; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < FineWidth; ++x)
            covered[std::size_t(y) * FineWidth + std::size_t(x)] = row[x] >= 128;
    }
    return covered;
}

// One-dimensional squared distance transform (Felzenszwalb and Huttenlocher).
void SquaredDistances(std::vector<float>& f, int n) {
    std::vector<float> d(static_cast<std::size_t>(n));
    std::vector<int> v(static_cast<std::size_t>(n));
    std::vector<float> z(static_cast<std::size_t>(n) + 1);
    constexpr float Far = std::numeric_limits<float>::max();
    int k = 0;
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            const int p = v[std::size_t(k)];
            s = ((f[std::size_t(q)] + float(q) * float(q)) -
                 (f[std::size_t(p)] + float(p) * float(p))) /
                float(2 * q - 2 * p);
            if (s > z[std::size_t(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[std::size_t(k)])
            s = -Far;
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = Far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < float(q))
            ++k;
        const int p = v[std::size_t(k)];
        d[std::size_t(q)] = float(q - p) * float(q - p) + f[std::size_t(p)];
    }
    f = d;
}

// The distance, in picture pixels, from each drawing pixel to the nearest
// pixel where `from` is true.
Field DistanceFrom(const std::vector<bool>& from) {
    constexpr float Far = 1e12f;
    Field field(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        field[i] = from[i] ? 0.0f : Far;
    std::vector<float> line;
    for (int x = 0; x < FineWidth; ++x) {
        line.resize(FineHeight);
        for (int y = 0; y < FineHeight; ++y)
            line[std::size_t(y)] = field[std::size_t(y) * FineWidth + std::size_t(x)];
        SquaredDistances(line, FineHeight);
        for (int y = 0; y < FineHeight; ++y)
            field[std::size_t(y) * FineWidth + std::size_t(x)] = line[std::size_t(y)];
    }
    for (int y = 0; y < FineHeight; ++y) {
        line.assign(field.begin() + std::ptrdiff_t(y) * FineWidth,
                    field.begin() + std::ptrdiff_t(y + 1) * FineWidth);
        SquaredDistances(line, FineWidth);
        for (int x = 0; x < FineWidth; ++x)
            field[std::size_t(y) * FineWidth + std::size_t(x)] =
                std::sqrt(line[std::size_t(x)]) / Fine;
    }
    return field;
}

std::vector<bool> Not(std::vector<bool> set) {
    set.flip();
    return set;
}

// A groove of round section along a line, `depth` deep and `half` wide on
// each side: carves the heights down, never up.
void Groove(Field& heights, const QPainterPath& path, float half, float depth,
            const std::vector<bool>* within = nullptr) {
    const Field d = DistanceFrom(Cover(path, true));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (d[i] >= half || (within && !(*within)[i]))
            continue;
        const float t = d[i] / half;
        heights[i] = std::min(heights[i], heights[i] - depth * std::sqrt(1.0f - t * t));
    }
}

QPainterPath MouseBody() {
    QPainterPath body;
    body.moveTo(154.5, 66);
    body.cubicTo(208, 66, 229, 122, 229, 184);
    body.cubicTo(229, 240, 199, 266, 154.5, 266);
    body.cubicTo(110, 266, 80, 240, 80, 184);
    body.cubicTo(80, 122, 101, 66, 154.5, 66);
    return body;
}

QPainterPath Rounded(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(x, y, w, h, r, r);
    return path;
}

QPainterPath Line(std::initializer_list<QPointF> points) {
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it++);
    for (; it != points.end(); ++it)
        path.lineTo(*it);
    return path;
}

QPainterPath Title() {
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(100);
    QPainterPath text;
    text.addText(0, 0, font, "Kestovan");
    // Fitted into the lower part of the frame.
    const QRectF box = text.boundingRect();
    const QRectF target(36, 298, 237, 52);
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    QTransform fit;
    fit.translate(target.center().x(), target.center().y());
    fit.scale(scale, scale);
    fit.translate(-box.center().x(), -box.center().y());
    return fit.map(text);
}

Field DrawHeights() {
    Field heights(std::size_t(FineWidth) * FineHeight, 1.0f);
    const auto each = [&](const std::function<float(std::size_t, float, float)>& height) {
        for (int y = 0; y < FineHeight; ++y)
            for (int x = 0; x < FineWidth; ++x) {
                const std::size_t i = std::size_t(y) * FineWidth + std::size_t(x);
                heights[i] = height(i, (float(x) + 0.5f) / Fine, (float(y) + 0.5f) / Fine);
            }
    };

    // A frame: a groove around the picture, a finer one inside it.
    Groove(heights, Rounded(8, 8, 293, 386, 16), 3.5f, 0.55f);
    Groove(heights, Rounded(15, 15, 279, 372, 11), 1.6f, 0.3f);

    // The cable, a tube lying in a trench, from the mouse up to the frame.
    QPainterPath cable;
    cable.moveTo(154.5, 70);
    cable.cubicTo(154.5, 44, 118, 54, 112, 38);
    cable.cubicTo(104, 18, 150, 24, 174, 8);
    {
        const Field d = DistanceFrom(Cover(cable, true));
        each([&](std::size_t i, float, float) {
            const float r = d[i];
            if (r < 3.2f)
                return 0.3f + 0.6f * std::sqrt(1.0f - (r / 3.2f) * (r / 3.2f));
            if (r < 5.0f)
                return std::min(heights[i], 0.3f + 0.7f * (r - 3.2f) / 1.8f);
            return heights[i];
        });
    }

    // The body: a dome sunk into a narrow gap all round.
    const std::vector<bool> body = Cover(MouseBody(), false);
    {
        const Field inside = DistanceFrom(Not(body));
        const Field outside = DistanceFrom(body);
        each([&](std::size_t i, float, float) {
            if (body[i]) {
                const float t = 1.0f - std::min(inside[i] / 62.0f, 1.0f);
                return 0.38f + 0.6f * std::sqrt(1.0f - t * t);
            }
            if (outside[i] < 4.0f) {
                const float t = 1.0f - outside[i] / 4.0f;
                return std::min(heights[i], 1.0f - 0.62f * t * t);
            }
            return heights[i];
        });
    }

    // The two buttons: a seam across the body and one down the middle.
    QPainterPath across;
    across.moveTo(70, 156);
    across.quadTo(154.5, 128, 239, 156);
    Groove(heights, across, 2.4f, 0.35f, &body);
    Groove(heights, Line({{154.5, 60}, {154.5, 143}}), 2.4f, 0.35f, &body);

    // The wheel: a ribbed roller in a slot between the buttons.
    const std::vector<bool> slot = Cover(Rounded(144, 82, 21, 44, 9), false);
    const std::vector<bool> wheel = Cover(Rounded(148.5, 86, 12, 36, 6), false);
    {
        const Field slotInside = DistanceFrom(Not(slot));
        each([&](std::size_t i, float x, float y) {
            if (wheel[i]) {
                const float across = (x - 154.5f) / 6.0f;
                const float rib = std::fmod(y - 86.0f, 4.0f) < 1.5f ? 0.12f : 0.0f;
                return 0.3f + 0.62f * std::sqrt(std::max(0.0f, 1.0f - across * across)) - rib;
            }
            if (slot[i])
                return std::min(heights[i], 0.25f + 0.1f * std::min(slotInside[i] / 2.0f, 1.0f));
            return heights[i];
        });
    }

    // Motion lines to the left of the mouse.
    for (const auto& [y, from] : {std::pair{168.0, 40.0}, {188.0, 26.0}, {208.0, 40.0}})
        Groove(heights, Line({{from, y}, {66.0, y}}), 2.6f, 0.5f);

    // The name, cut in with bevelled sides.
    const std::vector<bool> letters = Cover(Title(), false);
    {
        const Field inside = DistanceFrom(Not(letters));
        each([&](std::size_t i, float, float) {
            if (!letters[i])
                return heights[i];
            return std::min(heights[i], 1.0f - 0.7f * std::min(inside[i] / 2.2f, 1.0f));
        });
    }
    // A rule under the name.
    Groove(heights, Line({{60, 366}, {249, 366}}), 1.8f, 0.4f);
    return heights;
}

// Averages the drawing pixels down to picture pixels of 0 to 255, with the
// left and right columns (and so the corners) white.
std::vector<std::uint8_t> PictureHeights(const Field& fine) {
    std::vector<std::uint8_t> picture(std::size_t(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            float sum = 0;
            for (int fy = 0; fy < Fine; ++fy)
                for (int fx = 0; fx < Fine; ++fx)
                    sum +=
                        fine[std::size_t(y * Fine + fy) * FineWidth + std::size_t(x * Fine + fx)];
            const float level = std::clamp(sum / (Fine * Fine), 0.0f, 1.0f);
            const bool edge = x == 0 || x == Width - 1;
            picture[std::size_t(y) * Width + std::size_t(x)] =
                edge ? 255 : std::uint8_t(std::lround(level * 255.0f));
        }
    return picture;
}

void Put(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// An uncompressed 8-bit bitmap with a linear grey palette, rows bottom-up.
QByteArray Bitmap(const std::vector<std::uint8_t>& picture) {
    constexpr int RowBytes = (Width + 3) / 4 * 4;
    constexpr int PixelOffset = 14 + 40 + 256 * 4;
    constexpr int ImageSize = RowBytes * Height;
    QByteArray bytes;
    bytes.append("BM");
    Put(bytes, PixelOffset + ImageSize, 4);
    Put(bytes, 0, 4);
    Put(bytes, PixelOffset, 4);
    Put(bytes, 40, 4);
    Put(bytes, Width, 4);
    Put(bytes, Height, 4);
    Put(bytes, 1, 2);
    Put(bytes, 8, 2);
    Put(bytes, 0, 4);
    Put(bytes, ImageSize, 4);
    Put(bytes, 2835, 4);
    Put(bytes, 2835, 4);
    Put(bytes, 256, 4);
    Put(bytes, 256, 4);
    for (int i = 0; i < 256; ++i)
        Put(bytes, std::uint32_t(i | i << 8 | i << 16), 4);
    for (int y = Height - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(&picture[std::size_t(y) * Width]), Width);
        bytes.append(RowBytes - Width, '\0');
    }
    return bytes;
}

// The icon: a small mouse with its cable, drawn for a square of `size` pixels.
QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 48.0;
    painter.scale(unit, unit);
    const double line = std::max(1.0, size / 24.0) / unit;

    QPainterPath cable;
    cable.moveTo(24, 14);
    cable.cubicTo(24, 6, 33, 9, 34, 1);
    painter.setPen(QPen(QColor(0x2b, 0x2f, 0x36), line, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(cable);

    QPainterPath body;
    body.moveTo(24, 12);
    body.cubicTo(33.5, 12, 37, 21, 37, 31);
    body.cubicTo(37, 41, 31.5, 46, 24, 46);
    body.cubicTo(16.5, 46, 11, 41, 11, 31);
    body.cubicTo(11, 21, 14.5, 12, 24, 12);
    QLinearGradient shade(14, 14, 36, 46);
    shade.setColorAt(0, QColor(0xfb, 0xfb, 0xfc));
    shade.setColorAt(1, QColor(0xa9, 0xaf, 0xba));
    painter.setBrush(shade);
    painter.drawPath(body);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x2b, 0x2f, 0x36), line * 0.75));
    QPainterPath seams;
    seams.moveTo(11.5, 26);
    seams.quadTo(24, 21, 36.5, 26);
    seams.moveTo(24, 12.5);
    seams.lineTo(24, 23);
    painter.drawPath(seams);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x6f, 0xd6));
    painter.drawRoundedRect(QRectF(21.5, 15, 5, 9), 2.5, 2.5);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_emblem EMBLEM_BMP ICON_DIR\n");
        return 2;
    }

    QFile bmp(QString::fromLocal8Bit(argv[1]));
    if (!bmp.open(QIODevice::WriteOnly) || bmp.write(Bitmap(PictureHeights(DrawHeights()))) < 0) {
        std::fprintf(stderr, "draw_emblem: cannot write %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 24, 32, 48}) {
        const QString folder =
            QString("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !Icon(size).save(folder + "/kestovan.png", "PNG")) {
            std::fprintf(stderr, "draw_emblem: cannot write the %d-pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
