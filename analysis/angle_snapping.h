#pragma once

#include "analysis/stroke_splitter.h"
#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace analysis {

// Does the firmware straighten strokes drawn close to an axis? A hand never
// holds a stroke exactly on an axis: over a stroke of a hundred counts or
// more it drifts a few degrees, and the minor axis sums to a few counts. A
// snapping sensor turns every drift below its threshold into exactly zero:
// the strokes' angles then pile up at 0° with a gap beside it, up to the
// threshold, and spread smoothly above it.
//
// Judged from the strokes within NearAxisDeg of an axis and at least
// MinStrokeCounts long (shorter ones cannot tell 0.5° from 0°). With fewer
// than MinStrokes of them, or fewer than MinSpread off the axis (a ruler's
// strokes, or a snapping sensor whose every stroke was snapped: the two
// look the same), the verdict is Unknown. Snapping needs at least
// MinPile strokes at exactly 0° and a gap below the smallest angle off the
// axis wide enough that the spread above it would have put MinPile strokes
// in it; the pile then holds the strokes missing from the gap. The angle
// below which strokes are snapped is that smallest angle off the axis.
enum class SnapVerdict : std::uint8_t { Unknown, None, Snapping };

// The angles of the strokes judged, for a picture of the pile and the gap:
// bin i holds the strokes off the axis by more than i and at most i + 1
// steps of SnapHistogramStepDeg; those at exactly 0° are onAxis.
inline constexpr double SnapHistogramStepDeg = 0.25;
inline constexpr std::size_t SnapHistogramBins = 40; // up to AngleSnapping::NearAxisDeg

struct AngleSnappingResult {
    SnapVerdict verdict = SnapVerdict::Unknown;
    double belowDeg = 0;     // with Snapping only
    std::size_t strokes = 0; // judged: near an axis, long enough
    std::size_t onAxis = 0;  // of them at exactly 0°
    std::array<std::uint32_t, SnapHistogramBins> offAxis{};
};

class AngleSnapping {
public:
    static constexpr double NearAxisDeg = 10;
    static constexpr std::int64_t MinStrokeCounts = 100;
    static constexpr std::size_t MinStrokes = 10;
    static constexpr std::size_t MinSpread = 5;
    static constexpr std::size_t MinPile = 3;

    void add(const capture::Report& report);
    // Includes the stroke under way.
    AngleSnappingResult result() const;

private:
    struct Tally {
        std::size_t onAxis = 0;
        std::size_t offAxis = 0;
        double smallestDeg = 90; // the smallest angle off the axis
        double largestDeg = 0;
        std::array<std::uint32_t, SnapHistogramBins> bins{};
        void take(const Stroke& s);
    };
    Tally tally_;
    StrokeSplitter strokes_;
};

} // namespace analysis
