#pragma once

#include "capture/report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace analysis {

// Does the desktop accelerate the pointer? The device's counts and the
// pointer's pixels over the same stretches of time are compared at three
// hand speeds. Without acceleration every count moves the pointer by the
// same number of pixels, however fast the hand: the ratio is flat. With it,
// fast movement gets more pixels per count than slow movement.
//
// The speeds are those of the hand in mm/s, from the counts and the mouse's
// resolution (measured, else advertised, else 1000 CPI, the resolution
// libinput assumes for a mouse the hardware database does not know):
//   slow    5 ..  30 mm/s   aiming at a small target; libinput's adaptive
//                           profile changes little here
//   medium 30 .. 120 mm/s   crossing a screen at a calm pace
//   fast   from 120 mm/s    a flick; every acceleration profile is well up
// Below 5 mm/s a stretch holds too few counts to weigh pixels against them.
enum class SpeedBand : std::uint8_t { Slow, Medium, Fast };
inline constexpr int SpeedBandCount = 3;

inline constexpr double SlowFromMmPerS = 5;
inline constexpr double MediumFromMmPerS = 30;
inline constexpr double FastFromMmPerS = 120;
inline constexpr double AssumedCpi = 1000;

// The stretches compared: 50 ms of device reports each (long enough for
// pixel rounding and a few ms of delivery delay to matter little, short
// enough for a hand to keep one speed), never spanning a gap of more than
// 100 ms between motion reports nor a loss (the report after one, with
// flag::AfterLoss, starts the next stretch).
inline constexpr std::int64_t SliceUs = 50'000;
inline constexpr std::int64_t SliceBreakUs = 100'000;

// A band is judged from at least this many stretches (0.15 s of movement).
inline constexpr std::size_t MinSlicesPerBand = 3;
// Ratios within 15 % of each other are one flat ratio. Desktop acceleration
// differs far more between a slow and a fast hand (X's classic scheme
// multiplies by its whole factor, typically 2; libinput's adaptive profile
// at its default speed by more than 1.5), while rounding to whole pixels and
// stretches cut a few ms apart from the window's events stay within a few %.
inline constexpr double FlatTolerance = 0.15;

struct BandRatio {
    std::size_t slices = 0;
    double counts = 0; // path length in counts over the band's stretches
    double pixels = 0; // path length in pixels over the same stretches
    double ratio = 0;  // median of the stretches' pixels per count

    bool judged() const { return slices >= MinSlicesPerBand; }
};

enum class AccelVerdict : std::uint8_t {
    NotEnoughData, // fewer than two bands have enough stretches
    Flat,          // one ratio at every speed
    Accelerated,   // the ratio grows with speed
    Irregular,     // the ratio changes, but does not grow with speed
};

struct AccelerationCheck {
    std::array<BandRatio, SpeedBandCount> bands{};
    AccelVerdict verdict = AccelVerdict::NotEnoughData;
    // The fastest judged band's ratio over the slowest one's; 0 without two.
    double growth = 0;
};

// `device`: the mouse's reports (counts); `window`: the pointer's events on
// the measuring area (pixels since the previous event); both in time order
// on one clock. A stretch during which no window event arrived is left out:
// the pointer was elsewhere, not standing still.
AccelerationCheck CheckAcceleration(std::span<const capture::Report> device,
                                    std::span<const capture::Report> window, double cpi);

} // namespace analysis
