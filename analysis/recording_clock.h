#pragma once

#include "capture/device_info.h"

#include <cstdint>

namespace analysis {

// Which clock a recording's stamps are on, for setting two recordings side
// by side: the one its header names (this program's recorder writes it),
// else told from the first stamp: evemu-record counts from the recording's
// first event (stamps from 0 s), the realtime clock is past 10^9 s (2001),
// and anything between is the time since boot of CLOCK_MONOTONIC.
enum class RecordingClock : std::uint8_t { Monotonic, Realtime, FromFirstEvent };

RecordingClock ClockOf(capture::StampClock declared, std::int64_t firstUs);

// Whether two recordings' stamps can be compared: one clock, and not two
// that each start at their own first event.
bool SameClock(RecordingClock a, RecordingClock b);

} // namespace analysis
