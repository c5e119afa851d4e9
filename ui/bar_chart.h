#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace ui {

// A histogram of a fixed handful of bins, drawn with QPainter: each series
// is one colour, its bars side by side within a bin, the value axis scaled
// to the tallest bar. Bins are labelled every `labelEvery` bins below the
// chart.
class BarChart : public QWidget {
public:
    struct Series {
        QString name;
        QColor color;
        std::vector<std::uint32_t> counts;
    };

    BarChart(const QString& keyLabel, QWidget* parent);

    // labels[i] names bin i; every bin of every series must have a label.
    void setBins(const std::vector<QString>& labels, int labelEvery);
    void setSeries(std::vector<Series> series);
    const std::vector<Series>& series() const { return series_; }

    QSize sizeHint() const override { return {360, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString keyLabel_;
    std::vector<QString> labels_;
    int labelEvery_ = 1;
    std::vector<Series> series_;
};

} // namespace ui
