#pragma once

#include "measure/surface.h"

#include <cstdint>
#include <optional>
#include <string>

namespace measure {

// New texts for the three value labels of the result box; an empty one
// leaves its label as it is.
struct ResLabels {
    std::optional<std::string> x0;  // lblMouseDPIx0
    std::optional<std::string> x1;  // lblMouseDPIx1
    std::optional<std::string> dpi; // lblMouseDPI
};

struct ResMove {
    ResLabels labels;
    // What changed on the drawing box.
    Rect dirty;
};

// The resolution meter: a press starts a measurement, a second press sets
// its end point and the next move over the drawing box closes it, showing
// the horizontal distance between the two presses times the reciprocal of
// the chosen travel length as the measured DPI. Between the two presses a
// rubber band follows the pointer from the start point. It draws on the box
// with the box surface's own pen position, which it shares with any other
// drawing on that box. Every call must be given the same box.
class ResMeter {
public:
    // A press of any button at (x, y) on the box.
    void press(int x, int y, const Surface& box);
    // A move over the box; `itemIndex` is the travel length's ItemIndex
    // (0: 1 inch, 1: 0.5 inch, 2: 0.25 inch, -1: none chosen, giving 0).
    ResMove move(int x, int y, Surface& box, int itemIndex);
    // Ends any measurement under way: the counter goes to 0 and the three
    // labels to "0". Nothing else changes.
    ResLabels ResReset();

    // Presses since the last close or reset: 0 idle, 1 measuring, 2 end
    // point pressed, anything else stalled until it wraps round to 1.
    std::int8_t ResClickCount() const { return clickCount_; }
    Point ResStart() const { return start_; }
    Point ResEnd() const { return end_; }
    // The box as it was at the start press.
    const Surface& ResSnapshot() const { return snapshot_; }

private:
    Rect restoreSnapshot(Surface& box);

    std::int8_t clickCount_ = 0;
    Point start_;
    Point end_;
    Surface snapshot_;
    // The box differs from the snapshot only inside band_ while its change
    // count is still boxChanges_, that is, while nothing but this meter has
    // drawn on it since.
    Rect band_;
    std::uint64_t boxChanges_ = 0;
};

} // namespace measure
