/*
 * Each method is one system call or a constant. The setters ignore failure, so a priority the
 * process may not take leaves the old one in place.
 */
#include "edge/linux_calibration.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

namespace timing {

int LinuxCalibrationPlatform::processPriority() {
    return getpriority(PRIO_PROCESS, 0);
}

ThreadPriority LinuxCalibrationPlatform::threadPriority() {
    ThreadPriority p;
    sched_param param{};
    // If the call fails, p keeps ThreadPriority's defaults.
    if (pthread_getschedparam(pthread_self(), &p.policy, &param) == 0)
        p.priority = param.sched_priority;
    return p;
}

void LinuxCalibrationPlatform::setProcessPriority(int priority) {
    setpriority(PRIO_PROCESS, 0, priority);
}

void LinuxCalibrationPlatform::setThreadPriority(ThreadPriority priority) {
    sched_param param{};
    param.sched_priority = priority.priority;
    pthread_setschedparam(pthread_self(), priority.policy, &param);
}

int LinuxCalibrationPlatform::mostUrgentProcessPriority() {
    // The lowest nice value, which the kernel schedules first.
    return -20;
}

ThreadPriority LinuxCalibrationPlatform::mostUrgentThreadPriority() {
    // SCHED_FIFO at its highest static priority, which runs ahead of every normally scheduled
    // thread.
    return {SCHED_FIFO, sched_get_priority_max(SCHED_FIFO)};
}

std::int64_t LinuxCalibrationPlatform::referenceFrequency() {
    // Matches the unit of referenceCounter: 1e9 counts per second.
    return 1000000000;
}

std::int64_t LinuxCalibrationPlatform::referenceCounter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    // 3 s and 250 ns give 3000000250.
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

TimeStamp LinuxCalibrationPlatform::timeStamp() {
    return ReadTimeStamp();
}

} // namespace timing
