#pragma once

#include "capture/report.h"

#include <cmath>
#include <cstdint>

namespace analysis {

struct Stroke {
    std::int64_t x = 0; // net counts
    std::int64_t y = 0;
    std::int64_t reports = 0; // motion reports
    std::int64_t startUs = 0;
    std::int64_t endUs = 0;
};

// Cuts a stream of reports into strokes: runs of motion that a pause, a
// loss or a turn back along the stroke ends. A hand drawing back and forth
// without stopping makes one stroke each way; a sideways wobble (the minor
// axis going back a count) does not end one.
class StrokeSplitter {
public:
    // A pause longer than this between motion reports ends a stroke.
    static constexpr std::int64_t BreakUs = 50'000;

    // What `add` says of the report it was given.
    enum class Step : std::uint8_t {
        Ignored,   // no motion
        Continues, // part of the stroke under way
        Starts,    // the first report of a new stroke; ended() is the one
                   // before it, if there was one (reports > 0)
    };
    Step add(const capture::Report& report);

    // The stroke under way, including the report just added; empty before
    // the first motion.
    const Stroke& current() const { return current_; }
    const Stroke& ended() const { return ended_; }

private:
    Stroke current_;
    Stroke ended_;
};

// The stroke's angle off the nearer axis in degrees, 0 to 45, and its length.
double AxisDeviationDeg(std::int64_t x, std::int64_t y);
double Length(std::int64_t x, std::int64_t y);

// The length of a vector. std::hypot guards against overflow that counts
// never reach, at several times the cost, once a report in every analysis.
inline double Norm(double x, double y) {
    return std::sqrt(x * x + y * y);
}

} // namespace analysis
