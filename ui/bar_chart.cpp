/*
 * Draws a grouped bar histogram in paintEvent from the labels given by setBins and the series
 * given by setSeries. Each setter only stores its argument and schedules a repaint, so they may be
 * called in any order. Each paint finds the tallest count over all series and lays out a plot
 * rectangle from the font height and the width of that count's digits. It then draws the axes, the
 * bin ticks and labels, the key's name, the legend and, last, the bars.
 */
#include "ui/bar_chart.h"

#include <QPainter>

#include <algorithm>

namespace ui {

BarChart::BarChart(const QString& keyLabel, QWidget* parent)
    : QWidget(parent), keyLabel_(keyLabel) {
    setMinimumSize(200, 120);
}

void BarChart::setBins(const std::vector<QString>& labels, int labelEvery) {
    labels_ = labels;
    // A labelEvery of 0 or below becomes 1, so the tick loop's step is always positive.
    labelEvery_ = std::max(labelEvery, 1);
    update();
}

void BarChart::setSeries(std::vector<Series> series) {
    series_ = std::move(series);
    update();
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QColor line = palette().color(QPalette::WindowText);
    const int text = fontMetrics().height();

    std::uint32_t tallest = 0;
    for (const Series& s : series_)
        for (std::uint32_t c : s.counts)
            tallest = std::max(tallest, c);

    // Room for the counts on the left, the bin labels and the key's name below.
    const int left = fontMetrics().horizontalAdvance(QString::number(std::max(tallest, 10u))) + 8;
    // Half a text line is left above for the top count, two text lines below for the bin labels
    // and the key's name, and 8 pixels of margin; e.g. a 360 by 180 widget with 16-pixel text and
    // left 30 gives a plot 322 wide and 132 high.
    const QRect plot(left, text / 2 + 2, width() - left - 8, height() - 2 * text - text / 2 - 8);
    // A widget too small, or no bins, draws only the base fill; this also keeps binWidth from
    // dividing by zero bins.
    if (plot.width() < 10 || plot.height() < 10 || labels_.empty())
        return;

    p.setPen(line);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // An empty chart has no count to put at the top: a second 0 there
    // would read as a scale.
    if (tallest > 0)
        p.drawText(QRect(0, plot.top() - text / 2, left - 4, text),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(tallest));
    p.drawText(QRect(0, plot.bottom() - text / 2, left - 4, text),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    const int bins = int(labels_.size());
    // Only the tick positions are truncated to whole pixels; the bars keep the fractional bin
    // offsets.
    const double binWidth = double(plot.width()) / bins;
    for (int b = 0; b < bins; b += labelEvery_) {
        const int x = plot.left() + int(b * binWidth);
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
        p.drawText(QRect(x - 40, plot.bottom() + 3, 80, text), Qt::AlignHCenter | Qt::AlignTop,
                   labels_[std::size_t(b)]);
    }
    p.drawText(QRect(plot.left(), plot.bottom() + text + 3, plot.width(), text),
               Qt::AlignHCenter | Qt::AlignTop, keyLabel_);

    // Legend in the top right corner.
    int legendY = plot.top();
    for (const Series& s : series_) {
        const int w = fontMetrics().horizontalAdvance(s.name);
        const QRect box(plot.right() - w - 16, legendY, 10, 10);
        p.fillRect(box, s.color);
        p.drawText(QRect(box.right() + 4, legendY - 2, w + 4, text), Qt::AlignLeft | Qt::AlignTop,
                   s.name);
        legendY += text;
    }

    if (tallest == 0 || series_.empty())
        return;
    // The bars of one bin share its width less one pixel, which leaves a gap between bins; e.g. a
    // 322-pixel plot of 10 bins with two series gives bins of 32.2 and bars of 15.6 pixels, never
    // narrower than 1.
    const double barWidth = std::max(1.0, (binWidth - 1) / double(series_.size()));
    for (std::size_t s = 0; s < series_.size(); ++s)
        for (int b = 0; b < bins && b < int(series_[s].counts.size()); ++b) {
            const std::uint32_t c = series_[s].counts[std::size_t(b)];
            if (c == 0)
                continue;
            // The scale is linear, so the tallest count fills the plot's height; tallest is above
            // 0 here, so the division is defined.
            const double h = double(plot.height()) * c / tallest;
            p.fillRect(
                QRectF(plot.left() + b * binWidth + s * barWidth, plot.bottom() - h, barWidth, h),
                series_[s].color);
        }
}

} // namespace ui
