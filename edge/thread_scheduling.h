#pragma once

#include "capture/scheduling.h"

namespace capture {

// The calls for the calling thread on this system: sched_setscheduler,
// RealtimeKit over the system bus, setpriority.
SchedulingCalls ThisThreadScheduling();

} // namespace capture
