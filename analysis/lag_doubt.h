#pragma once

#include "analysis/lag_meter.h"

namespace analysis {

// Why a lag that was measured still says nothing: a figure whose
// uncertainty is as large as the figure (or as one bin, below which every
// lag is that small) could as well be zero or twice as much, and a peak of
// the correlation between two mice whose speeds hardly move together is
// chance, not a delay.
enum class LagDoubt { None, WideUncertainty, WeakCorrelation };

// The weakest correlation at the peak that a lag is reported from.
inline constexpr double MinLagCorrelation = 0.5;

// None also for a lag that was not measured at all: that has reasons of its
// own (LagResult::measured, uncertaintyMs).
LagDoubt DoubtOf(const LagResult& result);

} // namespace analysis
