#include "capture/scheduling.h"

namespace capture {

Scheduling RaiseScheduling(const SchedulingCalls& calls) {
    if (calls.setFifo(CapturePriority))
        return {SchedulingKind::Fifo, CapturePriority};
    if (const std::optional<int> granted = calls.askRealtimeKit(CapturePriority))
        return {SchedulingKind::RealtimeKit, *granted};
    // Without CAP_SYS_NICE the kernel allows nice values down to
    // 20 - RLIMIT_NICE; trying from the lowest up finds that floor without
    // reading the limit, and also works with the capability.
    const int current = calls.currentNice();
    for (int nice = -20; nice < current; ++nice)
        if (calls.setNice(nice))
            return {SchedulingKind::Nice, nice};
    return {SchedulingKind::Unchanged, current};
}

} // namespace capture
