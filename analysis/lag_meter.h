#pragma once

#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace analysis {

// Two mice taped side by side and moved at once, both read on one clock:
// how much later one reports the same motion than the other. A sensor that
// smooths its motion (a moving average over its last reports) or holds it in
// a buffer shows as a steady lag behind one that does not.
//
// Each mouse's velocity is laid on a common grid of BinUs bins: a report's
// counts are spread evenly over the time since its mouse's previous report
// (at most SpreadUs), the time in which the sensor counted them. Both
// profiles are smoothed alike by a moving average of SmoothUs, twice: whole counts
// make each report's velocity wrong by up to a count, a noise at no
// frequency a hand makes, which would otherwise pull the peak towards the
// nearest report. They are then cross-correlated (X and Y together) at
// every lag within ±MaxLagUs, on every Stride-th bin of A (the smoothed
// profiles hold nothing faster than a few hundred hertz, so the sums of
// every millisecond are those of every bin, a quarter of the work), each
// lag normalised by the energy of the part
// of B it reads, so that for B a delayed copy of A the correlation is 1 at
// the delay and less at every other lag however a stretch of motion happens
// to start and end. The peak, refined between bins by a parabola through it
// and its neighbours, is the lag of B after A (negative when B leads). A
// linear smoothing in B (a moving average over its reports) shows as its
// delay, half the span averaged.
//
// The uncertainty is the standard error of the peaks of the recording's
// seconds taken one at a time (at least MinBlocks seconds whose peak
// correlation reaches MinBlockCorrelation). The counts ratio is B's counts
// over A's, each the sum of its counts' magnitudes on both axes, over the
// time both were recording: the resolution of B relative to A. Summed per
// axis, a stroke's whole counts add up to its length along that axis
// however it was cut into reports; a length along the path would grow with
// the staircase that rounding makes of a slow diagonal, more for the mouse
// with fewer counts.
//
// The lag is given to the microsecond, and only when A moved for at least
// MinMotionUs of the time correlated.
//
// Streaming: reports of both mice come in time order (each mouse's own, and
// the two interleaved within SlackUs of each other); a report stamped before
// its mouse's latest is left out and counted. The memory is a ring of bins a
// little longer than the lags searched, whatever the length. The time per
// report does not depend on the stamps: a stretch in which neither mouse
// moves (a pause, the gap between recordings that do not overlap) is passed
// in one step, whatever its length.
enum class Mouse : std::uint8_t { A, B };

struct LagResult {
    bool measured = false; // a peak was found
    double lagMs = 0;
    std::optional<double> uncertaintyMs;
    double correlation = 0; // Pearson's, at the peak
    std::optional<double> countsRatio;
    std::size_t blocks = 0; // seconds that gave a peak of their own
    bool overlap = false;   // the two recordings share some time
    bool any[2] = {false, false};
    // Reports of each mouse left out for a stamp before the mouse's latest.
    std::uint64_t wentBack[2] = {0, 0};
};

class LagMeter {
public:
    static constexpr std::int64_t BinUs = 250;
    static constexpr std::int64_t MaxLagUs = 50'000;
    static constexpr int MaxLagBins = int(MaxLagUs / BinUs);
    static constexpr std::int64_t SmoothUs = 8'000;
    static constexpr int SmoothBins = int(SmoothUs / BinUs);
    static constexpr std::int64_t Stride = 4;
    static constexpr std::int64_t SpreadUs = 4'000;
    static constexpr std::int64_t SlackUs = 10'000;
    static constexpr std::int64_t BlockUs = 1'000'000;
    static constexpr std::size_t MinBlocks = 3;
    static constexpr double MinBlockCorrelation = 0.3;
    // A's motion must fill at least this much of the time correlated: a
    // shorter burst (one report, reports on one stamp) is a profile with no
    // shape of its own, which every lag fits alike.
    static constexpr std::int64_t MinMotionUs = 2 * SmoothUs;

