#include "analysis/lag_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

namespace {

std::int64_t BinOf(std::int64_t us) {
    // Floor division: stamps are never negative in practice, but a bin is.
    return us >= 0 ? us / LagMeter::BinUs : -((-us + LagMeter::BinUs - 1) / LagMeter::BinUs);
}

constexpr std::int64_t BlockBins = LagMeter::BlockUs / LagMeter::BinUs;

// cross[k] += ax bx[k] + ay by[k]: the most of the meter's work. With the
// count known, all but the last a multiple of four, and the arrays apart, the
// compiler takes two lags at a time with nothing left over and no check at
// run time; each lag's sum is the same as one at a time.
template <int Count>
void AddProducts(double* __restrict cross, const double* __restrict bx, const double* __restrict by,
                 double ax, double ay) {
    static_assert((Count - 1) % 4 == 0);
    for (int k = 0; k < Count - 1; ++k)
        cross[k] += ax * bx[k] + ay * by[k];
    cross[Count - 1] += ax * bx[Count - 1] + ay * by[Count - 1];
}

} // namespace

void LagMeter::Sums::add(const Sums& o) {
    for (std::size_t k = 0; k < cross.size(); ++k) {
        cross[k] += o.cross[k];
        bb[k] += o.bb[k];
    }
    aa += o.aa;
    bins += o.bins;
    moving += o.moving;
}

LagMeter::LagMeter() = default;

void LagMeter::add(Mouse mouse, const capture::Report& r) {
    if (finished_ || !r.moved())
        return;
    Side& side = sides_[int(mouse)];
    Side& other = sides_[1 - int(mouse)];
    // Counts stamped before the mouse's latest have no place in its profile:
    // the time they were counted in is already laid down.
    if (side.any && r.timeUs < side.lastUs) {
        ++side.wentBack;
        return;
    }
    const std::int64_t from =
        side.any ? std::clamp(side.lastUs, r.timeUs - SpreadUs, r.timeUs) : r.timeUs - BinUs;
    if (!side.any) {
        side.any = true;
        side.firstUs = r.timeUs;
    }
    side.lastUs = r.timeUs;
    side.counts += std::abs(double(r.dx)) + std::abs(double(r.dy));
    other.countsAtOtherLast = other.counts;
    if (!started_) {
        started_ = true;
        next_ = BinOf(r.timeUs - SpreadUs) - MaxLagBins - 1;
    }
    maxUs_ = std::max(maxUs_, r.timeUs);

    // Bins a report of either mouse can still reach are not correlated yet.
    // They are correlated before the report's counts are laid down, none of
    // which lie among them: after a pause the report's bins are far ahead of
    // the ring, and what it holds must be gone before they are laid on it.
    std::int64_t ready = sides_[0].any && sides_[1].any
                             ? std::min(sides_[0].lastUs, sides_[1].lastUs)
                             : maxUs_ - AheadUs;
    ready = std::max(ready, maxUs_ - AheadUs) - SpreadUs - SlackUs;
    processUpTo(BinOf(ready) - MaxLagBins);
    spread(mouse, r, from);
}

void LagMeter::spread(Mouse mouse, const capture::Report& r, std::int64_t fromUs) {
    const std::int64_t span = r.timeUs - fromUs;
    const std::int64_t first = BinOf(fromUs);
    const std::int64_t last = BinOf(r.timeUs - (span > 0 ? 1 : 0));
    for (std::int64_t bin = first; bin <= last; ++bin) {
        // Bins already smoothed (B) or correlated (A) are closed.
        if (bin < next_ + (mouse == Mouse::B ? MaxLagBins : 0))
            continue;
        const double share =
            span > 0
                ? double(std::min(r.timeUs, (bin + 1) * BinUs) - std::max(fromUs, bin * BinUs)) /
                      double(span)
                : 1.0;
        const std::size_t i = std::size_t(bin & (Ring - 1));
        lastCountBin_ = std::max(lastCountBin_, bin);
        if (mouse == Mouse::A) {
            ax_[i] += r.dx * share;
            ay_[i] += r.dy * share;
        } else {
            bx_[i] += r.dx * share;
            by_[i] += r.dy * share;
        }
    }
}

