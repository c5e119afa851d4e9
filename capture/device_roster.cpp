#include "capture/device_roster.h"

namespace capture {

namespace {

bool SameMouse(const DeviceInfo& a, const DeviceInfo& b) {
    return a.name == b.name && a.bus == b.bus && a.vendor == b.vendor && a.product == b.product &&
           a.version == b.version;
}

} // namespace

int DeviceRoster::arrived(const DeviceInfo& info) {
    for (Entry& entry : entries_)
        if (entry.present && entry.info.sysPath == info.sysPath) {
            entry.info = info;
            return entry.id;
        }
    for (Entry& entry : entries_)
        if (!entry.present && SameMouse(entry.info, info)) {
            entry.info = info;
            entry.present = true;
            return entry.id;
        }
    const int id = int(entries_.size()) + 1;
    entries_.push_back({id, info, true});
    return id;
}

std::optional<int> DeviceRoster::left(const std::string& sysPath) {
    for (Entry& entry : entries_)
        if (entry.present && entry.info.sysPath == sysPath) {
            entry.present = false;
            return entry.id;
        }
    return std::nullopt;
}

const DeviceRoster::Entry* DeviceRoster::find(int id) const {
    return id >= 1 && id <= int(entries_.size()) ? &entries_[std::size_t(id - 1)] : nullptr;
}

} // namespace capture