    LagMeter();
    void add(Mouse mouse, const capture::Report& report);
    // result() may be asked at any time, as a live view does: it covers the
    // seconds closed so far. finish() closes the last part.
    // Correlates what is left; add() must not be called after it.
    void finish();
    LagResult result() const;
    // The correlation of B against A at every lag searched, from -MaxLagUs
    // (B leads) to +MaxLagUs in steps of BinUs, over the seconds closed so
    // far: the picture of the peak result() finds. Zeros before any.
    std::array<double, 2 * MaxLagBins + 1> correlations() const;

private:
    static constexpr int Lags = 2 * MaxLagBins + 1;
    static constexpr std::int64_t Ring = 1024;
    // Ahead of the slower mouse by more than this, the faster one moves the
    // correlation on: the slower is still, or has ended.
    static constexpr std::int64_t AheadUs = 80'000;
    static_assert(Ring > 2 * MaxLagBins + SmoothBins + Stride +
                             (AheadUs + SpreadUs + SlackUs) / BinUs + 2);

    struct Side {
        bool any = false;
        std::int64_t firstUs = 0;
        std::int64_t lastUs = 0;
        double counts = 0;            // |X| + |Y| counts so far
        std::uint64_t wentBack = 0;   // reports left out, see add()
        double countsAtOtherLast = 0; // at the other mouse's latest report
    };
    // One stretch's sums: A against B at each lag, A's energy, and B's
    // energy at each lag (the prefix sums of B's energy at the stretch's
    // start, turned into the energies when it closes).
    struct Sums {
        std::array<double, Lags> cross{};
        std::array<double, Lags> bb{};
        double aa = 0;
        std::int64_t bins = 0;
        std::int64_t moving = 0; // of the bins, those in which A moved
        void add(const Sums& other);
    };

    void spread(Mouse mouse, const capture::Report& report, std::int64_t fromUs);
    void processUpTo(std::int64_t bin);
    // Passes still bins up to `bin` at once, as processBin() would one by one.
    void skipTo(std::int64_t bin);
    void processBin();
    void smoothB(std::int64_t bin);
    // B's energy prefix at each lag from bin `at` (a multiple of Stride).
    void prefixes(std::int64_t at, std::array<double, Lags>& out) const;
    void closeBlock();
    static std::array<double, Lags> Correlations(const Sums& sums);
    static std::optional<double> PeakLagBins(const Sums& sums, double* correlation = nullptr);

    Side sides_[2];
    // Raw bins of both mice, and B smoothed twice over (at i and i + Ring)
    // so that the lags of one bin of A read one unbroken run of it.
    std::array<double, Ring> ax_{};
    std::array<double, Ring> ay_{};
    std::array<double, Ring> bx_{};
    std::array<double, Ring> by_{};
    std::array<double, 2 * Ring> sbx_{};
    std::array<double, 2 * Ring> sby_{};
    // The sum of B's smoothed energy over the bins before each bin that are
    // a whole number of strides before it.
    std::array<double, Ring> bPrefix_{};
    // A moving sum over the last SmoothBins values given.
    struct Box {
        std::array<double, SmoothBins> held{};
        std::size_t at = 0;
        double sum = 0;
        double push(double value) {
            sum += value - held[at];
            held[at] = value;
            at = (at + 1) % held.size();
            return sum;
        }
    };
    // One axis smoothed twice over (a triangle: the box's sidelobes would
    // let whole-count noise through).
    struct Smooth {
        Box first;
        Box second;
        double push(double value) { return second.push(first.push(value)); }
    };
    Smooth ax_s_, ay_s_, bx_s_, by_s_;
    std::int64_t next_ = 0; // the next bin of A to correlate
    // The latest bin that counts of either mouse were laid in.
    std::int64_t lastCountBin_ = std::numeric_limits<std::int64_t>::min() / 2;
    bool started_ = false;
    std::int64_t maxUs_ = 0;
    Sums block_;
    Sums total_;
    std::size_t blocks_ = 0;
    double lagMean_ = 0; // Welford's running mean and sum of squares
    double lagM2_ = 0;
    bool finished_ = false;
};

} // namespace analysis
