#pragma once

#include "analysis/stroke_splitter.h"
#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace analysis {

// Jitter in motion: on a slow diagonal a clean sensor's path is a staircase
// of single counts that never steps back; a jittery one wobbles around its
// line and its minor axis reverses. Measured on slow diagonal strokes (at
// least MinDiagonalDeg off both axes, at least MinStrokeCounts long, at most
// MaxStepCounts a report on average, so that single counts are visible):
//
// - the deviation: the root mean square distance, in counts, of each
//   reported position from the path's own smoothed line (the mean of the
//   positions Window reports either side, along the chord through those
//   reports), beside the same figure for the ideal staircase of each stroke
//   (its net counts in as many reports, each position rounded to whole
//   counts): what the quantisation of counts alone gives;
// - reversals of the minor axis per 100 counts of travel: sign changes
//   between its successive non-zero counts. The ideal staircase has none.
//
// Jitter when the minor axis reverses at least MaxCleanReversals times per
// 100 counts, or the deviation exceeds the staircase's by MaxExcessCounts.
enum class JitterVerdict : std::uint8_t { Unknown, None, Jitter };

struct MotionJitterResult {
    JitterVerdict verdict = JitterVerdict::Unknown;
    double deviationCounts = 0;
    double quantisationCounts = 0; // the ideal staircase's deviation
    double reversalsPer100 = 0;
    std::size_t strokes = 0;
    double travelCounts = 0;
};

class MotionJitter {
public:
    static constexpr double MinDiagonalDeg = 15;
    static constexpr std::int64_t MinStrokeCounts = 50;
    static constexpr double MaxStepCounts = 4;
    static constexpr int Window = 8;
    static constexpr double MaxCleanReversals = 1;
    static constexpr double MaxExcessCounts = 0.2;

    void add(const capture::Report& report);
    // Includes the stroke under way.
    MotionJitterResult result() const;
    // Whether a stroke is a slow diagonal, one the figures are taken on.
    static bool Judged(const Stroke& stroke);

    // The deviation of a path from its smoothed line, fed one position at a
    // time with bounded memory.
    class Deviation {
    public:
        void add(std::int64_t x, std::int64_t y);
        double sumSquares = 0;
        std::size_t points = 0;

    private:
        std::array<std::int64_t, 2 * Window + 1> x_{};
        std::array<std::int64_t, 2 * Window + 1> y_{};
        std::int64_t sumX_ = 0;
        std::int64_t sumY_ = 0;
        std::size_t n_ = 0;
        std::size_t at_ = 0; // where the next position goes: the oldest held
    };

private:
    struct Totals {
        double sumSquares = 0;
        std::size_t points = 0;
        double idealSquares = 0;
        std::size_t idealPoints = 0;
        std::size_t reversals = 0;
        double travel = 0;
        std::size_t strokes = 0;
    };
    // The figures of the stroke under way.
    struct Current {
        Deviation deviation;
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::array<int, 2> lastSign{};
        std::array<std::size_t, 2> reversals{};
    };
    void takeReport(const capture::Report& report);
    static void Close(const Stroke& stroke, const Current& current, Totals& totals);

    StrokeSplitter strokes_;
    Current current_;
    Totals totals_;
};

} // namespace analysis
