#include "timing/calibration.h"

namespace timing {

std::int64_t CpuHz = 0;

std::int64_t MeasureCpuMHz(CalibrationPlatform& platform) {
    const int savedProcess = platform.processPriority();
    const ThreadPriority savedThread = platform.threadPriority();
    platform.setProcessPriority(platform.mostUrgentProcessPriority());
    platform.setThreadPriority(platform.mostUrgentThreadPriority());

    const std::int64_t frequency = platform.referenceFrequency();
    std::int64_t count = platform.referenceCounter();
    const std::int64_t target = count + frequency / 16;
    const TimeStamp t0 = platform.timeStamp();
    // A pure spin: sleeping or yielding here would let the scheduler stretch
    // the interval between the two counter reads.
    while (count < target)
        count = platform.referenceCounter();
    const TimeStamp t1 = platform.timeStamp();

    platform.setThreadPriority(savedThread);
    platform.setProcessPriority(savedProcess);

    // 62500 = 1000000 / 16: ticks in a sixteenth of a second per microsecond.
    return TickDifference(t1, t0) / 62500;
}

} // namespace timing
