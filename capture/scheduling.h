#pragma once

#include <functional>
#include <optional>

namespace capture {

// How the capture thread is scheduled. The kernel keeps about 64 events per
// reader of a mouse, 2.6 ms at 8000 Hz, so the thread must wake within that
// however busy the desktop is.
enum class SchedulingKind {
    Fifo,        // SCHED_FIFO set by the process itself
    RealtimeKit, // SCHED_RR granted by RealtimeKit over D-Bus
    Nice,        // a lower nice value than the process had
    Unchanged,   // the default time sharing: no better one was permitted
};

struct Scheduling {
    SchedulingKind kind = SchedulingKind::Unchanged;
    // The real-time priority for Fifo and RealtimeKit, the nice value else.
    int value = 0;
    bool operator==(const Scheduling&) const = default;
};

// The calls that change the calling thread's scheduling; each answers whether
// the system allowed it.
struct SchedulingCalls {
    std::function<bool(int priority)> setFifo;
    // The priority RealtimeKit granted, or nothing when it is absent or refuses.
    std::function<std::optional<int>(int priority)> askRealtimeKit;
    std::function<int()> currentNice;
    std::function<bool(int nice)> setNice;
};

// The real-time priority asked for: above the desktop's ordinary threads,
// below the kernel's own interrupt threads (50) and the sound servers that
// ask RealtimeKit for more.
inline constexpr int CapturePriority = 20;

// Tries SCHED_FIFO, then RealtimeKit, then the lowest nice value the process
// may set, and says which one it got.
Scheduling RaiseScheduling(const SchedulingCalls& calls);

} // namespace capture
