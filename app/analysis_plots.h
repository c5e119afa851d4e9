#pragma once

#include "analysis/analysis_session.h"

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QSpinBox;
class QTimer;

namespace ui {
class PathPlot;
class Plot;
} // namespace ui

// How the analysis tab names and colours its sources, in its table and its
// plots alike.
QColor SourceColor(analysis::AnalysisSession::Source source);
// "Urządzenie", "Okno", ...: as a column's header.
QString SourceName(analysis::AnalysisSession::Source source);

// The analysis tab's plots of a session's sources: intervals, rate, counts
// and velocity against time (panned and zoomed together), the histogram of
// the intervals and the path of one source's counts, with the choice of a
// log interval axis and the mouse's CPI for the velocity in m/s. Each plot
// asks the sources for the reduction of what it shows, so a redraw costs
// the same at any length of run; intervals and velocity are drawn as the
// density of their values, so that two bands stay two bands at any zoom.
// Dragging over the plots against time with Shift held shows the path of
// that stretch.
class AnalysisPlots : public QWidget {
    Q_OBJECT
public:
    // The pictures, as `kestovan --plot --what` names them.
    enum class Picture { Intervals, Rate, Counts, Velocity, Histogram, Path };

    AnalysisPlots(const analysis::AnalysisSession& session, QWidget* parent);

    // Fits the axes to the sources as they are now and redraws.
    void refresh();
    QCustomPlot* plot(Picture picture) const;
    // Whether the compositor is a source here (on Wayland): off, its path is
    // not offered.
    void setCompositorShown(bool shown);
    // The maker's CPI that turns counts into m/s; 0 for none.
    void setMakerCpi(int cpi);

signals:
    // The user changed the maker's CPI here.
    void makerCpiChanged(int cpi);

private:
    void createPlots();
    void createPathChoice();
    void connectPlots();
    void listPathSources(bool compositor);
    void showPath(bool now);
    // The source whose path is shown: the chosen one, or while it is empty
    // the first with reports.
    std::optional<analysis::AnalysisSession::Source> pathSource() const;

    const analysis::AnalysisSession& session_;
    QCheckBox* logIntervals_;
    QSpinBox* cpi_;
    QComboBox* pathChoice_;
    analysis::AnalysisSession::Source pathWanted_ = analysis::AnalysisSession::Device;
    QLabel* pathRange_;
    ui::Plot* intervalPlot_;
    ui::Plot* ratePlot_;
    ui::Plot* countsPlot_;
    ui::Plot* velocityPlot_;
    ui::Plot* histogramPlot_;
    ui::PathPlot* pathPlot_;
    // The stretch of the path in seconds of the plots' time, none: all.
    std::optional<std::pair<double, double>> pathSeconds_;
    // The path is a pass over every report of its stretch: while a run
    // grows it is made again only after ten times as long as it took.
    struct PathShown {
        int source = -1;
        std::size_t points = 0;
        std::optional<std::pair<double, double>> seconds;
    } pathShown_;
    QElapsedTimer sincePath_;
    qint64 pathCostMs_ = 0;
    QTimer* pathLater_;
};
