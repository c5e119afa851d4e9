#include "analysis/lag_meter.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

std::int64_t BinOf(std::int64_t us) {
    // Floor division: stamps are never negative in practice, but a bin is.
    return us >= 0 ? us / LagMeter::BinUs : -((-us + LagMeter::BinUs - 1) / LagMeter::BinUs);
}

constexpr std::int64_t BlockBins = LagMeter::BlockUs / LagMeter::BinUs;

} // namespace

void LagMeter::Sums::add(const Sums& o) {
    for (std::size_t k = 0; k < cross.size(); ++k)
        cross[k] += o.cross[k];
    aa += o.aa;
    bb += o.bb;
    ax += o.ax;
    ay += o.ay;
    bx += o.bx;
    by += o.by;
    bins += o.bins;
}

LagMeter::LagMeter() = default;

void LagMeter::add(Mouse mouse, const capture::Report& r) {
    if (finished_ || !r.moved())
        return;
    Side& side = sides_[int(mouse)];
    Side& other = sides_[1 - int(mouse)];
    const std::int64_t from =
        side.any ? std::clamp(side.lastUs, r.timeUs - SpreadUs, r.timeUs) : r.timeUs - BinUs;
    if (!side.any) {
        side.any = true;
        side.firstUs = r.timeUs;
    }
    side.lastUs = std::max(side.lastUs, r.timeUs);
    side.path += std::hypot(double(r.dx), double(r.dy));
    other.pathAtOtherLast = other.path;
    if (!started_) {
        started_ = true;
        next_ = BinOf(r.timeUs - SpreadUs) - MaxLagBins;
    }
    maxUs_ = std::max(maxUs_, r.timeUs);
    spread(mouse, r, from);

    // Bins a report of either mouse can still reach are not correlated yet.
    std::int64_t ready = sides_[0].any && sides_[1].any
                             ? std::min(sides_[0].lastUs, sides_[1].lastUs)
                             : maxUs_ - AheadUs;
    ready = std::max(ready, maxUs_ - AheadUs) - SpreadUs - SlackUs;
    processUpTo(BinOf(ready) - MaxLagBins);
}

void LagMeter::spread(Mouse mouse, const capture::Report& r, std::int64_t fromUs) {
    const std::int64_t span = r.timeUs - fromUs;
    const std::int64_t first = BinOf(fromUs);
    const std::int64_t last = BinOf(r.timeUs - (span > 0 ? 1 : 0));
    for (std::int64_t bin = first; bin <= last; ++bin) {
        const double share =
            span > 0 ? double(std::min(r.timeUs, (bin + 1) * BinUs) - std::max(fromUs, bin * BinUs)) /
                           double(span)
                     : 1.0;
        if (bin < next_ + MaxLagBins) {
            ++late_;
            continue;
        }
        const std::size_t i = std::size_t(bin & (Ring - 1));
        if (mouse == Mouse::A) {
            ax_[i] += r.dx * share;
            ay_[i] += r.dy * share;
        } else {
            bx_[i] += r.dx * share;
            by_[i] += r.dy * share;
            bx_[i + Ring] += r.dx * share;
            by_[i + Ring] += r.dy * share;
        }
    }
}

void LagMeter::processUpTo(std::int64_t bin) {
    while (next_ < bin)
        processBin();
}

void LagMeter::processBin() {
    const std::size_t i = std::size_t(next_ & (Ring - 1));
    const double ax = ax_[i];
    const double ay = ay_[i];
    const bool both = sides_[0].any && sides_[1].any;
    const std::int64_t from = BinOf(std::max(sides_[0].firstUs, sides_[1].firstUs));
    if (both && next_ >= from) {
        const std::size_t start = std::size_t((next_ - MaxLagBins) & (Ring - 1));
        if (ax != 0 || ay != 0) {
            const double* bx = bx_.data() + start;
            const double* by = by_.data() + start;
            double* cross = block_.cross.data();
            for (int k = 0; k < Lags; ++k)
                cross[k] += ax * bx[k] + ay * by[k];
        }
        const double bx0 = bx_[i];
        const double by0 = by_[i];
        block_.aa += ax * ax + ay * ay;
        block_.bb += bx0 * bx0 + by0 * by0;
        block_.ax += ax;
        block_.ay += ay;
        block_.bx += bx0;
        block_.by += by0;
        if (++block_.bins == BlockBins)
            closeBlock();
    }
    ax_[i] = ay_[i] = 0;
    const std::size_t done = std::size_t((next_ - MaxLagBins) & (Ring - 1));
    bx_[done] = by_[done] = bx_[done + Ring] = by_[done + Ring] = 0;
    ++next_;
}

std::optional<double> LagMeter::PeakLagBins(const Sums& s, int* at) {
    if (s.aa <= 0 || s.bb <= 0)
        return std::nullopt;
    const auto best = std::max_element(s.cross.begin(), s.cross.end());
    const int k = int(best - s.cross.begin());
    if (at)
        *at = k;
    if (k == 0 || k == Lags - 1 || *best <= 0)
        return std::nullopt; // the peak is beyond the lags searched
    const double l = s.cross[std::size_t(k - 1)];
    const double c = *best;
    const double r = s.cross[std::size_t(k + 1)];
    const double curve = l - 2 * c + r;
    const double shift = curve < 0 ? 0.5 * (l - r) / curve : 0;
    return double(k - MaxLagBins) + shift;
}

void LagMeter::closeBlock() {
    int at = 0;
    const std::optional<double> lag = PeakLagBins(block_, &at);
    if (lag && block_.cross[std::size_t(at)] / std::sqrt(block_.aa * block_.bb) >=
                   MinBlockCorrelation) {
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
    if (block_.bins * 2 >= BlockBins)
        closeBlock();
    else
        total_.add(block_);
    block_ = Sums{};
}

LagResult LagMeter::result() const {
    LagResult r;
    r.any[0] = sides_[0].any;
    r.any[1] = sides_[1].any;
    if (!r.any[0] || !r.any[1])
        return r;
    const Side& a = sides_[0];
    const Side& b = sides_[1];
    r.overlap = std::max(a.firstUs, b.firstUs) < std::min(a.lastUs, b.lastUs);
    if (!r.overlap)
        return r;
    // The path each mouse made while both were recording: the one that went
    // on longer is taken at the other's last report.
    const double pathA = a.lastUs > b.lastUs ? a.pathAtOtherLast : a.path;
    const double pathB = b.lastUs > a.lastUs ? b.pathAtOtherLast : b.path;
    if (pathA > 0 && pathB > 0)
        r.countsRatio = pathB / pathA;
    const Sums& s = total_;
    int at = 0;
    const std::optional<double> lag = PeakLagBins(s, &at);
    if (!lag || s.bins == 0)
        return r;
    r.measured = true;
    r.lagMs = *lag * double(BinUs) / 1000;
    const double n = double(s.bins);
    const double mean = (s.ax * s.bx + s.ay * s.by) / n;
    const double va = s.aa - (s.ax * s.ax + s.ay * s.ay) / n;
    const double vb = s.bb - (s.bx * s.bx + s.by * s.by) / n;
    r.correlation = va > 0 && vb > 0 ? (s.cross[std::size_t(at)] - mean) / std::sqrt(va * vb) : 0;
    r.blocks = blocks_;
    if (blocks_ >= MinBlocks)
        r.uncertaintyMs = std::sqrt(lagM2_ / double(blocks_ - 1) / double(blocks_)) *
                          double(BinUs) / 1000;
    return r;
}

} // namespace analysis
