#pragma once

#include "analysis/flaw_session.h"
#include "capture/report.h"

#include <QWidget>

#include <array>
#include <optional>
#include <span>

class QLabel;
class QPushButton;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class BarChart;
class DeviceBar;
class FramePacer;
class PathPlot;
class TracePlot;
class ValueLabel;
} // namespace ui

// "Wady czujnika", a part of the sensor tab: five tests of the chosen
// mouse's sensor, each with what to do in one sentence, its evidence as a
// picture and its verdict with the figure. The lag test reads a second
// mouse, moved together with the first, chosen here.
class FlawPanel : public QWidget {
    Q_OBJECT
public:
    using Test = analysis::FlawSession::Test;
    static constexpr int TestCount = 5;

    explicit FlawPanel(capture::DeviceFeed* feed, QWidget* parent = nullptr);

    // The mouse tested, as the tab's device list chose it; 0 for none.
    void chooseDevice(int deviceId);
    // The resolution speeds are turned into m/s with; none without.
    void setCpi(std::optional<double> cpi);
    void addDeviceReports(int deviceId, std::span<const capture::Report> reports);

    // Starts `test` afresh, or ends it when it is the one under way.
    void toggle(Test test);
    // Space: ends the test under way, or starts again the one last run.
    void toggleCurrent();

    const analysis::FlawSession& session() const { return session_; }
    // Brings every shown value up to date now rather than at the next frame.
    void refresh();

private:
    struct Box {
        QPushButton* toggle = nullptr;
        ui::ValueLabel* verdict = nullptr;
    };

    QWidget* makeBox(Test test, const QString& title, const QString& instruction, QWidget* evidence,
                     QWidget* extra = nullptr);
    QWidget* makeSecondChooser();
    void listDevices();
    void showControls();
    // Why `test` cannot be started now, for its button's tooltip; empty when it can.
    QString cannotRun(Test test) const;
    void showSnapping();
    void showJitter();
    void showClipping();
    void showSpeed();
    void showLag();
    // The verdict of a test not run yet, or without motion so far.
    std::optional<QString> notYet(Test test) const;

    capture::DeviceFeed* feed_;
    analysis::FlawSession session_;
    std::optional<double> cpi_;
    Test last_ = Test::Snapping;

    std::array<Box, TestCount> boxes_{};
    ui::BarChart* angles_;
    ui::PathPlot* path_;
    ui::TracePlot* clipping_;
    ui::TracePlot* speed_;
    ui::TracePlot* lag_;
    ui::DeviceBar* second_ = nullptr;
    ui::FramePacer* pacer_;
};
