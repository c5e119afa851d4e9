#pragma once

#include "capture/report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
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

// Strokes of 400 counts, 4 counts a report at 1000 Hz, 100 ms apart, at
// angles from -8° to 8° off an axis in steps of `stepDeg` (offset so none
// lies on a threshold), alternating between the axes and the directions. A
// snapping sensor reports the strokes under `snapBelowDeg` exactly along
// their axis.
inline Reports AxisStrokes(double spreadDeg, double stepDeg, double snapBelowDeg) {
    Reports out;
    int n = 0;
    for (double a = -spreadDeg + stepDeg / 4; a <= spreadDeg; a += stepDeg, ++n) {
        const double off = std::abs(a) < snapBelowDeg ? 0 : a;
        const double axis = 90.0 * (n % 4);
        Straight(out, End(out) + 100'000, 1000, 400, axis + off, 4);
    }
    return out;
}

// A fast stroke along a diagonal at 1000 Hz: 100 ms speeding up evenly to
// `top` counts a ms, 300 ms at it, 100 ms slowing to a stop.
inline double Distance(double ms, double top) {
    if (ms <= 100)
        return top * ms * ms / 200;
    if (ms <= 400)
        return top * 50 + top * (ms - 100);
    const double left = std::max(0.0, 500 - ms);
    return top * 400 - top * left * left / 200;
}

inline Reports FastStroke(std::int64_t start, double top) {
    Reports out;
    Follow(out, start, 1000, 520, [top](int i, double& x, double& y) {
        x = Distance(i, top) * 0.8;
        y = Distance(i, top) * 0.6;
    });
    return out;
}

// The reports between `fromMs` and `fromMs + ms` after the start left out:
// the sensor lost the surface and counted nothing.
inline Reports Dropout(std::int64_t start, Reports r, int fromMs, int ms) {
    std::erase_if(r, [&](const capture::Report& x) {
        return x.timeUs > start + fromMs * 1000 && x.timeUs <= start + (fromMs + ms) * 1000;
    });
    return r;
}

// The report `atMs` after the start turned back.
inline Reports Flip(std::int64_t start, Reports r, int atMs) {
    for (capture::Report& x : r)
        if (x.timeUs == start + atMs * 1000) {
            x.dx = -x.dx;
            x.dy = -x.dy;
        }
    return r;
}

inline constexpr std::int64_t TwoMiceStart = 10'000'000;

// Hand motion in counts of mouse A at `us`: strokes back and forth a few
// times a second, up to about 30 counts a ms.
inline void Hand(double us, double& x, double& y) {
    const double s = us * 1e-6;
    const double tau = 2 * std::numbers::pi;
    x = 1800 * std::sin(tau * 1.3 * s) + 700 * std::sin(tau * 2.9 * s + 1) +
        300 * std::sin(tau * 4.1 * s + 2);
    y = 1200 * std::sin(tau * 0.7 * s + 0.5) + 500 * std::sin(tau * 3.3 * s + 2.5);
}

struct MouseB {
    double delayMs = 0;
    int average = 1;  // a moving average over this many of its reports
    double noise = 0; // counts of white noise on its position
    double ratio = 1; // its resolution over A's
    std::int64_t periodUs = 1000;
};

// Both mice polled every periodUs for `seconds`; B sees the hand delayMs
// later, smoothed and noisy as asked.
inline void TwoMice(const MouseB& b, double seconds, Reports& outA, Reports& outB) {
    const int n = int(seconds * 1e6 / double(b.periodUs));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, b.noise > 0 ? b.noise : 1);
    std::vector<double> hx(std::size_t(n) + 1);
    std::vector<double> hy(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        Hand(double(i * b.periodUs), hx[std::size_t(i)], hy[std::size_t(i)]);
    Follow(outA, TwoMiceStart, b.periodUs, n, [&](int i, double& x, double& y) {
        x = hx[std::size_t(i)];
        y = hy[std::size_t(i)];
    });
    // Noise drawn once a report, in order, so the path is the same however
    // often the generator asks for a position.
    std::vector<double> nx(std::size_t(n) + 1);
    std::vector<double> ny(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        nx[std::size_t(i)] = b.noise > 0 ? b.noise * noise(random) : 0;
        ny[std::size_t(i)] = b.noise > 0 ? b.noise * noise(random) : 0;
    }
    const std::int64_t delay = std::llround(b.delayMs * 1000);
    Follow(outB, TwoMiceStart + delay, b.periodUs, n, [&](int i, double& x, double& y) {
        x = y = 0;
        for (int k = 0; k < b.average; ++k) {
            const std::size_t at = std::size_t(std::max(0, i - k));
            x += hx[at];
            y += hy[at];
        }
        x = b.ratio * x / b.average + nx[std::size_t(i)];
        y = b.ratio * y / b.average + ny[std::size_t(i)];
    });
}

} // namespace sensor_stream
