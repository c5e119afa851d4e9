#include "analysis/stroke_splitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace analysis {

StrokeSplitter::Step StrokeSplitter::add(const capture::Report& r) {
    if (!r.moved())
        return Step::Ignored;
    // How far this report goes along the stroke and across it: a turn back is
    // a step against the stroke larger than its step sideways.
    Stroke& s = current_;
    const double along = double(r.dx) * double(s.x) + double(r.dy) * double(s.y);
    const double across = double(r.dx) * double(s.y) - double(r.dy) * double(s.x);
    const bool turns = along < 0 && -along >= std::abs(across);
    const bool starts = s.reports == 0 || (r.flags & capture::flag::AfterLoss) ||
                        r.timeUs - s.endUs > BreakUs || turns;
    if (starts) {
        ended_ = s;
        s = Stroke{0, 0, 0, r.timeUs, r.timeUs};
    }
    s.x += r.dx;
    s.y += r.dy;
    ++s.reports;
    s.endUs = r.timeUs;
    return starts ? Step::Starts : Step::Continues;
}

double AxisDeviationDeg(std::int64_t x, std::int64_t y) {
    const double a =
        std::atan2(double(std::llabs(y)), double(std::llabs(x))) * 180 / std::numbers::pi;
    return std::min(a, 90 - a);
}

double Length(std::int64_t x, std::int64_t y) {
    return Norm(double(x), double(y));
}

} // namespace analysis
