#pragma once

#include "capture/report.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

enum class Axis : std::uint8_t { X, Y };

// The counts of one pass: the sums of the reports' REL_X and REL_Y between
// its start and its end. Sums, not sums of magnitudes, so a hand that
// overshoots the mark and comes back gives the counts of the net travel.
struct PassCounts {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t startUs = 0; // the first motion report's time
    std::int64_t endUs = 0;   // the last motion report's time
    std::size_t reports = 0;  // motion reports
    // Losses of the kernel's (SYN_DROPPED) in the pass: the lost reports'
    // counts are missing from x and y, so the pass reads low.
    std::uint32_t losses = 0;

    // Motion adds to the counts; a loss is counted whether the report moved
    // or not.
    void add(const capture::Report& report);
};

// A pass whose counts across its axis exceed this share of those along it
// went off the axis by more than 19 degrees (atan 0.35). Along such a path
// the mouse reads cos 19° = 94.5 % of its counts along a straight one: an
// error beyond the few per cent makers allow their sensors, and far beyond
// what a hand guided by a ruler makes (a few degrees, under 0.5 %). Such a
// pass measured the path rather than the sensor.
inline constexpr double MaxAcrossShare = 0.35;

// What one pass measured. The pass runs along the axis with more counts
// (X when both have as many); the counts along it over the travel are the
// resolution. The counts across it say how crooked the path was: a mouse
// turned by an angle a reads cos(a) of its counts along the ruler.
struct Pass {
    std::int64_t countsX = 0;
    std::int64_t countsY = 0;
    Axis axis = Axis::X;
    std::int64_t along = 0;  // magnitude of the counts along the axis
    std::int64_t across = 0; // magnitude of the counts across it
    double cpi = 0;          // counts along / travel in inches
    double acrossShare = 0;  // across / along; 0 when nothing moved
    std::uint32_t losses = 0;
    // Counts across above MaxAcrossShare of those along: no pass along an axis.
    bool diagonal = false;

    // Whether the pass counts towards a mean: a pass with a loss reads low
    // by what was lost, a diagonal one by its angle.
    bool averaged() const { return losses == 0 && !diagonal; }
};

// `axis` forces the axis, as when the person says which way the mouse went;
// counts across it larger than along it then show as a share above 1.
Pass MeasurePass(const PassCounts& counts, double travelInches,
                 std::optional<Axis> axis = std::nullopt);

// The resolution as the hardware database and a person write it.
long RoundedCpi(double cpi);

// A pause longer than this between two motion reports ends a pass in a
// recording: a person lifting the mouse back to the start of the ruler takes
// longer, a hand moving along it never stops that long.
inline constexpr std::int64_t PassPauseUs = 1'000'000;

// Cuts a stream of reports into passes at pauses of over PassPauseUs
// between motion reports. Reports without motion (buttons, wheel) neither
// start nor extend a pass; a report whose time went back continues the pass.
// A loss counts against the pass under way and, when the next motion report
// starts a new pass, against that one too: the lost reports may have been
// the end of the one or the start of the other.
class PassSplitter {
public:
    void add(const capture::Report& report);
    // Every pass so far, the last one possibly still growing.
    const std::vector<PassCounts>& passes() const { return passes_; }

private:
    std::vector<PassCounts> passes_;
    std::int64_t lastMotionUs_ = 0;
    // Losses since the last motion report.
    std::uint32_t pendingLosses_ = 0;
};

// Several passes of one axis: their mean, spread and deviation from the
// resolution the maker advertises.
struct CpiSummary {
    std::size_t passes = 0;  // the passes averaged
    std::size_t leftOut = 0; // passes of the axis not averaged (Pass::averaged)
    double mean = 0;
    // The sample standard deviation (divided by n - 1: a few passes sample
    // the sensor's spread), from two passes on.
    std::optional<double> stddev;
    double min = 0;
    double max = 0;
    std::optional<double> deviationPercent; // (mean - advertised) / advertised, with one given
};

// `advertised` of zero or less means none was given.
CpiSummary SummarizeCpi(std::span<const double> cpis, double advertised);
// The passes along `axis` that are averaged, the others counted as left out.
CpiSummary SummarizeCpi(std::span<const Pass> passes, Axis axis, double advertised);

} // namespace analysis
