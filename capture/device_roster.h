#pragma once

#include "capture/device_info.h"

#include <optional>
#include <string>
#include <vector>

namespace capture {

// Every pointing device seen during the run, each under one id for the
// whole run, so what was measured of a device stays tied to it after it goes.
class DeviceRoster {
public:
    struct Entry {
        int id;
        DeviceInfo info;
        bool present;
    };

    // A device has appeared; returns its id. The same mouse plugged back in
    // (same name, bus and ids, while its old entry is absent) gets its old id
    // back, so a tab watching it goes on; a second identical mouse present at
    // the same time gets an id of its own.
    int arrived(const DeviceInfo& info);
    // The device at `sysPath` has gone; returns its id, or nothing when no
    // present device lives there.
    std::optional<int> left(const std::string& sysPath);

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(int id) const;

private:
    std::vector<Entry> entries_;
};

} // namespace capture
