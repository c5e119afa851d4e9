#pragma once

#include "timing/calibration.h"

namespace timing {

// The calibration's view of Linux: the process priority is the nice value,
// the thread priority its scheduling policy and static priority, and the
// reference counter is CLOCK_MONOTONIC_RAW in nanoseconds (not slewed by NTP).
class LinuxCalibrationPlatform final : public CalibrationPlatform {
public:
    int processPriority() override;
    ThreadPriority threadPriority() override;
    void setProcessPriority(int priority) override;
    void setThreadPriority(ThreadPriority priority) override;
    int mostUrgentProcessPriority() override;
    ThreadPriority mostUrgentThreadPriority() override;
    std::int64_t referenceFrequency() override;
    std::int64_t referenceCounter() override;
    TimeStamp timeStamp() override;
};

} // namespace timing
