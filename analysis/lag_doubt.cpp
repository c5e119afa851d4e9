/*
 * Classifies a measured lag: a peak correlation below MinLagCorrelation comes first, then an
 * uncertainty, when known, at least as large as the lag's magnitude or as one bin in milliseconds.
 */
#include "analysis/lag_doubt.h"

#include <algorithm>
#include <cmath>

namespace analysis {

LagDoubt DoubtOf(const LagResult& r) {
    if (!r.measured)
        return LagDoubt::None;
    if (r.correlation < MinLagCorrelation)
        return LagDoubt::WeakCorrelation;
    const double binMs = double(LagMeter::BinUs) / 1000;
    if (r.uncertaintyMs && *r.uncertaintyMs >= std::max(std::abs(r.lagMs), binMs))
        return LagDoubt::WideUncertainty;
    return LagDoubt::None;
}

} // namespace analysis
