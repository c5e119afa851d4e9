#pragma once

#include "capture/device_access.h"
#include "capture/device_info.h"
#include "capture/report.h"
#include "capture/scheduling.h"
#include "edge/device_node.h"
#include "edge/usb_polling.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace capture {

class CaptureThread;
class DeviceDirectory;
class DeviceRoster;
struct InputNode;

// The mice this program reads, for the whole program (the form owns one).
// It finds the pointing devices through udev, follows them being plugged in
// and out, opens those this user may read and hands their reports to the
// window thread once per display frame. With no device it can read it starts
// no thread and no timer.
class DeviceFeed : public QObject {
    Q_OBJECT
public:
    // Every mouse present now and seen since start (ids stay valid for the
    // run), a mouse that is also a keyboard included, though never opened.
    // Its info carries the motion fields' ranges read when it appeared, and
    // the clock of its stamps once it has been opened.
    struct Device {
        int id;
        DeviceInfo info;
        bool present;
        DeviceAccess access;
        int openError; // errno of the last failed open, else 0
        // How the USB host polls it, read from sysfs when it appeared.
        UsbPolling usb;

        bool readable() const { return access == DeviceAccess::Readable; }
    };

    // What the feed takes from the system; a test hands in its own parts.
    struct Environment {
        // The device list and its hot-plug news; nullptr without udev.
        std::function<std::unique_ptr<DeviceDirectory>()> directory;
        // Opens an event node for reading (OpenEventNode).
        std::function<OpenedNode(const std::string& node)> open;
        // Raises the capture thread's scheduling, on that thread (by
        // default as CaptureThread does).
        std::function<Scheduling()> raiseScheduling;
        // Reads a device's USB polling from sysfs (ReadUsbPolling below "/").
        std::function<UsbPolling(const std::string& sysPath)> usbPolling;
        // The motion fields' ranges from the HID report descriptor in sysfs
        // (ReadReportDescriptor below "/").
        std::function<MotionFields(const std::string& sysPath)> motionFields;
    };

    explicit DeviceFeed(QObject* parent = nullptr, Environment environment = {});
    ~DeviceFeed() override;

    const std::vector<Device>& devices() const { return devices_; }
    // What the capture thread got from the system; nothing while no mouse is
    // read or the thread has not yet asked.
    std::optional<Scheduling> scheduling() const;
    // How many times the kernel lost events of the device since start.
    std::uint64_t losses(int deviceId) const;

signals:
    void devicesChanged();
    // The capture thread has been given its scheduling: scheduling() has
    // something to say from now on. Once, a little after the first mouse
    // is read.
    void schedulingChanged();
    // Once per display frame, per device with new reports, on the window thread.
    void reportsArrived(int deviceId, std::span<const Report> reports);

private:
    void consider(const InputNode& node);
    void leave(const std::string& sysPath);
    void takeChanges();
    void drain();
    Device* find(int id);

    // What the feed keeps of one device id besides its Device.
    struct Slot {
        bool reading = false; // its current node is with the thread and has not ended
        // Counts the nodes handed to the thread under this id; the thread's
        // items carry it, so what comes of an older node is known as such.
        std::uint32_t generation = 0;
        std::uint64_t losses = 0;
    };
    Slot& slot(int id) { return slots_[std::size_t(id - 1)]; }

    Environment environment_;
    std::unique_ptr<DeviceDirectory> directory_;
    std::unique_ptr<DeviceRoster> roster_;
    std::unique_ptr<CaptureThread> thread_;
    QSocketNotifier* changes_ = nullptr;
    QTimer* drainTimer_ = nullptr;
    std::vector<Device> devices_;
    std::vector<Slot> slots_; // by id - 1
    // By id - 1: reports taken from the ring, not yet handed on. Apart from
    // slots_, which a device plugged in during a slot's nested event loop
    // may grow while these are being handed on.
    std::vector<std::vector<Report>> drained_;
    // Nodes handed to the thread whose last item (Gone, Removed) has not
    // been drained: the timer runs until there are none.
    int nodesWithThread_ = 0;
    bool draining_ = false;
    bool schedulingTold_ = false;
};

} // namespace capture
