/*
 * Picks one translated clause for the scheduling the reading thread got and fills %1 with
 * `got.value`. That value is a real-time priority for Fifo and RealtimeKit and a nice value for
 * the other kinds.
 */
#include "translations/scheduling_text.h"

#include <QCoreApplication>

namespace translations {

QString SchedulingText(const capture::Scheduling& got) {
    switch (got.kind) {
    case capture::SchedulingKind::Fifo:
        return QCoreApplication::translate("scheduling",
                                           "czas rzeczywisty (SCHED_FIFO, priorytet %1)")
            .arg(got.value);
    case capture::SchedulingKind::RealtimeKit:
        return QCoreApplication::translate(
                   "scheduling", "czas rzeczywisty przyznany przez RealtimeKit (priorytet %1)")
            .arg(got.value);
    case capture::SchedulingKind::Nice:
        return QCoreApplication::translate(
                   "scheduling", "bez czasu rzeczywistego, podwyższony priorytet (nice %1)")
            .arg(got.value);
    // Unchanged leaves the switch and takes the closing text, the one that warns that reports may
    // be lost under load.
    case capture::SchedulingKind::Unchanged:
        break;
    }
    return QCoreApplication::translate(
               "scheduling",
               "zwykły priorytet (nice %1); przy obciążonym systemie mogą ginąć raporty")
        .arg(got.value);
}

} // namespace translations
