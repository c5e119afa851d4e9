#include "analysis/plot_reduction.h"

#include <algorithm>
#include <limits>

namespace analysis {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr MinMaxColumn::Extremes Nothing{Infinity, -Infinity};

// Written so that a NaN on either side changes nothing.
void Take(MinMaxColumn::Extremes& into, float low, float high) {
    if (low < into.min)
        into.min = low;
    if (high > into.max)
        into.max = high;
}

// The first index in [from, end) whose time is not before timeUs, searched
// outwards from `from` first: a column's cost grows with the log of its own
// points, not of the whole series.
std::size_t FirstAtOrAfter(std::span<const std::int64_t> times, std::size_t from, std::size_t end,
                           std::int64_t timeUs) {
    std::size_t step = 1;
    std::size_t low = from;
    while (low + step < end && times[low + step] < timeUs) {
        low += step;
        step *= 2;
    }
    const std::size_t high = std::min(low + step, end);
    return std::size_t(std::lower_bound(times.begin() + std::ptrdiff_t(low),
                                        times.begin() + std::ptrdiff_t(high), timeUs) -
                       times.begin());
}

} // namespace

void MinMaxColumn::append(float value) {
    const std::size_t i = values_.size();
    values_.push_back(value);
    if (i % SmallBlock == 0)
        small_.push_back(Nothing);
    if (i % LargeBlock == 0)
        large_.push_back(Nothing);
    Take(small_.back(), value, value);
    Take(large_.back(), value, value);
}

void MinMaxColumn::reserve(std::size_t n) {
    values_.reserve(n);
    small_.reserve(n / SmallBlock + 1);
    large_.reserve(n / LargeBlock + 1);
}

MinMaxColumn::Extremes MinMaxColumn::extremes(std::size_t begin, std::size_t end) const {
    Extremes e = Nothing;
    std::size_t i = begin;
    while (i < end && i % SmallBlock != 0) {
        Take(e, values_[i], values_[i]);
        ++i;
    }
    while (i + SmallBlock <= end && i % LargeBlock != 0) {
        Take(e, small_[i / SmallBlock].min, small_[i / SmallBlock].max);
        i += SmallBlock;
    }
    while (i + LargeBlock <= end) {
        Take(e, large_[i / LargeBlock].min, large_[i / LargeBlock].max);
        i += LargeBlock;
    }
    while (i + SmallBlock <= end) {
        Take(e, small_[i / SmallBlock].min, small_[i / SmallBlock].max);
        i += SmallBlock;
    }
    for (; i < end; ++i)
        Take(e, values_[i], values_[i]);
    return e;
}

std::size_t MinMaxColumn::bytesHeld() const {
    return values_.capacity() * sizeof(float) +
           (small_.capacity() + large_.capacity()) * sizeof(Extremes);
}

void MinMaxColumn::clear() {
    values_.clear();
    small_.clear();
    large_.clear();
}

Reduction ReduceToColumns(std::span<const std::int64_t> timesUs, const MinMaxColumn& values,
                          std::int64_t fromUs, std::int64_t toUs, int columns) {
    Reduction r;
    if (columns < 1 || fromUs >= toUs)
        return r;
    r.columns.resize(std::size_t(columns));
    const std::size_t n = std::min(timesUs.size(), values.size());
    const auto times = timesUs.first(n);
    const std::size_t begin =
        std::size_t(std::lower_bound(times.begin(), times.end(), fromUs) - times.begin());
    const std::size_t end = std::size_t(
        std::lower_bound(times.begin() + std::ptrdiff_t(begin), times.end(), toUs) - times.begin());
    if (begin > 0) {
        r.hasBefore = true;
        r.before = {times[begin - 1], values[begin - 1]};
    }
    if (end < n) {
        r.hasAfter = true;
        r.after = {times[end], values[end]};
    }
    // Column c ends at fromUs + span * (c + 1) / columns, computed without
    // overflow for any range of 64-bit times.
    const std::uint64_t span = std::uint64_t(toUs) - std::uint64_t(fromUs);
    const std::uint64_t whole = span / std::uint64_t(columns);
    const std::uint64_t rest = span % std::uint64_t(columns);
    std::size_t i = begin;
    for (std::uint64_t c = 0; c < std::uint64_t(columns) && i < end; ++c) {
        const std::uint64_t offset = whole * (c + 1) + rest * (c + 1) / std::uint64_t(columns);
        const auto boundary = std::int64_t(std::uint64_t(fromUs) + offset);
        const std::size_t next = FirstAtOrAfter(times, i, end, boundary);
        if (next == i)
            continue;
        PixelColumn& column = r.columns[c];
        const MinMaxColumn::Extremes e = values.extremes(i, next);
        column.min = e.min;
        column.max = e.max;
        column.first = values[i];
        column.last = values[next - 1];
        column.count = std::uint32_t(next - i);
        i = next;
    }
    return r;
}

} // namespace analysis
