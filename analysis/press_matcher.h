#pragma once

#include "analysis/button_timing.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// How long after the device's report of a press the window may receive it
// and still be taken for the same press: the desktop's delivery takes well
// under a millisecond when idle, a display frame or two when it groups
// events, and a second deliberate click comes far later than that.
inline constexpr std::int64_t DefaultMatchToleranceUs = 25'000;
// A window stamp a little before the device's is the same press: both are
// whole microseconds read at different places.
inline constexpr std::int64_t MatchEarlyUs = 1'000;

enum class Seen : std::uint8_t { Yes, No, Pending };

// For each device press, in order, whether the window received it: a window
// press of the same button from MatchEarlyUs before to toleranceUs after it,
// each window press matched to one device press at most, in time order.
// A press younger than the tolerance at `nowUs` with no match yet is Pending.
// Both sources must share one clock (CLOCK_MONOTONIC microseconds).
std::vector<Seen> MatchPresses(std::span<const Press> device, std::span<const Press> window,
                               std::int64_t toleranceUs, std::int64_t nowUs);

// Device chatter that debouncing hid from the window: a chatter press the
// window never received although it received the press before it of the
// same button. That condition tells a bounce the desktop swallowed apart
// from clicks made outside the window's measuring area, which the window
// misses too. One flag per device press.
std::vector<bool> HiddenChatter(std::span<const Press> device, std::span<const Seen> seen);

} // namespace analysis
