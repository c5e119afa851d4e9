#include "edge/udev_directory.h"

#include <libudev.h>

#include <cstring>

namespace capture {

namespace {

std::string Text(const char* s) {
    return s ? std::string(s) : std::string();
}

std::map<std::string, std::string> Properties(udev_device* device) {
    std::map<std::string, std::string> properties;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
        properties.emplace(Text(udev_list_entry_get_name(entry)),
                           Text(udev_list_entry_get_value(entry)));
    }
    return properties;
}

InputNode Describe(udev_device* device) {
    InputNode node;
    node.sysPath = Text(udev_device_get_syspath(device));
    node.devNode = Text(udev_device_get_devnode(device));
    node.properties = Properties(device);
    // The ids and the name belong to the input device above the event node.
    // On removal the parent may already be gone from sysfs; then the event's
    // own properties are all there is.
    if (udev_device* parent =
            udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr))
        node.parentProperties = Properties(parent);
    return node;
}

class UdevDirectory : public DeviceDirectory {
public:
    explicit UdevDirectory(udev* context) : udev_(context) {
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ &&
            (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) < 0 ||
             udev_monitor_enable_receiving(monitor_) < 0)) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }

    ~UdevDirectory() override {
        if (monitor_)
            udev_monitor_unref(monitor_);
        udev_unref(udev_);
    }

    std::vector<InputNode> inputNodes() override {
        std::vector<InputNode> nodes;
        udev_enumerate* enumerate = udev_enumerate_new(udev_);
        if (!enumerate)
            return nodes;
        udev_enumerate_add_match_subsystem(enumerate, "input");
        udev_enumerate_scan_devices(enumerate);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
            udev_device* device =
                udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            if (udev_device_get_devnode(device))
                nodes.push_back(Describe(device));
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumerate);
        return nodes;
    }

    int changeFd() const override { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

    std::vector<Change> changes() override {
        std::vector<Change> changes;
        if (!monitor_)
            return changes;
        // The monitor's socket is non-blocking: receive returns null when empty.
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            const char* action = udev_device_get_action(device);
            if (action && udev_device_get_devnode(device)) {
                // A change is udev running the rules again (`udevadm
                // trigger` after the mouse rule is installed): news of the
                // node as if added, so that a node refused before is tried
                // again without plugging the mouse in again.
                if (std::strcmp(action, "add") == 0 || std::strcmp(action, "change") == 0)
                    changes.push_back({Action::Added, Describe(device)});
                else if (std::strcmp(action, "remove") == 0)
                    changes.push_back({Action::Removed, Describe(device)});
            }
            udev_device_unref(device);
        }
        return changes;
    }

private:
    udev* udev_;
    udev_monitor* monitor_ = nullptr;
};

} // namespace

std::unique_ptr<DeviceDirectory> OpenUdevDirectory() {
    udev* context = udev_new();
    if (!context)
        return nullptr;
    return std::make_unique<UdevDirectory>(context);
}

} // namespace capture
