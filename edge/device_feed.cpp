#include "edge/device_feed.h"

#include "edge/udev_directory.h"

#include "capture/device_directory.h"
#include "capture/device_roster.h"
#include "capture/hid_descriptor.h"
#include "capture/pointing_device.h"
#include "edge/capture_thread.h"
#include "edge/frame_interval.h"
#include "edge/report_descriptor.h"

#include <QScopedValueRollback>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>

namespace capture {

DeviceFeed::DeviceFeed(QObject* parent, Environment environment)
    : QObject(parent), environment_(std::move(environment)),
      roster_(std::make_unique<DeviceRoster>()) {
    if (!environment_.directory)
        environment_.directory = OpenUdevDirectory;
    if (!environment_.open)
        environment_.open = OpenEventNode;
    if (!environment_.usbPolling)
        environment_.usbPolling = [](const std::string& sysPath) {
            return ReadUsbPolling("/", sysPath);
        };
    if (!environment_.motionFields)
        environment_.motionFields = [](const std::string& sysPath) {
            const auto descriptor = ReadReportDescriptor("/", sysPath);
            return descriptor ? ParseMotionFields(*descriptor) : MotionFields{};
        };
    drainTimer_ = new QTimer(this);
    drainTimer_->setTimerType(Qt::PreciseTimer);
    drainTimer_->setInterval(edge::FrameIntervalMs());
    connect(drainTimer_, &QTimer::timeout, this, &DeviceFeed::drain);

    directory_ = environment_.directory();
    if (!directory_)
        return;
    for (const InputNode& node : directory_->inputNodes())
        consider(node);
    if (const int fd = directory_->changeFd(); fd >= 0) {
        changes_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(changes_, &QSocketNotifier::activated, this, &DeviceFeed::takeChanges);
    }
}

DeviceFeed::~DeviceFeed() {
    // The notifier watches the directory's descriptor, which goes with it.
    delete changes_;
}

DeviceFeed::Device* DeviceFeed::find(int id) {
    for (Device& device : devices_)
        if (device.id == id)
            return &device;
    return nullptr;
}

std::uint64_t DeviceFeed::losses(int deviceId) const {
    return deviceId >= 1 && std::size_t(deviceId) <= slots_.size()
               ? slots_[std::size_t(deviceId - 1)].losses
               : 0;
}

void DeviceFeed::consider(const InputNode& node) {
    const std::optional<MouseNode> mouse = FindMouseNode(node);
    if (!mouse)
        return;
    const DeviceInfo* info = &mouse->info;
    const int id = roster_->arrived(*info);
    if (std::size_t(id) > slots_.size())
        slots_.resize(std::size_t(id));
    Device* device = find(id);
    if (!device) {
        devices_.push_back({id, *info, true, DeviceAccess::Failed, 0, {}});
        device = &devices_.back();
    }
    const StampClock clock = device->info.clock;
    device->info = *info;
    device->info.motion = environment_.motionFields(info->sysPath);
    device->info.clock = clock;
    device->usb = environment_.usbPolling(info->sysPath);
    device->present = true;
    if (mouse->keyboardToo) {
        device->access = DeviceAccess::KeyboardToo;
        device->openError = 0;
        return;
    }
    Slot& kept = slot(id);
    if (kept.reading)
        return;
    const OpenedNode opened = environment_.open(info->node);
    device->openError = opened.fd >= 0 ? 0 : opened.error;
    device->access = AccessAfterOpen(device->openError);
    if (!device->readable())
        return;
    device->info.clock = opened.monotonic ? StampClock::Monotonic : StampClock::Realtime;
    if (!thread_)
        thread_ = std::make_unique<CaptureThread>(environment_.raiseScheduling);
    thread_->add(id, opened.fd, ++kept.generation);
    kept.reading = true;
    ++nodesWithThread_;
    drainTimer_->start();
}

void DeviceFeed::leave(const std::string& sysPath) {
    const std::optional<int> id = roster_->left(sysPath);
    if (!id)
        return;
    Slot& kept = slot(*id);
    if (kept.reading) {
        // What the thread read before the removal is still on its way and
        // is delivered by the drains up to the node's last item.
        thread_->remove(*id);
        kept.reading = false;
    }
    find(*id)->present = false;
}

void DeviceFeed::takeChanges() {
    const std::vector<DeviceDirectory::Change> changes = directory_->changes();
    if (changes.empty())
        return;
    for (const DeviceDirectory::Change& change : changes) {
        if (change.action == DeviceDirectory::Action::Added)
            consider(change.node);
        else
            leave(change.node.sysPath);
    }
    emit devicesChanged();
}

void DeviceFeed::drain() {
    // A slot that runs a nested event loop (a dialog, processEvents) while a
    // mouse is plugged in, which restarts the timer, comes back here while
    // this drain is handing reports out; the drain of the next frame takes
    // what has come meanwhile, after them.
    if (draining_)
        return;
    const QScopedValueRollback guard(draining_, true);
    bool gone = false;
    thread_->drain([&](std::span<const CaptureItem> items) {
        for (const CaptureItem& item : items) {
            Slot& from = slot(item.deviceId);
            switch (item.kind) {
            case CaptureItem::Kind::Report:
                if (std::size_t(item.deviceId) > drained_.size())
                    drained_.resize(std::size_t(item.deviceId));
                drained_[std::size_t(item.deviceId - 1)].push_back(item.report);
                break;
            case CaptureItem::Kind::Lost:
                // Of an older node too: the mouse lost them all the same.
                from.losses += item.count;
                break;
            case CaptureItem::Kind::Gone:
                --nodesWithThread_;
                // The node ended (ENODEV: unplugged), usually just before
                // udev says so. The end of an older node says nothing of the
                // mouse plugged back in since.
                if (item.generation == from.generation && from.reading) {
                    from.reading = false;
                    find(item.deviceId)->present = false;
                    gone = true;
                }
                break;
            case CaptureItem::Kind::Removed:
                --nodesWithThread_;
                break;
            }
        }
    });
    // Handed on only after the ring's drain, which frees the items when it
    // ends: a nested event loop never finds items already handed out still
    // in the ring.
    for (std::size_t i = 0; i < drained_.size(); ++i) {
        std::vector<Report>& reports = drained_[i];
        if (reports.empty())
            continue;
        emit reportsArrived(int(i + 1), reports);
        reports.clear();
    }
    if (nodesWithThread_ == 0)
        drainTimer_->stop();
    if (gone)
        emit devicesChanged();
    // The thread asks for its scheduling as it starts, while the window
    // thread goes on: the answer comes some frames after the first mouse.
    if (!schedulingTold_ && thread_->schedulingKnown()) {
        schedulingTold_ = true;
        emit schedulingChanged();
    }
}

std::optional<Scheduling> DeviceFeed::scheduling() const {
    if (!thread_ || !thread_->schedulingKnown())
        return std::nullopt;
    return thread_->scheduling();
}

} // namespace capture