void LagMeter::processUpTo(std::int64_t bin) {
    while (next_ < bin) {
        // Once the last counts laid down have passed both smoothings of A,
        // every bin up to the next report is still: a pause of any length,
        // or the time between two recordings that do not overlap, is passed
        // in one step.
        if (next_ > lastCountBin_ + 2 * SmoothBins) {
            skipTo(bin);
            return;
        }
        processBin();
    }
}

void LagMeter::skipTo(std::int64_t bin) {
    // Still bins add no energy: each class of bins a stride apart keeps the
    // prefix it has, and the smoothed B is zero. The moving sums start from
    // zero, which is what they hold but for rounding.
    const std::int64_t newest = next_ - 1 + MaxLagBins + Stride;
    std::array<double, Stride> prefix{};
    for (std::int64_t b = newest - Stride + 1; b <= newest; ++b)
        prefix[std::size_t(b & (Stride - 1))] = bPrefix_[std::size_t(b & (Ring - 1))];
    for (std::size_t i = 0; i < Ring; ++i)
        bPrefix_[i] = prefix[i & (Stride - 1)];
    sbx_.fill(0);
    sby_.fill(0);
    ax_s_ = ay_s_ = bx_s_ = by_s_ = Smooth{};

    // The bins of A the skipped stretch would have correlated (every
    // Stride-th, from where both mice have begun) still fill and close the
    // seconds they fall in; only whole seconds of stillness, which add
    // nothing, are not gone through.
    if (sides_[0].any && sides_[1].any) {
        std::int64_t first = std::max(next_, BinOf(std::max(sides_[0].firstUs, sides_[1].firstUs)));
        first = (first + Stride - 1) & ~(Stride - 1);
        if (first < bin) {
            std::int64_t bins = ((bin - 1 - first) / Stride + 1) * Stride;
            if (block_.bins == 0)
                prefixes(first, block_.bb);
            const std::int64_t take = std::min(bins, BlockBins - block_.bins);
            block_.bins += take;
            bins -= take;
            if (block_.bins == BlockBins)
                closeBlock();
            total_.bins += bins - bins % BlockBins;
            if (bins % BlockBins > 0) {
                prefixes(first, block_.bb);
                block_.bins = bins % BlockBins;
            }
        }
    }
    next_ = bin;
}

void LagMeter::smoothB(std::int64_t bin) {
    const std::size_t i = std::size_t(bin & (Ring - 1));
    const double x = bx_s_.push(bx_[i]);
    const double y = by_s_.push(by_[i]);
    bx_[i] = by_[i] = 0;
    sbx_[i] = sbx_[i + Ring] = x;
    sby_[i] = sby_[i + Ring] = y;
    bPrefix_[std::size_t((bin + Stride) & (Ring - 1))] = bPrefix_[i] + x * x + y * y;
}

void LagMeter::prefixes(std::int64_t at, std::array<double, Lags>& out) const {
    for (int k = 0; k < Lags; ++k)
        out[std::size_t(k)] = bPrefix_[std::size_t((at + k - MaxLagBins) & (Ring - 1))];
}

void LagMeter::processBin() {
    const std::int64_t p = next_++;
    smoothB(p + MaxLagBins);
    const std::size_t i = std::size_t(p & (Ring - 1));
    const double ax = ax_s_.push(ax_[i]);
    const double ay = ay_s_.push(ay_[i]);
    ax_[i] = ay_[i] = 0;
    if (!sides_[0].any || !sides_[1].any ||
        p < BinOf(std::max(sides_[0].firstUs, sides_[1].firstUs)) || (p & (Stride - 1)) != 0)
        return;
    if (block_.bins == 0)
        prefixes(p, block_.bb);
    // A still mouse adds nothing; the moving sums of zeros can keep a trace
    // of rounding.
    if (std::abs(ax) + std::abs(ay) > 1e-9) {
        const std::size_t start = std::size_t((p - MaxLagBins) & (Ring - 1));
        AddProducts<Lags>(block_.cross.data(), sbx_.data() + start, sby_.data() + start, ax, ay);
        block_.aa += ax * ax + ay * ay;
        block_.moving += Stride;
    }
    block_.bins += Stride;
    if (block_.bins == BlockBins)
        closeBlock();
}

