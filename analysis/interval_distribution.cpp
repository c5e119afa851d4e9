#include "analysis/interval_distribution.h"

#include <algorithm>
#include <cmath>

namespace analysis {

IntervalDistribution::IntervalDistribution(bool keepValues, std::size_t reserve)
    : keepValues_(keepValues) {
    if (keepValues_)
        values_.reserve(reserve);
}

void IntervalDistribution::add(std::uint32_t valueUs) {
    if (histogram_.count() == 0)
        shift_ = valueUs;
    histogram_.add(valueUs);
    if (keepValues_)
        values_.push_back(valueUs);
    const std::int64_t d = std::int64_t(valueUs) - shift_;
    sum_ += d;
    sumSquares_ += double(d) * double(d);
    min_ = std::min(min_, valueUs);
    max_ = std::max(max_, valueUs);
}

Spread IntervalDistribution::spread() const {
    Spread s;
    s.count = count();
    if (s.count == 0)
        return s;
    const double n = double(s.count);
    const double meanShifted = double(sum_) / n;
    s.mean = shift_ + meanShifted;
    s.stddev = std::sqrt(std::max(0.0, sumSquares_ / n - meanShifted * meanShifted));
    s.min = min_;
    s.max = max_;
    s.median = histogram_.quantile(0.5);
    s.p1 = histogram_.quantile(0.01);
    s.p99 = histogram_.quantile(0.99);
    return s;
}

Spread IntervalDistribution::exactSpread() {
    Spread s = spread();
    if (!keepValues_ || values_.empty())
        return s;
    // Nearest rank, as IntervalHistogram::quantile counts it.
    const auto select = [this](double q) {
        const std::uint64_t rank = IntervalHistogram::Rank(q, values_.size());
        const auto nth = values_.begin() + std::ptrdiff_t(rank - 1);
        std::nth_element(values_.begin(), nth, values_.end());
        return double(*nth);
    };
    s.median = select(0.5);
    s.p1 = select(0.01);
    s.p99 = select(0.99);
    s.exact = true;
    return s;
}

void IntervalDistribution::clear() {
    histogram_.clear();
    values_.clear();
    shift_ = 0;
    sum_ = 0;
    sumSquares_ = 0;
    min_ = std::numeric_limits<std::uint32_t>::max();
    max_ = 0;
}

} // namespace analysis
