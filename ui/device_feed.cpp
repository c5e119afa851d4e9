/*
 * Finds pointing devices through a device directory, opens each one, and hands their descriptors
 * to a single capture thread created on the first successful open. A drain timer ticking about
 * once per screen frame empties the thread's ring and emits each run of one device's reports as a
 * batch, counting losses and nodes that ended. The directory's change descriptor drives arrivals
 * and removals. Ids come from the roster, and reading_, openError_ and losses_ are indexed by id
 * minus one, growing as new ids arrive. After each change, the error of the first present device
 * that could not be opened becomes the access sentence.
 */
#include "ui/device_feed.h"

#include "capture/capture_thread.h"
#include "capture/device_directory.h"
#include "capture/device_roster.h"
#include "capture/pointing_device.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

int FrameIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // E.g. a 144 Hz screen gives round(6.94) = 7 ms; no screen, or a rate of 1 or less, falls back
    // to 60 Hz, which is 17 ms; the interval is never below 1 ms.
    return std::max(1, int(std::lround(1000.0 / hz)));
}

} // namespace

DeviceFeed::DeviceFeed(QObject* parent, Environment environment)
    : QObject(parent), environment_(std::move(environment)),
      roster_(std::make_unique<capture::DeviceRoster>()) {
    // Hooks left empty fall back to the udev directory and to opening the event node itself.
    if (!environment_.directory)
        environment_.directory = capture::OpenUdevDirectory;
    if (!environment_.open)
        environment_.open = capture::OpenEventNode;
    drainTimer_ = new QTimer(this);
    drainTimer_->setTimerType(Qt::PreciseTimer);
    drainTimer_->setInterval(FrameIntervalMs());
    connect(drainTimer_, &QTimer::timeout, this, &DeviceFeed::drain);

    directory_ = environment_.directory();
    // Without a directory the feed lists no device, watches no change and never starts the timer
    // or the thread.
    if (!directory_)
        return;
    for (const capture::InputNode& node : directory_->inputNodes())
        consider(node);
    updateAccessProblem();
    // With a negative descriptor no change is watched, and the devices found now stay as listed.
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

// Id 0, or an id never seen, reports no losses.
std::uint64_t DeviceFeed::losses(int deviceId) const {
    return deviceId >= 1 && std::size_t(deviceId) <= losses_.size()
               ? losses_[std::size_t(deviceId - 1)]
               : 0;
}

void DeviceFeed::consider(const capture::InputNode& node) {
    // Nodes that PointingDevice returns nothing for are ignored.
    const std::optional<capture::DeviceInfo> info = capture::PointingDevice(node);
    if (!info)
        return;
    const int id = roster_->arrived(*info);
    // The code counts ids from 1, so slot 0 belongs to id 1; the per-id vectors grow to cover a
    // new id.
    const std::size_t slot = std::size_t(id - 1);
    if (slot >= reading_.size()) {
        reading_.resize(slot + 1, false);
        openError_.resize(slot + 1, 0);
        losses_.resize(slot + 1, 0);
    }
    Device* device = find(id);
    // A known id coming back reuses its entry, refreshed below, rather than adding a second one.
    if (!device) {
        devices_.push_back({id, *info, true, false});
        device = &devices_.back();
    }
    device->info = *info;
    device->present = true;
    // An id still being read is not opened again, so its descriptor is never added to the thread
    // twice.
    if (reading_[slot])
        return;
    const capture::OpenedNode opened = environment_.open(info->node);
    // The error is overwritten on every open, so the access sentence reflects the latest attempt.
    openError_[slot] = opened.error;
    device->readable = opened.fd >= 0;
    if (!device->readable)
        return;
    if (!thread_)
        thread_ = std::make_unique<capture::CaptureThread>();
    thread_->add(id, opened.fd);
    reading_[slot] = true;
    // The timer runs whenever any device is being read; starting it while running restarts its
    // interval.
    drainTimer_->start();
}

void DeviceFeed::leave(const std::string& sysPath) {
    const std::optional<int> id = roster_->left(sysPath);
    // A removal for which the roster gives no id changes nothing.
    if (!id)
        return;
    const std::size_t slot = std::size_t(*id - 1);
    if (reading_[slot]) {
        // What the thread read before the removal is still in the ring and
        // is delivered by the next drain; removing closes the node.
        thread_->remove(*id);
        reading_[slot] = false;
    }
    find(*id)->present = false;
}

void DeviceFeed::takeChanges() {
    const std::vector<capture::DeviceDirectory::Change> changes = directory_->changes();
    // An activation that yields no changes emits nothing.
    if (changes.empty())
        return;
    for (const capture::DeviceDirectory::Change& change : changes) {
        if (change.action == capture::DeviceDirectory::Action::Added)
            consider(change.node);
        else
            leave(change.node.sysPath);
    }
    // The sentence is recomputed once after the whole batch, and then the page is told to list the
    // devices again.
    updateAccessProblem();
    emit devicesChanged();
}

void DeviceFeed::drain() {
    bool gone = false;
    int batchDevice = 0;
    // Reports are delivered per run of one device: an item of another device first flushes what
    // was gathered, so each batch keeps ring order.
    const auto deliver = [&] {
        if (!batch_.empty())
            emit reportsArrived(batchDevice, batch_);
        batch_.clear();
    };
    thread_->drain([&](std::span<const capture::CaptureItem> items) {
        for (const capture::CaptureItem& item : items) {
            if (item.deviceId != batchDevice) {
                deliver();
                batchDevice = item.deviceId;
            }
            // The same slot rule as in consider: id minus one.
            const std::size_t slot = std::size_t(item.deviceId - 1);
            switch (item.kind) {
            case capture::CaptureItem::Kind::Report:
                batch_.push_back(item.report);
                break;
            case capture::CaptureItem::Kind::Lost:
                losses_[slot] += item.count;
                break;
            case capture::CaptureItem::Kind::Gone:
                // The node ended (ENODEV: unplugged), usually just before
                // udev says so; its reports so far have been delivered.
                reading_[slot] = false;
                if (Device* device = find(item.deviceId))
                    device->present = false;
                gone = true;
                break;
            }
        }
    });
    deliver();
    // The timer stops once no device is being read; this drain already delivered what was left,
    // and consider starts it again on the next open.
    if (std::find(reading_.begin(), reading_.end(), true) == reading_.end())
        drainTimer_->stop();
    if (gone)
        emit devicesChanged();
}

void DeviceFeed::updateAccessProblem() {
    accessProblem_.clear();
    for (const Device& device : devices_) {
        // Only the first present device whose open failed is described; an empty sentence means
        // every present device opened.
        const int error = openError_[std::size_t(device.id - 1)];
        if (!device.present || device.readable || error == 0)
            continue;
        const QString node = QString::fromStdString(device.info.node);
        const QString name = QString::fromStdString(device.info.name);
        // Permission errors get the advice about the udev rule; any other error is given in the
        // system's words from strerror.
        if (error == EACCES || error == EPERM)
            accessProblem_ =
                tr("Nie można czytać myszki %1 (%2): węzeł urządzenia należy do root:input, a ten "
                   "użytkownik nie ma prawa go odczytać; zainstaluj regułę udev dołączoną do "
                   "programu (70-kestovan-mouse.rules) i podłącz myszkę ponownie albo zaloguj się "
                   "przy tym stanowisku.")
                    .arg(name, node);
        else
            accessProblem_ = tr("Nie można otworzyć myszki %1 (%2): %3.")
                                 .arg(name, node, QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
}

QString DeviceFeed::scheduling() const {
    // The text stays empty until a thread exists and knows its scheduling.
    if (!thread_ || !thread_->schedulingKnown())
        return {};
    const capture::Scheduling got = thread_->scheduling();
    switch (got.kind) {
    case capture::SchedulingKind::Fifo:
        return tr("Wątek odczytu: czas rzeczywisty (SCHED_FIFO, priorytet %1).").arg(got.value);
    case capture::SchedulingKind::RealtimeKit:
        return tr("Wątek odczytu: czas rzeczywisty przyznany przez RealtimeKit (priorytet %1).")
            .arg(got.value);
    case capture::SchedulingKind::Nice:
        return tr("Wątek odczytu: bez czasu rzeczywistego, podwyższony priorytet (nice %1).")
            .arg(got.value);
    // Unchanged falls through to the ordinary-priority text with its nice value.
    case capture::SchedulingKind::Unchanged:
        break;
    }
    return tr("Wątek odczytu: zwykły priorytet (nice %1); przy obciążonym systemie mogą ginąć "
              "raporty.")
        .arg(got.value);
}

} // namespace ui
