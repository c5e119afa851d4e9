#pragma once

#include "analysis/angle_snapping.h"
#include "analysis/clipping.h"
#include "analysis/lag_meter.h"
#include "analysis/motion_jitter.h"
#include "analysis/tracking_speed.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace translations {

// The verdicts of a sensor's flaws in the user's language, each the words
// that follow the flaw's name ("Przyciąganie do osi: ..."): what the command
// line prints for a recording and the sensor tab shows under its test, so
// the two say the same. Numbers are written in `locale`; speeds in m/s as
// well once the resolution `cpi` is known.

QString SnappingVerdict(const analysis::AngleSnappingResult& result, const QLocale& locale);
QString JitterVerdict(const analysis::MotionJitterResult& result, const QLocale& locale);
QString ClippingVerdict(const analysis::ClippingResult& result, std::optional<double> cpi,
                        const QLocale& locale);
// The highest speed reached, or why there is none.
QString SpeedReached(const analysis::TrackingSpeedResult& result, std::optional<double> cpi,
                     const QLocale& locale);
// How often tracking was lost; the spin-outs are listed by SpinOutLine().
QString SpinOutVerdict(const analysis::TrackingSpeedResult& result, const QLocale& locale);
QString SpinOutLine(const analysis::SpinOut& spinOut, std::optional<double> cpi,
                    const QLocale& locale);
// B's lag after A with its uncertainty, or why it is unknown.
QString LagVerdict(const analysis::LagResult& result, const QLocale& locale);
QString CorrelationText(const analysis::LagResult& result, const QLocale& locale);
QString CountsRatioText(double ratio, const QLocale& locale);
// A speed in counts a second, and in m/s when the resolution is known.
QString SpeedText(double countsPerS, std::optional<double> cpi, const QLocale& locale);

} // namespace translations
