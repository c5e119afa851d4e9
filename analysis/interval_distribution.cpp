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
    // Nearest rank, as IntervalHistogram::quantile counts it. Once the median
    // is in place, the 1st percentile lies before it and the 99th after it,
    // so each later selection looks at half of the values.
    const auto at = [this](double q) {
        return values_.begin() + std::ptrdiff_t(IntervalHistogram::Rank(q, values_.size()) - 1);
    };
    const auto median = at(0.5);
    const auto p1 = at(0.01);
    const auto p99 = at(0.99);
    std::nth_element(values_.begin(), median, values_.end());
    std::nth_element(values_.begin(), p1, median);
    if (p99 > median)
        std::nth_element(median + 1, p99, values_.end());
    s.median = *median;
    s.p1 = *p1;
    s.p99 = *p99;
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
