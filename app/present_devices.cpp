/*
 * Turns the device feed's list into what the pages need: entries for the mice plugged in now,
 * advice on access, and lookups by id. Each function accepts a null feed and then returns an empty
 * list, empty advice, false or nullptr. The lookups by id never match 0.
 */
#include "app/present_devices.h"

#include "edge/device_feed.h"
#include "edge/mouse_rule.h"
#include "translations/access_text.h"

namespace {

// For example "name (node)", both taken from the device info.
QString Name(const capture::DeviceFeed::Device& d) {
    return QString::fromStdString(d.info.name) + QStringLiteral(" (") +
           QString::fromStdString(d.info.node) + QLatin1Char(')');
}

} // namespace

std::vector<ui::DeviceEntry> PresentDevices(const capture::DeviceFeed* feed) {
    std::vector<ui::DeviceEntry> present;
    if (!feed)
        return present;
    // Absent devices are skipped; each entry carries whether the device is readable and, from
    // translations, the reason it may not be.
    for (const capture::DeviceFeed::Device& d : feed->devices())
        if (d.present)
            present.push_back(
                {d.id, Name(d), d.readable(), translations::AccessReason(d.access, d.openError)});
    return present;
}

QString AccessAdviceOf(const capture::DeviceFeed* feed) {
    std::vector<translations::MouseAccess> mice;
    if (feed)
        for (const capture::DeviceFeed::Device& d : feed->devices())
            if (d.present)
                mice.push_back({QString::fromStdString(d.info.name),
                                QString::fromStdString(d.info.node), d.access, d.openError});
    // The advice also gets the mouse rule that FindMouseRule finds under "/".
    return translations::AccessAdvice(mice, QString::fromStdString(edge::FindMouseRule("/")));
}

bool IsReadable(const capture::DeviceFeed* feed, int deviceId) {
    if (!feed || deviceId == 0)
        return false;
    for (const capture::DeviceFeed::Device& d : feed->devices())
        if (d.id == deviceId)
            return d.present && d.readable();
    return false;
}

const capture::DeviceInfo* DeviceInfoOf(const capture::DeviceFeed* feed, int deviceId) {
    if (!feed || deviceId == 0)
        return nullptr;
    for (const capture::DeviceFeed::Device& d : feed->devices())
        if (d.id == deviceId)
            return &d.info;
    return nullptr;
}
