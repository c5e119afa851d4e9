#pragma once

#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace analysis {

// Two mice taped side by side and moved at once, both read on one clock:
// how much later one reports the same motion than the other. A sensor that
// smooths its motion (a moving average over its last reports) or holds it in
// a buffer shows as a steady lag behind one that does not.
//
// Each mouse's velocity is laid on a common grid of BinUs bins: a report's
// counts are spread evenly over the time since its mouse's previous report
// (at most SpreadUs), the time in which the sensor counted them. The two
// velocity profiles (X and Y together) are cross-correlated at every lag
// within ±MaxLagUs; the peak, refined between bins by a parabola through it
// and its neighbours, is the lag of B after A (negative when B leads).
// The uncertainty is the standard error of the peaks of the recording's
// seconds taken one at a time (at least MinBlocks seconds whose peak
// correlation reaches MinBlockCorrelation). The counts ratio is B's path
// length in counts over A's, over the time both were recording: the
// resolution of B relative to A.
//
// Streaming: reports of both mice come in time order (each mouse's own, and
// the two interleaved within SlackUs of each other); the memory is a ring
// of bins a little longer than the lags searched, whatever the length.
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
};

class LagMeter {
public:
    static constexpr std::int64_t BinUs = 250;
    static constexpr std::int64_t MaxLagUs = 50'000;
    static constexpr int MaxLagBins = int(MaxLagUs / BinUs);
    static constexpr std::int64_t SpreadUs = 4'000;
    static constexpr std::int64_t SlackUs = 10'000;
    static constexpr std::int64_t BlockUs = 1'000'000;
    static constexpr std::size_t MinBlocks = 3;
    static constexpr double MinBlockCorrelation = 0.3;

    LagMeter();
    void add(Mouse mouse, const capture::Report& report);
    // Correlates what is left; add() must not be called after it.
    void finish();
    LagResult result() const;

private:
    static constexpr int Lags = 2 * MaxLagBins + 1;
    static constexpr std::int64_t Ring = 1024;
    // Ahead of the slower mouse by more than this, the faster one moves the
    // correlation on: the slower is still, or has ended.
    static constexpr std::int64_t AheadUs = 80'000;
    static_assert(Ring > 2 * MaxLagBins + (AheadUs + SpreadUs + SlackUs) / BinUs + 2);

    struct Side {
        bool any = false;
        std::int64_t firstUs = 0;
        std::int64_t lastUs = 0;
        double path = 0;          // counts' path length so far
        double pathAtOtherLast = 0; // at the other mouse's latest report
    };
    struct Sums {
        std::array<double, Lags> cross{};
        double aa = 0, bb = 0; // energies
        double ax = 0, ay = 0, bx = 0, by = 0;
        std::int64_t bins = 0;
        void add(const Sums& other);
    };

    void spread(Mouse mouse, const capture::Report& report, std::int64_t fromUs);
    void processUpTo(std::int64_t bin);
    void processBin();
    void closeBlock();
    static std::optional<double> PeakLagBins(const Sums& sums, int* at = nullptr);

    Side sides_[2];
    // Bins of B twice over (at i and i + Ring), so that the lags of one bin
    // of A read one unbroken run of B.
    std::array<double, 2 * Ring> bx_{};
    std::array<double, 2 * Ring> by_{};
    std::array<double, Ring> ax_{};
    std::array<double, Ring> ay_{};
    std::int64_t next_ = 0;      // the next bin of A to correlate
    bool started_ = false;
    std::int64_t maxUs_ = 0;
    std::int64_t late_ = 0;      // bins' shares dropped for coming too late
    Sums block_;
    Sums total_;
    std::size_t blocks_ = 0;
    double lagMean_ = 0;         // Welford's running mean and sum of squares
    double lagM2_ = 0;
    bool finished_ = false;
};

} // namespace analysis
