#include "edge/thread_scheduling.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace capture {

namespace {

constexpr const char* RtkitService = "org.freedesktop.RealtimeKit1";
constexpr const char* RtkitPath = "/org/freedesktop/RealtimeKit1";

pid_t ThreadId() {
    return pid_t(::syscall(SYS_gettid));
}

bool SetFifo(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// RealtimeKit grants real time only to a process that has limited its own
// real-time CPU time (RLIMIT_RTTIME) to at most what it allows, so a runaway
// thread is stopped by the kernel rather than freezing the desktop.
std::optional<int> AskRealtimeKit(int priority) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return std::nullopt;
    std::optional<int> granted;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::int32_t maxPriority = 0;
    std::int64_t maxRtTimeUs = 0;
    if (sd_bus_get_property_trivial(bus, RtkitService, RtkitPath, RtkitService,
                                    "MaxRealtimePriority", &error, 'i', &maxPriority) >= 0 &&
        sd_bus_get_property_trivial(bus, RtkitService, RtkitPath, RtkitService, "RTTimeUSecMax",
                                    &error, 'x', &maxRtTimeUs) >= 0 &&
        maxPriority > 0 && maxRtTimeUs > 0) {
        rlimit limit{};
        getrlimit(RLIMIT_RTTIME, &limit);
        if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rlim_t(maxRtTimeUs))
            limit.rlim_max = rlim_t(maxRtTimeUs);
        limit.rlim_cur = limit.rlim_max;
        const int wanted = std::min(priority, int(maxPriority));
        if (setrlimit(RLIMIT_RTTIME, &limit) == 0 &&
            sd_bus_call_method(bus, RtkitService, RtkitPath, RtkitService, "MakeThreadRealtime",
                               &error, nullptr, "tu", std::uint64_t(ThreadId()),
                               std::uint32_t(wanted)) >= 0)
            granted = wanted;
    }
    sd_bus_error_free(&error);
    sd_bus_unref(bus);
    return granted;
}

int CurrentNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(ThreadId()));
    return errno == 0 ? nice : 0;
}

// On Linux PRIO_PROCESS with a thread id sets that thread alone.
bool SetNice(int nice) {
    return setpriority(PRIO_PROCESS, id_t(ThreadId()), nice) == 0;
}

} // namespace

SchedulingCalls ThisThreadScheduling() {
    return {SetFifo, AskRealtimeKit, CurrentNice, SetNice};
}

} // namespace capture
