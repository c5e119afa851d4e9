/*
 * Wraps the compositor's relative-pointer stream: its callback pushes each report onto the feed's
 * ring, and reports a full ring refuses are counted so that the next accepted one carries the
 * loss.
 */
#include "edge/compositor_feed.h"

#include "edge/wayland_relative_pointer.h"

#include <stdexcept>

namespace edge {

std::unique_ptr<CompositorFeed> CompositorFeed::Open(wl_display* display, std::string& why) {
    std::unique_ptr<CompositorFeed> feed(new CompositorFeed);
    try {
        feed->pointer_ = std::make_unique<WaylandRelativePointer>(
            display, [f = feed.get()](const capture::Report& r) { f->put(r); });
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
    return feed;
}

CompositorFeed::~CompositorFeed() {
    // The reading thread ends before the ring it writes to goes.
    pointer_.reset();
}

bool CompositorFeed::millisecondStamps() const {
    return pointer_->millisecondStamps();
}

void CompositorFeed::put(capture::Report report) {
    if (lost_ > 0) {
        report.flags |= capture::flag::AfterLoss;
        report.losses = 1;
    }
    // After three refused pushes lost_ is 3. The fourth report goes in flagged with losses = 1,
    // and its success resets lost_ to 0.
    lost_ = ring_.push(report) ? 0 : lost_ + 1;
}

} // namespace edge
