#pragma once

#include "measure/surface.h"

#include <cstdint>

namespace measure {

struct TraceMove {
    Rect area; // what changed on the trace area
    Rect zoom; // what changed on the magnifier box
};

// The path trace: while the pen is down every position the trace area
// receives is plotted as one black pixel, never joined to the one before, so
// the spacing of the dots shows how far the pointer jumped between reports.
// The magnifier shows the 24 x 24 pixels around the pointer enlarged.
class Trace {
public:
    static constexpr int SampleSize = 25;
    // From the pointer to the left and top edges of the magnified source,
    // and to its exclusive right and bottom edges.
    static constexpr int SampleHalf = SampleSize / 2;

    // Any press on the trace area sets the pen down; any release lifts it.
    void press() { penDown_ = 1; }
    void release() { penDown_ = 0; }
    // A move over the trace area at (x, y): plots the position if the pen is
    // down, then updates the magnifier.
    TraceMove move(int x, int y, Surface& area, Surface& zoom);
    // Samples the source (x - 12, y - 12, x + 12, y + 12) of the trace area
    // into a 25 x 25 picture, samples outside the area showing the area's
    // own colour (its brush), and stretches that picture into
    // (1, 1, width - 2, height - 2) of the magnifier box. The cost does not
    // depend on the area's size and nothing is allocated.
    Rect Zooming(int x, int y, const Surface& area, Surface& zoom);

    std::uint8_t TracePenDown() const { return penDown_; }

private:
    std::uint8_t penDown_ = 0;
    Surface sample_{SampleSize, SampleSize};
};

struct ClearedBoxes {
    Rect accArea;
    Rect mouseRes;
    Rect accZoom;
};

// The clear command: each box filled with its brush colour and framed with
// the pen, the trace area first and the magnifier box after it, since the
// magnifier is drawn over the trace area. The trace flag and the resolution
// meter are left alone; the caller resets the meter's readout afterwards.
ClearedBoxes clearBoxes(Surface& accArea, Surface& mouseRes, Surface& accZoom);

} // namespace measure
