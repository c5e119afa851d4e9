#pragma once

#include "capture/relative_motion.h"
#include "capture/report.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

struct wl_display;

namespace edge {

// The pointer's motion as the compositor has it from the device, before
// acceleration and before it reaches any window: zwp_relative_pointer_v1.
//
// The compositor sends relative motion only to the client whose surface has
// the pointer, so this must ride on the window's own connection (Qt's, see
// QtWaylandDisplay()). Its objects live on an event queue of their own, read
// and dispatched by a thread of their own: Qt's queue never sees them, and
// neither the window's work nor Qt's reading delays them. libwayland lets
// several threads read one connection: a thread that has prepared to read
// holds the others' read back until it reads too, so every thread's events
// land on their queues.
class WaylandRelativePointer {
public:
    // Called on the reading thread, once for every relative_motion event.
    using Sink = std::function<void(const capture::Report&)>;

    // Binds the compositor's relative-pointer manager and seat on `display`
    // (not owned; it must outlive this object) and starts reading. Throws
    // std::runtime_error when the compositor offers either not.
    WaylandRelativePointer(wl_display* display, Sink sink);
    // Stops the thread and releases the objects.
    ~WaylandRelativePointer();

    WaylandRelativePointer(const WaylandRelativePointer&) = delete;
    WaylandRelativePointer& operator=(const WaylandRelativePointer&) = delete;

    std::size_t reports() const { return reports_.load(std::memory_order_acquire); }
    // See capture::RelativeMotion::millisecondStamps().
    bool millisecondStamps() const { return milliseconds_.load(std::memory_order_acquire); }

    struct Objects; // the protocol's objects and their callbacks

private:
    void read();
    void take(const capture::Report& report, bool milliseconds);

    wl_display* display_;
    Sink sink_;
    std::unique_ptr<Objects> objects_;
    int wake_ = -1; // an eventfd that ends the reading thread's wait
    std::atomic<std::size_t> reports_{0};
    std::atomic<bool> milliseconds_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace edge
