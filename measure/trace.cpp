#include "measure/trace.h"

#include <algorithm>

namespace measure {

TraceMove Trace::move(int x, int y, Surface& area, Surface& zoom) {
    TraceMove result;
    if (penDown_ != 0)
        result.area = area.setPixel(x, y, Black);
    result.zoom = Zooming(x, y, area, zoom);
    return result;
}

Rect Trace::Zooming(int x, int y, const Surface& area, Surface& zoom) {
    // A pointer further out than this sees nothing of the area, just as at
    // this distance, so clamping changes no sample and keeps the source
    // rectangle within int.
    const int cx = std::clamp(x, -SampleHalf - 1, area.width() + SampleHalf);
    const int cy = std::clamp(y, -SampleHalf - 1, area.height() + SampleHalf);
    const Rect source{cx - SampleHalf, cy - SampleHalf, cx + SampleHalf, cy + SampleHalf};
    sample_.copyRect(sample_.rect(), area, source, area.brush());
    return zoom.stretchDraw({1, 1, zoom.width() - 2, zoom.height() - 2}, sample_);
}

ClearedBoxes clearBoxes(Surface& accArea, Surface& mouseRes, Surface& accZoom) {
    ClearedBoxes result;
    result.accArea = accArea.fillAndFrame(accArea.rect());
    result.mouseRes = mouseRes.fillAndFrame(mouseRes.rect());
    result.accZoom = accZoom.fillAndFrame(accZoom.rect());
    return result;
}

} // namespace measure
