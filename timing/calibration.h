#pragma once

#include "timing/time_stamp.h"

#include <cstdint>

namespace timing {

// Ticks of the time-stamp counter per second, set once before the first
// event is handled and only read afterwards.
extern std::int64_t CpuHz;

struct ThreadPriority {
    int policy = 0;
    int priority = 0;
    bool operator==(const ThreadPriority&) const = default;
};

// What the calibration needs of the system. The real one lives in
// linux_calibration.h; tests hand in counters and priorities of their own.
class CalibrationPlatform {
public:
    virtual ~CalibrationPlatform() = default;

    virtual int processPriority() = 0;
    virtual ThreadPriority threadPriority() = 0;
    virtual void setProcessPriority(int priority) = 0;
    virtual void setThreadPriority(ThreadPriority priority) = 0;
    virtual int mostUrgentProcessPriority() = 0;
    virtual ThreadPriority mostUrgentThreadPriority() = 0;

    // A steady reference counter and its fixed rate in counts per second.
    virtual std::int64_t referenceFrequency() = 0;
    virtual std::int64_t referenceCounter() = 0;

    virtual TimeStamp timeStamp() = 0;
};

// Times one sixteenth of a second of the reference counter with the
// time-stamp counter, at the most urgent scheduling the system grants, and
// returns the counter's rate in whole MHz (truncated). The results of the
// priority calls are ignored; the saved priorities are put back, the
// thread's first, then the process's.
std::int64_t MeasureCpuMHz(CalibrationPlatform& platform);

} // namespace timing
