#pragma once

#include "analysis/plot_density.h"

#include <qcustomplot.h>

namespace ui {

// Draws how many points of a series lie in each pixel of the axis rect, in
// the series' colour: the more points, the darker, on a log scale up to the
// fullest pixel in view, and a pixel with one point still clearly marked.
// Where a pixel column holds only a few points they are drawn as dots
// instead, so that a short recording looks like what it is. It draws the
// counts it was last given (analysis::Density, one column and one row per
// pixel of the axis rect) and nothing while they no longer fit the rect.
class DensityPlottable : public QCPAbstractPlottable {
public:
    // Columns holding at most this many points draw them as dots.
    static constexpr std::uint32_t DotsUpTo = 4;

    DensityPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& color);

    void setDensity(analysis::Density density);
    const analysis::Density& density() const { return density_; }

    double selectTest(const QPointF& pos, bool onlySelectable,
                      QVariant* details = nullptr) const override;
    // The counts say nothing of keys or values: the graph beside them does.
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange& inKeyRange) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    QImage picture(const QRect& rect) const;

    analysis::Density density_;
    QColor color_;
};

} // namespace ui
