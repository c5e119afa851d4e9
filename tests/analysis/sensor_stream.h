#pragma once

#include "capture/report.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

// Reports of a sensor following a known path: the counts are the rounded
// position's steps, as a sensor that counts faithfully reports them.
namespace sensor_stream {

using Reports = std::vector<capture::Report>;

// Position (in counts) at report i of a stroke.
using Path = std::function<void(int i, double& x, double& y)>;

// `reports` reports periodUs apart from startUs along `path` (position 0 at
// i = 0, before the first report); steps of no counts send no report.
inline void Follow(Reports& out, std::int64_t startUs, std::int64_t periodUs, int reports,
                   const Path& path) {
    double x0 = 0;
    double y0 = 0;
    path(0, x0, y0);
    std::int64_t px = std::llround(x0);
    std::int64_t py = std::llround(y0);
    for (int i = 1; i <= reports; ++i) {
        double x = 0;
        double y = 0;
        path(i, x, y);
        capture::Report r;
        r.timeUs = startUs + i * periodUs;
        r.dx = std::int32_t(std::llround(x) - px);
        r.dy = std::int32_t(std::llround(y) - py);
        px += r.dx;
        py += r.dy;
        if (r.moved())
            out.push_back(r);
    }
}

// A straight stroke of `length` counts at `deg` degrees from +X, at an even
// speed of `step` counts a report.
inline void Straight(Reports& out, std::int64_t startUs, std::int64_t periodUs, double length,
                     double deg, double step) {
    const double rad = deg * std::numbers::pi / 180;
    const int reports = int(std::ceil(length / step));
    Follow(out, startUs, periodUs, reports, [&](int i, double& x, double& y) {
        const double d = std::min(length, step * i);
        x = d * std::cos(rad);
        y = d * std::sin(rad);
    });
}

inline std::int64_t End(const Reports& r) {
    return r.empty() ? 0 : r.back().timeUs;
}

} // namespace sensor_stream
