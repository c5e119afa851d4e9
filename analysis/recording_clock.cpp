/*
 * Names the clock a recording's stamps use, guessing from the first stamp when the header says
 * Unknown.
 */
#include "analysis/recording_clock.h"

namespace analysis {

RecordingClock ClockOf(capture::StampClock declared, std::int64_t firstUs) {
    switch (declared) {
    case capture::StampClock::Monotonic:
        return RecordingClock::Monotonic;
    case capture::StampClock::Realtime:
        return RecordingClock::Realtime;
    case capture::StampClock::Unknown:
        break;
    }
    // Under 1 s counts from the first event; 10^15 µs (10^9 s) or more is realtime; between is
    // monotonic.
    if (firstUs < 1'000'000)
        return RecordingClock::FromFirstEvent;
    if (firstUs >= 1'000'000'000'000'000)
        return RecordingClock::Realtime;
    return RecordingClock::Monotonic;
}

bool SameClock(RecordingClock a, RecordingClock b) {
    return a == b && a != RecordingClock::FromFirstEvent;
}

} // namespace analysis
