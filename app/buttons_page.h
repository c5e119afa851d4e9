#pragma once

#include "analysis/buttons_session.h"
#include "capture/report.h"
#include "timing/time_stamp.h"

#include <QWidget>

#include <array>
#include <span>

class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class BarChart;
class DeviceBar;
class FramePacer;
class MouseDrawing;
class ReportArea;
class ValueLabel;
} // namespace ui

// "Przyciski": the timing of every button press and wheel notch, from the
// window's events (a test area on the page) and from the chosen mouse's own
// reports, side by side, so a switch that chatters or a wheel that bounces
// shows, and so does what the desktop's debouncing hides.
class ButtonsPage : public QWidget {
    Q_OBJECT
public:
    using Source = analysis::ButtonsSession::Source;
    using enum analysis::ButtonsSession::Source;

    explicit ButtonsPage(capture::DeviceFeed* feed, QWidget* parent = nullptr);

    // One event of the test area, stamped at delivery.
    void addWindowReport(const capture::Report& report);
    // Reports of the chosen device; those of other devices are left alone.
    void addDeviceReports(int deviceId, std::span<const capture::Report> reports);

    void clear();
    void setChatterMs(int ms);
    // The device whose reports count here; 0 for none.
    int deviceId() const { return session_.deviceId(); }

    const analysis::ButtonTiming& timing(Source source) const { return session_.timing(source); }
    ui::ReportArea* testArea() const { return area_; }

    // Brings every shown value up to date now rather than at the next
    // display frame.
    void refresh();

signals:
    // Every event of the test area with its time-stamp counter reading, for
    // the recordings of the analysis tab.
    void windowReport(const capture::Report& report, timing::TimeStamp stamp);

private:
    struct Row {
        ui::ValueLabel* presses;
        ui::ValueLabel* lastPress;
        ui::ValueLabel* minPress;
        ui::ValueLabel* minGap;
        ui::ValueLabel* chatter;
        ui::ValueLabel* hidden; // the device's only
    };
    struct Side {
        ui::MouseDrawing* drawing;
        std::array<Row, 5> rows;
        ui::ValueLabel* wheelUp;
        ui::ValueLabel* wheelDown;
        ui::ValueLabel* hiRes;
        ui::ValueLabel* reversals;
    };

    QWidget* makeSide(Source source);
    void listDevices();
    void chooseDevice(int deviceId);
    void showSide(Source source, const analysis::ButtonsSession::Moment& moment);
    // Whether the chosen mouse could be read, so that its side shows figures.
    bool deviceReadable() const;
    void showLog(const analysis::ButtonsSession::Moment& moment);
    void showHistogram();
    QString buttonName(capture::Button button) const;

    capture::DeviceFeed* feed_;
    analysis::ButtonsSession session_;
    std::array<Side, 2> sides_{};

    ui::DeviceBar* devices_;
    QSpinBox* threshold_;
    QPushButton* clear_;
    ui::ReportArea* area_;
    QListWidget* log_;
    ui::BarChart* histogram_;
    ui::FramePacer* pacer_;
    // Shows what changes with time alone: a wheel notch going dark, a
    // press found hidden from the window.
    QTimer* wakeUp_;
};
