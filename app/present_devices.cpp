#include "app/present_devices.h"

#include "edge/device_feed.h"

std::vector<ui::DeviceEntry> PresentDevices(const capture::DeviceFeed* feed) {
    std::vector<ui::DeviceEntry> present;
    if (!feed)
        return present;
    for (const capture::DeviceFeed::Device& d : feed->devices())
        if (d.present)
            present.push_back({d.id,
                               QString::fromStdString(d.info.name) + QStringLiteral(" (") +
                                   QString::fromStdString(d.info.node) + QLatin1Char(')'),
                               d.readable});
    return present;
}

const capture::DeviceInfo* DeviceInfoOf(const capture::DeviceFeed* feed, int deviceId) {
    if (!feed || deviceId == 0)
        return nullptr;
    for (const capture::DeviceFeed::Device& d : feed->devices())
        if (d.id == deviceId)
            return &d.info;
    return nullptr;
}
