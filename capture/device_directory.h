#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace capture {

// What udev knows of one event node of the input subsystem.
struct InputNode {
    std::string sysPath; // the event device, /sys/devices/.../input/inputN/eventM
    std::string devNode; // /dev/input/eventM; empty for a device without a node
    std::map<std::string, std::string> properties;       // of the event device
    std::map<std::string, std::string> parentProperties; // of its input device: NAME, PRODUCT
};

// The system's list of input devices and its news of devices coming and going.
// libudev behind it in the program; a test hands in its own.
class DeviceDirectory {
public:
    // A node udev reports changed (its rules run again) comes as Added.
    enum class Action { Added, Removed };
    struct Change {
        Action action;
        InputNode node;
    };

    virtual ~DeviceDirectory() = default;
    // The input event nodes present now.
    virtual std::vector<InputNode> inputNodes() = 0;
    // A descriptor that becomes readable when changes() has news; -1 when
    // this directory cannot follow hot-plugging.
    virtual int changeFd() const = 0;
    // The changes seen since the last call, oldest first; never waits.
    virtual std::vector<Change> changes() = 0;
};

} // namespace capture
