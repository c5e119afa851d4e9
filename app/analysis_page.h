#pragma once

#include "analysis/clock_offset.h"
#include "analysis/latency.h"
#include "app/analysis_source.h"
#include "timing/time_stamp.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class RecordingLoader;
class QSpinBox;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class FramePacer;
class MessageLine;
class Plot;
class ReportArea;
class ValueLabel;
} // namespace ui

// The "Analiza" tab: the mouse's own reports (kernel time stamps, through
// the device feed) beside the window's events for the same movement, and
// recordings opened from files, as plots and statistics.
//
// Live sources cost the window thread one append a report; statistics,
// series and labels are brought up to date once per display frame, and only
// while the page is on top. Hidden, the page runs no timer and draws nothing;
// a recording the user started goes on collecting the device's reports.
class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    enum Source { Device, Window, Recording, Compared };
    static constexpr int SourceCount = 4;
    enum Stat {
        Reports,
        MotionReports,
        MotionTime,
        Rate,
        Median,
        Mean,
        P1,
        P99,
        Jitter,
        LargestGap,
        Lost,
        LostSpan,
        CountsX,
        CountsY,
        StatCount
    };

    AnalysisPage(capture::DeviceFeed& feed, QWidget* parent);
    ~AnalysisPage() override;

    void startRecording();
    void stopRecording();
    void clear();
    bool recording() const { return recording_; }
    // Begins opening an evemu recording as the recording source, or as the
    // one compared with it, off the window thread; recordingOpened() tells
    // how it ended. A load under way is cancelled. A file that cannot be
    // read changes nothing but the status line. False when nothing began.
    bool openRecording(const QString& file, Source slot);
    // Stops the load under way, leaving every source as it was.
    void cancelLoad();
    bool saveEvemu(const QString& file);
    bool saveCsv(const QString& file);

    // Every pointer event over the measuring area, as it is delivered.
    void areaReport(const capture::Report& report, timing::TimeStamp stamp);
    // The device feed's reports of one device, once per display frame.
    void feedReports(int deviceId, std::span<const capture::Report> reports);

    const AnalysisSource& source(Source s) const { return sources_[s]; }
    ui::ValueLabel* statLabel(Stat stat, Source s) const { return stats_[stat][s]; }

    ui::ReportArea* area;
    QComboBox* cbxDevice;
    ui::MessageLine* lblAccess;
    ui::MessageLine* lblScheduling;
    ui::MessageLine* lblStatus;
    QPushButton* btnRecord;
    QPushButton* btnStop;
    QPushButton* btnClear;
    QPushButton* btnOpen;
    QPushButton* btnCompare;
    QPushButton* btnSaveEvemu;
    QPushButton* btnSaveCsv;
    QSpinBox* spnCpi;
    QCheckBox* chkLogIntervals;
    ui::Plot* pltInterval;
    ui::Plot* pltRate;
    ui::Plot* pltCounts;
    ui::Plot* pltVelocity;
    ui::Plot* pltHistogram;
    std::array<ui::ValueLabel*, SourceCount> grid;
    ui::ValueLabel* lblUsb;
    ui::ValueLabel* lblLatencyMedian;
    ui::ValueLabel* lblLatencyP99;
    ui::ValueLabel* lblBunching;
    ui::ValueLabel* lblShortestGap;
    QProgressBar* barLoad;
    QPushButton* btnCancelLoad;

signals:
    // A load begun by openRecording() ended: true when the recording is
    // shown, false when it failed or was cancelled.
    void recordingOpened(bool opened);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createComponents();
    QWidget* createSourceBar();
    QWidget* createStatistics();
    QWidget* createPlots();
    void connectPlots();
    void devicesChanged();
    void deviceChosen();
    void showScheduling();
    int chosenDevice() const;
    void analyseLive();
    void frame();
    void showStatistics();
    void showPlots();
    void showButtons();
    void showStatus(const QString& text);
    void chooseAndOpen(Source slot);
    void showLoading(bool on);
    void showLoadProgress(qint64 read, qint64 size);
    void recordingLoaded(const std::shared_ptr<AnalysisSource>& source, const RecordingError& e);
    void chooseAndSaveEvemu();
    void chooseAndSaveCsv();

    capture::DeviceFeed& feed_;
    ui::FramePacer* pacer_;
    RecordingLoader* loader_;
    // Where the load under way goes, and its file's name for the status line.
    Source loadSlot_ = Recording;
    QString loadName_;
    std::array<AnalysisSource, SourceCount> sources_;
    std::array<std::array<ui::ValueLabel*, SourceCount>, StatCount> stats_{};
    // The device's stamps against the window's clock. A node that stamps
    // with another clock than the window's still has exact intervals and is
    // plotted shifted onto the window's time, but its delivery latency
    // cannot be measured: the shift is only known within a few ms.
    analysis::ClockOffset deviceClock_;
    analysis::DeliveryLatency latency_;
    // Time-stamp counter readings of the window events not yet analysed.
    std::vector<timing::TimeStamp> stamps_;
    timing::TimeStamp lastStamp_ = 0;
    std::int64_t shortestGapTicks_ = -1;
    int deviceId_ = 0;
    bool recording_ = false;
};
