/*
 * Builds the verdict text for each sensor flaw from the analysis results, one function per result
 * type. Each text is marked with QT_TRANSLATE_NOOP and looked up through Tr in the
 * "SensorVerdicts" context. Each number passes through Number, so decimals and separators follow
 * the caller's locale. SpeedText is shared by the clipping, speed and spin-out texts, and adds
 * metres per second only when a resolution is given.
 */
#include "translations/sensor_verdicts.h"

#include "analysis/lag_doubt.h"
#include "analysis/sensor_flaws.h"

#include <QCoreApplication>

namespace translations {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("SensorVerdicts", text);
}

// Fixed-point with `decimals` places and `locale`'s separators: 0.5 with 2 decimals gives "0,50"
// in a locale that uses a decimal comma.
QString Number(const QLocale& locale, double value, int decimals) {
    return locale.toString(value, 'f', decimals);
}

} // namespace

// Counts a second are rounded to whole numbers. With `cpi`, analysis::MetresPerSecond converts
// them, and the m/s figure gets two decimals.
QString SpeedText(double countsPerS, std::optional<double> cpi, const QLocale& locale) {
    QString text =
        Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "%1 zliczeń/s")).arg(Number(locale, countsPerS, 0));
    if (cpi)
        text += QStringLiteral(" (%1 m/s)")
                    .arg(Number(locale, analysis::MetresPerSecond(countsPerS, *cpi), 2));
    return text;
}

// Snapping and None come decided from the analysis. Unknown falls through and is split below by
// why it is unknown.
QString SnappingVerdict(const analysis::AngleSnappingResult& r, const QLocale& locale) {
    switch (r.verdict) {
    case analysis::SnapVerdict::Snapping:
        return Tr(QT_TRANSLATE_NOOP(
                      "SensorVerdicts",
                      "jest, poniżej %1° (pociągnięć przy osi: %2, dokładnie na osi: %3)"))
            .arg(Number(locale, r.belowDeg, 1))
            .arg(r.strokes)
            .arg(r.onAxis);
    case analysis::SnapVerdict::None:
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "brak (pociągnięć przy osi: %1, kąty rozłożone gładko)"))
            .arg(r.strokes);
    case analysis::SnapVerdict::Unknown:
        break;
    }
    // Too few strokes near the axis is tested first. With enough strokes and still Unknown, the
    // text about strokes hardly leaving the axis is chosen.
    if (r.strokes < analysis::AngleSnapping::MinStrokes)
        return Tr(QT_TRANSLATE_NOOP(
                      "SensorVerdicts",
                      "nie wiadomo; za mało szybkich pociągnięć blisko osi (jest %1, potrzeba %2)"))
            .arg(r.strokes)
            .arg(analysis::AngleSnapping::MinStrokes);
    return Tr(QT_TRANSLATE_NOOP(
        "SensorVerdicts",
        "nie wiadomo; pociągnięcia prawie nie odchodzą od osi, więc nie widać, czy oś je "
        "prostuje"));
}

// Only Unknown has its own text; the other verdicts share one template whose %1 is the yes or no
// word. The four-argument arg() fills %1 to %4 at once and the last arg() fills %5.
QString JitterVerdict(const analysis::MotionJitterResult& r, const QLocale& locale) {
    if (r.verdict == analysis::JitterVerdict::Unknown)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "nie wiadomo; brak wolnych pociągnięć po przekątnej"));
    return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                "%1; odchylenie od wygładzonej drogi %2 zliczenia (same pełne "
                                "zliczenia dają %3), "
                                "zawrócenia osi pobocznej: %4 na 100 zliczeń (pociągnięć: %5)"))
        .arg(r.verdict == analysis::JitterVerdict::Jitter
                 ? Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "są"))
                 : Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "brak")),
             Number(locale, r.deviationCounts, 2), Number(locale, r.quantisationCounts, 2),
             Number(locale, r.reversalsPer100, 1))
        .arg(r.strokes);
}

