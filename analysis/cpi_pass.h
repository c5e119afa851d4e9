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

    void add(const capture::Report& report);
};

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
class PassSplitter {
public:
    void add(const capture::Report& report);
    // Every pass so far, the last one possibly still growing.
    const std::vector<PassCounts>& passes() const { return passes_; }

private:
    std::vector<PassCounts> passes_;
    std::int64_t lastMotionUs_ = 0;
};

// Several passes of one axis: their mean, spread and deviation from the
// resolution the maker advertises.
struct CpiSummary {
    std::size_t passes = 0;
    double mean = 0;
    std::optional<double> stddev; // sample standard deviation, from two passes on
    double min = 0;
    double max = 0;
    std::optional<double> deviationPercent; // (mean - advertised) / advertised, with one given
};

// `advertised` of zero or less means none was given.
CpiSummary SummarizeCpi(std::span<const double> cpis, double advertised);

} // namespace analysis