std::array<double, LagMeter::Lags> LagMeter::Correlations(const Sums& s) {
    std::array<double, Lags> ncc{};
    if (s.aa <= 0)
        return ncc;
    for (std::size_t k = 0; k < ncc.size(); ++k)
        ncc[k] = s.bb[k] > 0 ? s.cross[k] / std::sqrt(s.aa * s.bb[k]) : 0;
    return ncc;
}

std::array<double, LagMeter::Lags> LagMeter::correlations() const {
    return Correlations(total_);
}

std::optional<double> LagMeter::PeakLagBins(const Sums& s, double* correlation) {
    if (s.aa <= 0)
        return std::nullopt;
    const std::array<double, Lags> ncc = Correlations(s);
    const auto best = std::max_element(ncc.begin(), ncc.end());
    const int k = int(best - ncc.begin());
    if (correlation)
        *correlation = *best;
    if (k == 0 || k == Lags - 1 || *best <= 0)
        return std::nullopt; // the peak is beyond the lags searched
    const double l = ncc[std::size_t(k - 1)];
    const double c = *best;
    const double r = ncc[std::size_t(k + 1)];
    const double curve = l - 2 * c + r;
    const double shift = curve < 0 ? 0.5 * (l - r) / curve : 0;
    return double(k - MaxLagBins) + shift;
}

void LagMeter::closeBlock() {
    // The block's last correlated bin is behind next_ by less than a stride.
    std::array<double, Lags> end{};
    prefixes((next_ + Stride - 1) & ~(Stride - 1), end);
    for (std::size_t k = 0; k < end.size(); ++k)
        block_.bb[k] = end[k] - block_.bb[k];
    double correlation = 0;
    const std::optional<double> lag = PeakLagBins(block_, &correlation);
    if (lag && correlation >= MinBlockCorrelation && block_.bins * 2 >= BlockBins) {
        ++blocks_;
        const double delta = *lag - lagMean_;
        lagMean_ += delta / double(blocks_);
        lagM2_ += delta * (*lag - lagMean_);
    }
    total_.add(block_);
    block_ = Sums{};
}

void LagMeter::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (!sides_[0].any || !sides_[1].any)
        return;
    processUpTo(BinOf(std::min(sides_[0].lastUs, sides_[1].lastUs)) + 1);
    if (block_.bins > 0)
        closeBlock();
}

LagResult LagMeter::result() const {
    LagResult r;
    r.any[0] = sides_[0].any;
    r.any[1] = sides_[1].any;
    r.wentBack[0] = sides_[0].wentBack;
    r.wentBack[1] = sides_[1].wentBack;
    if (!r.any[0] || !r.any[1])
        return r;
    const Side& a = sides_[0];
    const Side& b = sides_[1];
    r.overlap = std::max(a.firstUs, b.firstUs) <= std::min(a.lastUs, b.lastUs);
    if (!r.overlap)
        return r;
    // The counts of each mouse while both were recording: the one that went
    // on longer is taken at the other's last report.
    const double countsA = a.lastUs > b.lastUs ? a.countsAtOtherLast : a.counts;
    const double countsB = b.lastUs > a.lastUs ? b.countsAtOtherLast : b.counts;
    if (countsA > 0 && countsB > 0)
        r.countsRatio = countsB / countsA;
    double correlation = 0;
    const std::optional<double> lag = PeakLagBins(total_, &correlation);
    if (!lag || total_.moving * BinUs < MinMotionUs)
        return r;
    r.measured = true;
    // To the microsecond, the stamps' own resolution (and never -0).
    r.lagMs = std::round(*lag * double(BinUs)) / 1000 + 0.0;
    r.correlation = correlation;
    r.blocks = blocks_;
    if (blocks_ >= MinBlocks)
        r.uncertaintyMs =
            std::sqrt(lagM2_ / double(blocks_ - 1) / double(blocks_)) * double(BinUs) / 1000;
    return r;
}

} // namespace analysis