// The order of the tests gives four cases: clipping with a known speed, clipping without one, a
// known limit not reached, and an unknown limit. startUs is in microseconds and is shown in
// seconds with three decimals, so 1500000 becomes "1,500" in a decimal-comma locale.
QString ClippingVerdict(const analysis::ClippingResult& r, std::optional<double> cpi,
                        const QLocale& locale) {
    const QString source =
        r.fromDescriptor ? Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "z deskryptora raportu HID"))
                         : Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "wywnioskowana z ruchu"));
    if (r.detected && r.speedKnown)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "jest, raporty stoją na granicy %1 (%2) od %3 s, przy %4"))
            .arg(r.limit)
            .arg(source, Number(locale, double(r.startUs) / 1e6, 3),
                 SpeedText(r.countsPerS, cpi, locale));
    if (r.detected)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "jest, raporty stoją na granicy %1 (%2) od %3 s; prędkości "
                                    "nie widać, bo raporty na granicy nie mają odstępu od "
                                    "poprzednich"))
            .arg(r.limit)
            .arg(source, Number(locale, double(r.startUs) / 1e6, 3));
    // A limit of 0 leads past this test to the text for an unknown field limit.
    if (r.limit != 0)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "brak; granica pola %1 (%2) nie została osiągnięta"))
            .arg(r.limit)
            .arg(source);
    return Tr(QT_TRANSLATE_NOOP(
        "SensorVerdicts",
        "brak; granica pola nieznana (brak deskryptora raportu HID), a największa wartość "
        "nie jest granicą pola 8–16 bitów powtórzoną w kolejnych raportach"));
}

QString SpeedReached(const analysis::TrackingSpeedResult& r, std::optional<double> cpi,
                     const QLocale& locale) {
    // A maximum of zero or less gives the too-little-motion text instead of a speed.
    if (r.maxCountsPerS <= 0)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "nie wiadomo; za mało ruchu"));
    return SpeedText(r.maxCountsPerS, cpi, locale);
}

QString SpinOutVerdict(const analysis::TrackingSpeedResult& r, const QLocale& locale) {
    if (r.spinOutCount == 0)
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "brak; czujnik śledzi czysto do osiągniętej prędkości"));
    // "raz" once, "razy" for every other count.
    return r.spinOutCount == 1 ? Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "1 raz"))
                               : Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "%1 razy"))
                                     .arg(locale.toString(qulonglong(r.spinOutCount)));
}

// The time goes from microseconds to seconds with three decimals. `flip` picks the
// reversed-direction words, otherwise the vanished-counts words.
QString SpinOutLine(const analysis::SpinOut& o, std::optional<double> cpi, const QLocale& locale) {
    return Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "%1 s: %2 przy %3"))
        .arg(Number(locale, double(o.timeUs) / 1e6, 3),
             o.flip ? Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "odwrócony kierunek"))
                    : Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "zliczenia zanikły")),
             SpeedText(o.countsPerS, cpi, locale));
}

// An unmeasured result is answered first. For a measured one, DoubtOf decides whether the lag is
// printed or a reason for doubt is given instead.
QString LagVerdict(const analysis::LagResult& r, const QLocale& locale) {
    if (!r.measured)
        return Tr(
            QT_TRANSLATE_NOOP("SensorVerdicts", "nie wiadomo; za mało wspólnego ruchu obu myszek"));
    switch (analysis::DoubtOf(r)) {
    case analysis::LagDoubt::WeakCorrelation:
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "nie do ustalenia; prędkości obu myszek są słabo zgodne "
                                    "(korelacja %1, potrzeba co najmniej %2)"))
            .arg(Number(locale, r.correlation, 3), Number(locale, analysis::MinLagCorrelation, 1));
    case analysis::LagDoubt::WideUncertainty:
        return Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                    "nie do ustalenia; niepewność (± %1 ms) jest co najmniej tak "
                                    "duża jak samo opóźnienie"))
            .arg(Number(locale, *r.uncertaintyMs, 3));
    case analysis::LagDoubt::None:
        break;
    }
    // The lag gets three decimals. The ± part, with `blocks` as its count of seconds, is added
    // only when uncertaintyMs holds a value; otherwise the unknown-uncertainty note is added.
    QString lag = Tr(QT_TRANSLATE_NOOP("SensorVerdicts", "%1 ms")).arg(Number(locale, r.lagMs, 3));
    lag +=
        r.uncertaintyMs
            ? Tr(QT_TRANSLATE_NOOP("SensorVerdicts", " ± %1 ms (z %2 sekund ruchu)"))
                  .arg(Number(locale, *r.uncertaintyMs, 3))
                  .arg(r.blocks)
            : Tr(QT_TRANSLATE_NOOP("SensorVerdicts",
                                   " (niepewność nieznana: za mało sekund ruchu, by ją ocenić)"));
    return lag;
}

// Three decimals, the same as the lag's milliseconds.
QString CorrelationText(const analysis::LagResult& r, const QLocale& locale) {
    return Number(locale, r.correlation, 3);
}

QString CountsRatioText(double ratio, const QLocale& locale) {
    return Number(locale, ratio, 3);
}

} // namespace translations
