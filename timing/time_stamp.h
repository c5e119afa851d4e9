#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#elif !defined(__aarch64__)
#include <time.h>
#endif

namespace timing {

// A raw reading of the processor's cycle counter. Readers subtract two of
// them with TickDifference and divide CpuHz by the result.
using TimeStamp = std::uint64_t;

// One unserialised counter read, cheap enough for every input event: no
// fence on either side, no system call.
inline TimeStamp ReadTimeStamp() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#elif defined(__aarch64__)
    std::uint64_t v;
    asm volatile("mrs %0, cntvct_el0" : "=r"(v));
    return v;
#else
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
#endif
}

// The ticks from `earlier` to `later`, wrapping as 64-bit two's complement:
// a counter that disagrees between processors gives a negative difference.
constexpr std::int64_t TickDifference(TimeStamp later, TimeStamp earlier) {
    return static_cast<std::int64_t>(later - earlier);
}

// How long `ticks` of the counter last in microseconds, at `cpuHz` (above 0)
// ticks a second: where the counter's stamps meet the microseconds of the
// device clock and CLOCK_MONOTONIC.
constexpr double TicksToMicros(std::int64_t ticks, std::int64_t cpuHz) {
    return static_cast<double>(ticks) * 1e6 / static_cast<double>(cpuHz);
}

} // namespace timing
