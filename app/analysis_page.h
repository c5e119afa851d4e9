#pragma once

#include "analysis/analysis_session.h"
#include "capture/recording_error.h"
#include "timing/time_stamp.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class AnalysisPlots;
class BackgroundWork;
class CompositorSource;
class QComboBox;
class QProgressBar;
class QPushButton;
class RecordingLoader;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class FramePacer;
class MessageLine;
class ReportArea;
class ValueLabel;
} // namespace ui

// The "Analiza" tab: the mouse's own reports (kernel time stamps, through
// the device feed) beside the window's events for the same movement, and
// recordings opened from files, as plots and statistics. The run and its
// rules are the session's (analysis::AnalysisSession); the page builds the
// widgets, hands the session what the user and the feed do, and shows it.
//
// Live sources cost the window thread one append a report; statistics,
// series and labels are brought up to date once per display frame, and only
// while the page is on top. Hidden, the page runs no timer and draws nothing;
// a recording the user started goes on collecting the device's reports.
class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    using Source = analysis::AnalysisSession::Source;
    using enum analysis::AnalysisSession::Source;
    static constexpr int SourceCount = analysis::AnalysisSession::SourceCount;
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
        Reversals,
        CountsX,
        CountsY,
        StatCount
    };

    AnalysisPage(capture::DeviceFeed& feed, QWidget* parent);
    ~AnalysisPage() override;

    // The compositor's relative motion as a live source; without one (not
    // on Wayland) its column is hidden and `absent` says why.
    void setCompositor(CompositorSource* source, const QString& absent);

    void startRecording();
    // Stops recording; the exact summary of the run follows off the window
    // thread, and runSummarised() tells when it is shown.
    void stopRecording();
    void clear();
    // Begins opening a recording (evemu or libinput record) as the recording
    // source, or as the one compared with it, off the window thread;
    // recordingOpened() tells how it ended. A load under way is cancelled. A
    // file that cannot be read changes nothing but the status line; one whose
    // device must be chosen (`chosen`, counted from 1; 0 lets the file
    // decide) asks which and opens it again. False when nothing began.
    bool openRecording(const QString& file, Source slot, unsigned chosen = 0);
    // Stops the load under way, leaving every source as it was.
    void cancelLoad();
    bool saveEvemu(const QString& file);
    bool saveCsv(const QString& file);

    // Every pointer event over the measuring area, as it is delivered.
    void areaReport(const capture::Report& report, timing::TimeStamp stamp);
    // The device feed's reports of one device, once per display frame.
    void feedReports(int deviceId, std::span<const capture::Report> reports);

    const analysis::AnalysisSession& session() const { return session_; }
    ui::ValueLabel* statLabel(Stat stat, Source s) const { return stats_[stat][s]; }

    // The maker's CPI for the velocity plot in m/s; 0 for none.
    void setMakerCpi(int cpi);

signals:
    // The user changed the maker's CPI on this tab.
    void makerCpiChanged(int cpi);
    // A load begun by openRecording() ended: true when the recording is
    // shown, false when it failed or was cancelled.
    void recordingOpened(bool opened);
    // The exact summary of the run stopped last is shown.
    void runSummarised();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createComponents();
    QWidget* createSourceBar();
    QWidget* createStatistics();
    void devicesChanged();
    void deviceChosen();
    void showScheduling();
    int chosenDevice() const;
    void frame();
    void showStatistics();
    void showButtons();
    void showCompositor();
    void showLatency(Source from, ui::ValueLabel* median, ui::ValueLabel* p99);
    void showStatus(const QString& text);
    void chooseAndOpen(Source slot);
    void showLoading(bool on);
    void showLoadProgress(qint64 read, qint64 size);
    void askForDevice(const capture::RecordingError& error);
    void recordingLoaded(const std::shared_ptr<analysis::AnalysisSource>& source,
                         const capture::RecordingError& error);
    void chooseAndSaveEvemu();
    void chooseAndSaveCsv();

    capture::DeviceFeed& feed_;
    analysis::AnalysisSession session_;
    ui::FramePacer* pacer_;
    RecordingLoader* loader_;
    BackgroundWork* summary_;
    CompositorSource* compositor_ = nullptr;
    QString compositorAbsent_;
    // The widgets of the compositor's column and rows, shown only with it.
    std::vector<QWidget*> compositorOnly_;
    // Where the load under way goes, and its file's name for the status line.
    Source loadSlot_ = Recording;
    QString loadFile_;
    QString loadName_;

    ui::ReportArea* area_;
    QComboBox* device_;
    ui::MessageLine* access_;
    ui::MessageLine* scheduling_;
    ui::MessageLine* compositorLine_;
    ui::MessageLine* status_;
    QPushButton* record_;
    QPushButton* stop_;
    QPushButton* clear_;
    QPushButton* open_;
    QPushButton* compare_;
    QPushButton* saveEvemu_;
    QPushButton* saveCsv_;
    QProgressBar* loadBar_;
    QPushButton* cancelLoad_;
    AnalysisPlots* plots_;
    std::array<std::array<ui::ValueLabel*, SourceCount>, StatCount> stats_{};
    std::array<ui::ValueLabel*, SourceCount> grid_{};
    ui::ValueLabel* usb_;
    ui::ValueLabel* latencyMedian_;
    ui::ValueLabel* latencyP99_;
    ui::ValueLabel* compositorLatencyMedian_;
    ui::ValueLabel* compositorLatencyP99_;
    ui::ValueLabel* bunching_;
    ui::ValueLabel* shortestGap_;
};
