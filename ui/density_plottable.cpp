#include "ui/density_plottable.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The faintest shade, for one point among columns of thousands: clearly
// darker than the background.
constexpr double FaintestShade = 0.45;
// A pixel with no neighbour above or below (a lone long gap among short
// intervals, a thin band) is drawn 3 pixels square and at least this dark,
// so that it is seen at a glance.
constexpr double LoneShade = 0.85;

} // namespace

DensityPlottable::DensityPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& color)
    : QCPAbstractPlottable(keyAxis, valueAxis), color_(color) {
    setPen(QPen(color));
    setBrush(QBrush(color));
    setSelectable(QCP::stNone);
}

void DensityPlottable::setDensity(analysis::Density density) {
    density_ = std::move(density);
}

double DensityPlottable::selectTest(const QPointF&, bool, QVariant*) const {
    return -1;
}

QCPRange DensityPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = false;
    return {};
}

QCPRange DensityPlottable::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = false;
    return {};
}

QImage DensityPlottable::picture(const QRect& rect) const {
    const analysis::Density& d = density_;
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::uint32_t fullest = 1;
    for (int c = 0; c < d.columns; ++c)
        if (d.totals[std::size_t(c)] > DotsUpTo)
            for (int r = 0; r < d.rows; ++r)
                fullest = std::max(fullest, d.at(c, r));
    const double logFullest = std::log(double(fullest) + 1);
    // One premultiplied pixel per shade of count: a log scale needs few.
    auto shade = [&](std::uint32_t count, double least) {
        const double share =
            logFullest > std::log(2.0) ? std::log(double(count) + 1) / logFullest : 1;
        const double alpha =
            std::max(least, FaintestShade + (1 - FaintestShade) * std::min(1.0, share));
        return qPremultiply(qRgba(color_.red(), color_.green(), color_.blue(), int(alpha * 255)));
    };
    auto pixel = [&image](int x, int y) -> QRgb& {
        return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
    };
    // A square of 3 by 3 pixels, cut at the rect's edges, darkening what
    // it covers and never lightening it.
    auto mark = [&](int x, int y, QRgb colour) {
        for (int dy = std::max(0, y - 1); dy <= std::min(d.rows - 1, y + 1); ++dy)
            for (int dx = std::max(0, x - 1); dx <= std::min(d.columns - 1, x + 1); ++dx)
                if (qAlpha(pixel(dx, dy)) < qAlpha(colour))
                    pixel(dx, dy) = colour;
    };
    const QRgb solid = color_.rgb();
    for (int c = 0; c < d.columns; ++c) {
        const bool dots = d.totals[std::size_t(c)] <= DotsUpTo;
        for (int r = 0; r < d.rows; ++r) {
            const std::uint32_t count = d.at(c, r);
            if (count == 0)
                continue;
            const int y = d.rows - 1 - r;
            const bool lone =
                (r == 0 || d.at(c, r - 1) == 0) && (r + 1 == d.rows || d.at(c, r + 1) == 0);
            if (dots)
                mark(c, y, solid);
            else if (lone)
                mark(c, y, shade(count, LoneShade));
            else if (qAlpha(pixel(c, y)) < qAlpha(shade(count, 0)))
                pixel(c, y) = shade(count, 0);
        }
    }
    return image;
}

void DensityPlottable::draw(QCPPainter* painter) {
    const QRect rect = mKeyAxis->axisRect()->rect();
    if (density_.columns != rect.width() || density_.rows != rect.height() || rect.isEmpty())
        return;
    painter->drawImage(rect.topLeft(), picture(rect));
}

void DensityPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->fillRect(rect, color_);
}

} // namespace ui
