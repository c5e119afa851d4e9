#include "measure/res_meter.h"

#include <algorithm>
#include <cstdlib>

namespace measure {

void ResMeter::press(int x, int y, const Surface& box) {
    // The counter is 8 bits wide and wraps: presses that stall the meter
    // count on until they come round to 1 again.
    clickCount_ = static_cast<std::int8_t>(clickCount_ + 1);
    if (clickCount_ != 1) {
        end_ = {x, y};
        return;
    }
    start_ = {x, y};
    snapshot_.resize(box.width(), box.height());
    snapshot_.copyRect(snapshot_.rect(), box, box.rect(), White);
    band_ = {};
    boxChanges_ = box.changeCount();
}

ResMove ResMeter::move(int x, int y, Surface& box, int itemIndex) {
    ResMove result;
    if (clickCount_ == 1) {
        result.dirty = restoreSnapshot(box);
        box.moveTo(start_.x, start_.y);
        result.labels = {std::to_string(start_.x), "0", "0"};
        band_ = box.lineTo(x, y);
        result.dirty = result.dirty.united(band_);
        boxChanges_ = box.changeCount();
    }
    if (clickCount_ == 2) {
        // The closing segment runs on from wherever the pen was left, which
        // after moves while measuring is the end of the last rubber band.
        result.dirty = box.lineTo(end_.x, end_.y);
        // 2 to the power ItemIndex truncated to an integer: 1, 2 or 4.
        const std::int64_t factor = itemIndex < 0 ? 0 : std::int64_t{1} << std::min(itemIndex, 30);
        // The readout is a 32-bit integer: a product beyond its range wraps
        // as 32-bit arithmetic does (only points far outside the box get
        // there).
        const auto dpi =
            static_cast<std::int32_t>(factor * std::llabs(std::int64_t{end_.x} - start_.x));
        result.labels.x1 = std::to_string(end_.x);
        result.labels.dpi = std::to_string(dpi);
        clickCount_ = 0;
    }
    return result;
}

ResLabels ResMeter::ResReset() {
    clickCount_ = 0;
    return {"0", "0", "0"};
}

// Puts the picture of the start press back. While only this meter has drawn
// on the box since the last move, the old rubber band is the only
// difference, so restoring the rectangle it covered gives the same picture
// as a full restore at a cost that does not grow with the box. After any
// other drawing (a repaint, the clear command, a new size) the whole box is
// restored, the snapshot stretched onto the box's new size if it changed.
Rect ResMeter::restoreSnapshot(Surface& box) {
    const bool onlyBand = box.changeCount() == boxChanges_ && box.width() == snapshot_.width() &&
                          box.height() == snapshot_.height();
    if (onlyBand)
        return box.copyRect(band_, snapshot_, band_, White);
    return box.copyRect(box.rect(), snapshot_, snapshot_.rect(), White);
}

} // namespace measure
