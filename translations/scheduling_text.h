#pragma once

#include "capture/scheduling.h"

#include <QString>

namespace translations {

// What the thread that reads the mice got from the system, in the user's
// language, as a clause without a full stop ("czas rzeczywisty (SCHED_FIFO,
// priorytet 20)"): the analysis tab and --record word it alike.
QString SchedulingText(const capture::Scheduling& got);

} // namespace translations
