#pragma once

#include "capture/report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// Crafted report streams for the timing tests: times are whole microseconds,
// every report moves unless said otherwise.
namespace motion_stream {

inline capture::Report Motion(std::int64_t timeUs, std::int32_t dx = 1, std::int32_t dy = 0) {
    capture::Report r;
    r.timeUs = timeUs;
    r.dx = dx;
    r.dy = dy;
    return r;
}

inline capture::Report Still(std::int64_t timeUs) {
    capture::Report r;
    r.timeUs = timeUs;
    r.buttons = 1;
    r.changed = 1;
    return r;
}

// The stream with `count` reports from `first` on lost to `losses`
// SYN_DROPPED events: the report after them carries the loss, as the event
// decoder marks it.
inline std::vector<capture::Report> Lose(std::vector<capture::Report> reports, std::size_t first,
                                         std::size_t count, std::uint8_t losses = 1) {
    const auto from = reports.begin() + std::ptrdiff_t(first);
    const auto after = reports.erase(from, from + std::ptrdiff_t(count));
    after->flags |= capture::flag::AfterLoss;
    after->losses = losses;
    return reports;
}

// Where a lattice's timing error lies: on each interval, or on each report's
// time (its neighbours' intervals then move in opposite directions, by up to
// twice as much).
enum class Jitter { OnIntervals, OnTimes };

// A mouse polled every periodUs that answers after `slots` polls, each
// slot count drawn from [1, maxSlots], each interval (or report time) moved
// by up to ±jitter * periodUs. The intervals made are returned alongside.
struct Lattice {
    std::vector<std::int64_t> timesUs;
    std::vector<std::uint32_t> intervalsUs;
    std::uint64_t polls = 0;
    std::int64_t lastPollUs = 0; // the poll the last report answered, without error
};

inline Lattice MakeLattice(std::int64_t startUs, std::uint32_t periodUs, int intervals,
                           int maxSlots, double jitter, std::uint32_t seed,
                           Jitter where = Jitter::OnIntervals) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> polls(1, maxSlots);
    std::uniform_real_distribution<double> shift(-jitter, jitter);
    Lattice lattice;
    std::int64_t poll = startUs; // the time of the poll answered, without error
    std::int64_t t = startUs;
    lattice.timesUs.push_back(t);
    for (int i = 0; i < intervals; ++i) {
        const int k = polls(random);
        poll += std::int64_t(k) * periodUs;
        const double error = shift(random) * double(periodUs);
        const std::int64_t next = where == Jitter::OnTimes
                                      ? poll + std::llround(error)
                                      : t + std::llround(double(k) * periodUs + error);
        lattice.intervalsUs.push_back(std::uint32_t(next - t));
        lattice.timesUs.push_back(t = next);
        lattice.polls += std::uint64_t(k);
    }
    lattice.lastPollUs = poll;
    return lattice;
}

// How many polls each interval spans.
using SlotDraw = std::function<int(std::mt19937&)>;

// A mouse that has a report ready at each poll with probability `share`.
inline SlotDraw SlotUse(double share) {
    return [share](std::mt19937& random) {
        return 1 + std::geometric_distribution<int>(share)(random);
    };
}

// Slot counts 1, 2, 3… drawn with the weights given.
inline SlotDraw SlotWeights(std::vector<double> weights) {
    return [weights = std::move(weights)](std::mt19937& random) {
        return 1 + std::discrete_distribution<int>(weights.begin(), weights.end())(random);
    };
}

// The host's side of a lattice: its poll period, how far each report's time
// is moved (uniformly within ±timeJitterUs, independently), how fast its frame
// clock runs against the clock of the times, and the odd report that is late
// by outlierLate periods.
struct Host {
    std::uint32_t periodUs = 1000;
    double timeJitterUs = 0;
    double driftPpm = 0;
    double outlierShare = 0;
    double outlierLate = 0.4;
};

inline Lattice MakePolled(std::int64_t startUs, const Host& host, int intervals,
                          const SlotDraw& draw, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> shift(-host.timeJitterUs, host.timeJitterUs);
    std::bernoulli_distribution outlier(host.outlierShare);
    const double period = host.periodUs * (1 + host.driftPpm * 1e-6);
    Lattice lattice;
    lattice.timesUs.push_back(startUs);
    std::int64_t polls = 0;
    for (int i = 0; i < intervals; ++i) {
        polls += draw(random);
        double t = double(startUs) + double(polls) * period + shift(random);
        if (outlier(random))
            t += host.outlierLate * host.periodUs;
        const std::int64_t time = std::llround(t);
        lattice.intervalsUs.push_back(std::uint32_t(time - lattice.timesUs.back()));
        lattice.timesUs.push_back(time);
    }
    lattice.polls = std::uint64_t(polls);
    lattice.lastPollUs = startUs + std::llround(double(polls) * period);
    return lattice;
}

// `later` continued after `earlier`: made to start at earlier.lastPollUs, its
// first time is the last report of `earlier`.
inline Lattice Joined(Lattice earlier, const Lattice& later) {
    for (std::size_t i = 1; i < later.timesUs.size(); ++i) {
        earlier.intervalsUs.push_back(std::uint32_t(later.timesUs[i] - earlier.timesUs.back()));
        earlier.timesUs.push_back(later.timesUs[i]);
    }
    earlier.polls += later.polls;
    earlier.lastPollUs = later.lastPollUs;
    return earlier;
}

// Times without a lattice: each interval drawn by `draw` in µs.
inline Lattice MakeUnpolled(std::int64_t startUs, int intervals,
                            const std::function<double(std::mt19937&)>& draw, std::uint32_t seed) {
    std::mt19937 random(seed);
    Lattice lattice;
    lattice.timesUs.push_back(startUs);
    for (int i = 0; i < intervals; ++i) {
        const auto interval = std::uint32_t(std::max(1.0, std::round(draw(random))));
        lattice.intervalsUs.push_back(interval);
        lattice.timesUs.push_back(lattice.timesUs.back() + interval);
    }
    return lattice;
}

} // namespace motion_stream
