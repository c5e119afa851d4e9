/*
 * Sums motion reports into bins of BinUs by time, in a ring of at most Capacity bins. A report
 * joins the newest bin only when its time falls in that bin; otherwise it opens a new bin, even
 * for an earlier time. Once the ring is full, next_ is both the oldest slot and the next one
 * overwritten, so bins() copies from next_ to the end, then from the start.
 */
#include "analysis/motion_trace.h"

#include "analysis/stroke_splitter.h"

#include <algorithm>
#include <cstdlib>

namespace analysis {

double MotionTrace::Bin::countsPerS() const {
    return Norm(double(x), double(y)) * 1e6 / double(BinUs);
}

void MotionTrace::add(const capture::Report& report) {
    if (!report.moved())
        return;
    // Floor division: a bin starts at a whole multiple of BinUs.
    const std::int64_t start = report.timeUs - ((report.timeUs % BinUs) + BinUs) % BinUs;
    Bin* last = ring_.empty()             ? nullptr
                : ring_.size() < Capacity ? &ring_.back()
                                          : &ring_[(next_ + Capacity - 1) % Capacity];
    if (!last || last->startUs != start) {
        const Bin bin{start, 0, 0, 0};
        if (ring_.size() < Capacity) {
            ring_.push_back(bin);
            last = &ring_.back();
        } else {
            ring_[next_] = bin;
            last = &ring_[next_];
            next_ = (next_ + 1) % Capacity;
        }
    }
    last->x += report.dx;
    last->y += report.dy;
    last->largest = std::max(
        {last->largest, std::int64_t(std::llabs(report.dx)), std::int64_t(std::llabs(report.dy))});
}

void MotionTrace::clear() {
    ring_.clear();
    next_ = 0;
}

std::vector<MotionTrace::Bin> MotionTrace::bins() const {
    std::vector<Bin> out;
    out.reserve(ring_.size());
    out.insert(out.end(), ring_.begin() + std::ptrdiff_t(next_), ring_.end());
    out.insert(out.end(), ring_.begin(), ring_.begin() + std::ptrdiff_t(next_));
    return out;
}

} // namespace analysis
