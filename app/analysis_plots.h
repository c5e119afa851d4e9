#pragma once

#include "analysis/analysis_session.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace ui {
class Plot;
} // namespace ui

// How the analysis tab names and colours its sources, in its table and its
// plots alike.
QColor SourceColor(analysis::AnalysisSession::Source source);
// "Urządzenie", "Okno", ...: as a column's header.
QString SourceName(analysis::AnalysisSession::Source source);

// The analysis tab's plots of a session's sources: intervals, rate, counts
// and velocity against time (panned and zoomed together) and the histogram
// of the intervals, with the choice of a log interval axis and the mouse's
// CPI for the velocity in m/s. Each plot asks the sources for the reduction
// of what it shows, so a redraw costs the same at any length of run.
class AnalysisPlots : public QWidget {
    Q_OBJECT
public:
    AnalysisPlots(const analysis::AnalysisSession& session, QWidget* parent);

    // Fits the axes to the sources as they are now and redraws.
    void refresh();

private:
    void createPlots();
    void connectPlots();

    const analysis::AnalysisSession& session_;
    QCheckBox* logIntervals_;
    QSpinBox* cpi_;
    ui::Plot* intervalPlot_;
    ui::Plot* ratePlot_;
    ui::Plot* countsPlot_;
    ui::Plot* velocityPlot_;
    ui::Plot* histogramPlot_;
};
