#pragma once

#include "analysis/sensor_session.h"
#include "capture/device_info.h"
#include "capture/report.h"

#include <QWidget>

#include <array>
#include <span>
#include <vector>

class FlawPanel;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class DeviceBar;
class FramePacer;
class ReportArea;
class ValueLabel;
} // namespace ui

// "Czujnik": the sensor's true resolution from the mouse's own counts over a
// travel measured with a ruler, what the desktop makes of those counts
// (pointer acceleration), the counts a mouse at rest reports, and the
// hardware database lines that tell libinput the resolution; and in a part
// of its own, the sensor's flaws (FlawPanel).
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

    // The maker's CPI, as the box "CPI producenta" shows it; 0 for none.
    void setMakerCpi(int cpi);

    // The device whose reports count here; 0 for none.
    int deviceId() const { return session_.deviceId(); }
    bool passRunning() const { return session_.passRunning(); }
    const std::vector<analysis::Pass>& passes() const { return session_.passes(); }
    const analysis::AccelerationCheck& acceleration() const { return session_.acceleration(); }
    // The two hardware database lines as the copy button copies them; empty
    // until a pass has been measured on a device the database can describe.
    QString hwdbText() const;
    ui::ReportArea* area() const { return area_; }
    FlawPanel* flaws() const { return flaws_; }

    // Brings every shown value up to date now rather than at the next frame.
    void refresh();

signals:
    // The user changed the maker's CPI on this tab.
    void makerCpiChanged(int cpi);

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
    void chooseDevice(int deviceId);
    void endPass();
    void showControls();
    void showPasses();
    void showAcceleration();
    void showNoise();
    void showHwdb();
    const capture::DeviceInfo* chosenInfo() const;

    capture::DeviceFeed* feed_;
    analysis::SensorSession session_;

    ui::DeviceBar* devices_;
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
    QTabWidget* parts_;
    FlawPanel* flaws_;
};
