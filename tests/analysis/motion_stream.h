#pragma once

#include "capture/report.h"

#include <cstdint>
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
    return lattice;
}

} // namespace motion_stream
