#pragma once

#include "analysis/clock_offset.h"
#include "analysis/cpi_pass.h"
#include "analysis/interval_stats.h"
#include "analysis/rest_noise.h"
#include "analysis/speed_bands.h"
#include "capture/device_info.h"
#include "capture/report.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class FramePacer;
class ReportArea;
class ValueLabel;
} // namespace ui

// "Czujnik": the sensor's true resolution from the mouse's own counts over a
// travel measured with a ruler, what the desktop makes of those counts
// (pointer acceleration), the counts a mouse at rest reports, and the
// hardware database lines that tell libinput the resolution.
class SensorPage : public QWidget {
    Q_OBJECT
public:
    explicit SensorPage(capture::DeviceFeed* feed, QWidget* parent = nullptr);

    // One pointer event over the measuring area, stamped at delivery.
    void addWindowReport(const capture::Report& report);
    // Reports of the chosen device; those of other devices are left alone.
    void addDeviceReports(int deviceId, std::span<const capture::Report> reports);

    // Starts a pass, or ends the one under way (the button and Space).
    void togglePass();
    // Starts a rest period, or ends the one under way.
    void toggleRest();
    void clear();

    // The device whose reports count here; 0 for none.
    int deviceId() const { return deviceId_; }
    bool passRunning() const { return passRunning_; }
    const std::vector<analysis::Pass>& passes() const { return passes_; }
    const analysis::AccelerationCheck& acceleration() const { return acceleration_; }
    // The two hardware database lines as the copy button copies them; empty
    // until a pass has been measured on a device the database can describe.
    QString hwdbText() const;
    ui::ReportArea* area() const { return area_; }

    // Brings every shown value up to date now rather than at the next frame.
    void refresh();

private:
    struct SummaryRow {
        ui::ValueLabel* passes;
        ui::ValueLabel* mean;
        ui::ValueLabel* stddev;
        ui::ValueLabel* range;
        ui::ValueLabel* deviation;
    };
    struct BandRow {
        ui::ValueLabel* ratio;
        ui::ValueLabel* counts;
        ui::ValueLabel* pixels;
    };

    QWidget* makePassBox();
    QWidget* makeAccelerationBox();
    QWidget* makeNoiseBox();
    QWidget* makeHwdbBox();
    void listDevices();
    void chooseDevice(int index);
    void endPass();
    // The speed bands of both sources over every pass so far.
    void recheckAcceleration();
    double travelInches() const;
    analysis::Axis chosenAxis() const;
    // The resolution the database line uses: the mean of the passes along X
    // (libinput's one figure for both axes), else along Y.
    double measuredCpi() const;
    void showPasses();
    void showAcceleration();
    void showNoise();
    void showHwdb();
    const capture::DeviceInfo* chosenInfo() const;

    capture::DeviceFeed* feed_;
    int deviceId_ = 0;

    bool passRunning_ = false;
    analysis::PassCounts current_;
    double currentTravel_ = 0;
    analysis::Axis currentAxis_ = analysis::Axis::X;
    std::vector<analysis::Pass> passes_;
    std::vector<QString> passTravel_; // as chosen, for the table
    // Both sources during the passes, for the speed bands.
    std::vector<capture::Report> deviceDuringPasses_;
    std::vector<capture::Report> windowDuringPasses_;
    analysis::AccelerationCheck acceleration_;
    // The device's report times against the window's clock.
    analysis::ClockOffset clock_;
    // Every report of the chosen mouse, for its polling rate.
    analysis::IntervalStats timing_{false};

    bool restRunning_ = false;
    bool restDone_ = false; // a rest period has ended since the last clear
    std::int64_t restStartUs_ = 0;
    std::int64_t restEndUs_ = 0;
    analysis::RestNoise noise_;

    QComboBox* devices_;
    QLabel* access_;
    QComboBox* travel_;
    QButtonGroup* axis_;
    QSpinBox* advertised_;
    QPushButton* pass_;
    QPushButton* clear_;
    ui::ReportArea* area_;
    ui::ValueLabel* currentX_;
    ui::ValueLabel* currentY_;
    QTableWidget* table_;
    std::array<SummaryRow, 2> summary_{};
    std::array<BandRow, analysis::SpeedBandCount> bands_{};
    ui::ValueLabel* verdict_;
    ui::ValueLabel* advice_;
    QPushButton* rest_;
    ui::ValueLabel* restTime_;
    ui::ValueLabel* restReports_;
    ui::ValueLabel* restCounts_;
    ui::ValueLabel* restLargest_;
    ui::ValueLabel* restVerdict_;
    ui::ValueLabel* hwdb_;
    QPushButton* copy_;
    ui::FramePacer* pacer_;
    QTimer* restClock_;
};
