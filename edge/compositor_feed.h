#pragma once

#include "capture/report.h"
#include "capture/spsc_ring.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

struct wl_display;

namespace edge {

class WaylandRelativePointer;

// The compositor's relative motion handed to the window thread: the
// protocol's reading thread puts each report on a lock-free ring, and the
// window thread drains it once a display frame, as the device feed does
// with the capture thread's reports.
//
// The ring holds eight seconds of motion at 8000 reports a second; past it
// (a window thread stalled that long) the newest reports are lost, and the
// first report after them carries the loss as capture::flag::AfterLoss (one
// loss however many went), which the statistics count apart as they do the
// kernel's.
class CompositorFeed {
public:
    static constexpr std::size_t RingSize = std::size_t{1} << 16;

    // Reads the relative motion on `display` (Qt's connection, see
    // QtWaylandDisplay()); null with `why` said when the compositor offers
    // no relative pointer or the connection failed.
    static std::unique_ptr<CompositorFeed> Open(wl_display* display, std::string& why);
    ~CompositorFeed();

    CompositorFeed(const CompositorFeed&) = delete;
    CompositorFeed& operator=(const CompositorFeed&) = delete;

    // Window thread: hands every report waiting, oldest first, to `take` in
    // at most two spans; returns how many.
    template <class Take> std::size_t drain(Take&& take) { return ring_.drain(take); }
    // See capture::RelativeMotion::millisecondStamps().
    bool millisecondStamps() const;

private:
    CompositorFeed() = default;
    // Reading thread.
    void put(capture::Report report);

    capture::SpscRing<capture::Report, RingSize> ring_;
    // Reports lost to a full ring since the last one put; only the reading
    // thread touches it.
    unsigned lost_ = 0;
    std::unique_ptr<WaylandRelativePointer> pointer_;
};

} // namespace edge
