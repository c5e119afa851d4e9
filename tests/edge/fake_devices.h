#pragma once

// The system as a capture::DeviceFeed sees it, faked for a test: the mice
// udev lists, its hot-plug news, what opening each event node gives (a pipe
// the test writes events into, a refusal, or a pipe nobody writes to), and
// how the USB host polls each mouse (never the host's own sysfs).
//
//     fake_devices::FakeDevices devices;
//     devices.present = {fake_devices::Node({.number = 5})};
//     const int five = devices.plug("/dev/input/event5");
//     capture::DeviceFeed feed(nullptr, devices.environment());
//
// The FakeDevices must outlive every feed made from its environment.
#include "capture/device_directory.h"
#include "edge/device_feed.h"
#include "edge/device_node.h"
#include "edge/usb_polling.h"

#include <QtTest>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fake_devices {

// A pointing device as udev lists it; by default a USB mouse.
struct Mouse {
    int number;                               // of its nodes: inputN and eventN
    std::string name = {};                    // the kernel's NAME, unquoted; "Mouse N" when empty
    std::string product = "3/46d/c077/111";   // PRODUCT: bus/vendor/product/version
    std::string parent = "/sys/devices/usb1"; // the sysfs folder its input device hangs from
    bool keyboard = false;                    // also a keyboard (a gaming mouse's second interface)
};

inline capture::InputNode Node(const Mouse& mouse) {
    const std::string n = std::to_string(mouse.number);
    capture::InputNode node;
    node.sysPath = mouse.parent + "/input/input" + n + "/event" + n;
    node.devNode = "/dev/input/event" + n;
    node.properties = {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}};
    if (mouse.keyboard)
        node.properties.emplace("ID_INPUT_KEYBOARD", "1");
    const std::string name = mouse.name.empty() ? "Mouse " + n : mouse.name;
    node.parentProperties = {{"NAME", '"' + name + '"'}, {"PRODUCT", mouse.product}};
    return node;
}

// What opening a node gives that the test neither plugged nor refused.
enum class Unplugged {
    Missing, // ENOENT, as a node that went away
    Locked,  // EACCES, as a node this user may not read
    Silent,  // a pipe nobody writes to: a mouse that is read but never moves
};

class FakeDevices {
public:
    // What udev lists now.
    std::vector<capture::InputNode> present;
    // The errno that opening a node fails with.
    std::map<std::string, int> refusals;
    // Every node the feed opened, in order.
    std::vector<std::string> opened;
    // How the USB host polls a device, by its event node's sysPath
    // (InputNode::sysPath); one not listed is not on USB.
    std::map<std::string, capture::UsbPolling> polling;
    // The motion fields its HID report descriptor gives, by sysPath; one not
    // listed has none.
    std::map<std::string, capture::MotionFields> motion;
    Unplugged unplugged = Unplugged::Missing;

    explicit FakeDevices(Unplugged others = Unplugged::Missing) : unplugged(others) {}
    ~FakeDevices() {
        ::close(changeFd_);
        for (const int fd : silent_)
            ::close(fd);
    }
    FakeDevices(const FakeDevices&) = delete;
    FakeDevices& operator=(const FakeDevices&) = delete;

    // Sends udev's news of a device coming or going.
    void announce(capture::DeviceDirectory::Action action, const capture::InputNode& node) {
        pending_.push_back({action, node});
        const std::uint64_t one = 1;
        QVERIFY(::write(changeFd_, &one, sizeof one) == sizeof one);
    }

    // The write end of a new pipe that `node` opens to (the test closes it),
    // or -1. The read end, non-blocking as an event node is, goes to the
    // feed, which closes it.
    int plug(const std::string& node) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        pipes_[node] = fds[0];
        return fds[1];
    }

    // The read end that `node` opens to, once plugged; -1 before.
    int readEnd(const std::string& node) const {
        const auto pipe = pipes_.find(node);
        return pipe == pipes_.end() ? -1 : pipe->second;
    }

    capture::DeviceFeed::Environment environment() {
        struct Directory : capture::DeviceDirectory {
            FakeDevices& devices;
            explicit Directory(FakeDevices& d) : devices(d) {}
            std::vector<capture::InputNode> inputNodes() override { return devices.present; }
            int changeFd() const override { return devices.changeFd_; }
            std::vector<Change> changes() override {
                std::uint64_t count;
                [[maybe_unused]] const ssize_t got =
                    ::read(devices.changeFd_, &count, sizeof count);
                return std::exchange(devices.pending_, {});
            }
        };
        capture::DeviceFeed::Environment environment;
        environment.directory = [this] { return std::make_unique<Directory>(*this); };
        environment.open = [this](const std::string& node) { return open(node); };
        environment.usbPolling = [this](const std::string& sysPath) {
            const auto found = polling.find(sysPath);
            return found == polling.end() ? capture::UsbPolling{} : found->second;
        };
        environment.motionFields = [this](const std::string& sysPath) {
            const auto found = motion.find(sysPath);
            return found == motion.end() ? capture::MotionFields{} : found->second;
        };
        return environment;
    }

private:
    capture::OpenedNode open(const std::string& node) {
        opened.push_back(node);
        capture::OpenedNode result;
        if (const auto refused = refusals.find(node); refused != refusals.end())
            result.error = refused->second;
        else if (const auto pipe = pipes_.find(node); pipe != pipes_.end())
            result.fd = pipe->second;
        else if (unplugged == Unplugged::Silent)
            result = openSilent();
        else
            result.error = unplugged == Unplugged::Locked ? EACCES : ENOENT;
        return result;
    }

    capture::OpenedNode openSilent() {
        capture::OpenedNode result;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            result.error = errno;
            return result;
        }
        silent_.push_back(fds[1]);
        result.fd = fds[0];
        return result;
    }

    int changeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::vector<capture::DeviceDirectory::Change> pending_;
    std::map<std::string, int> pipes_;
    std::vector<int> silent_; // write ends of the silent pipes, closed with the fake
};

} // namespace fake_devices
