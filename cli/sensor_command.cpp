/*
 * Implements the sensor command, which parses --cpi and --device and streams a recording's reports
 * into an analysis::SensorFlaws. It then prints the angle-snapping, jitter, clipping, speed and
 * spin-out results, either as a translated text table or as indented JSON on standard output. The
 * JSON helpers write null for any figure that is not known, and add a "reason" key that a script
 * can test. A speed also gets a metres-per-second value only when a CPI was given. The SensorFlaws
 * object is rebuilt from the device's motion data when the reader reports the device.
 */
#include "analysis/cpi_travel.h"
#include "analysis/sensor_flaws.h"
#include "cli/commands.h"
#include "cli/recording_input.h"
#include "cli/table_number.h"
#include "translations/sensor_verdicts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace cli {

namespace {

// Null instead of the number, so a placeholder such as a zero limit is never read as a
// measurement.
QJsonValue OrNull(bool known, double value) {
    return known ? QJsonValue(value) : QJsonValue();
}

// Counts per second cannot become m/s without the mouse's resolution, so no CPI gives null.
QJsonValue MetresOrNull(std::optional<double> cpi, double countsPerS) {
    return cpi ? QJsonValue(analysis::MetresPerSecond(countsPerS, *cpi)) : QJsonValue();
}

// Why a figure is missing, as a key a script can test; null when it is there.
QJsonValue Reason(const char* why) {
    return why ? QJsonValue(QString::fromLatin1(why)) : QJsonValue();
}

// A reason only for an Unknown verdict: fewer than MinStrokes strokes near an axis means too
// little data; enough strokes means they did not spread off the axis enough to judge.
const char* SnapReason(const analysis::AngleSnappingResult& r) {
    if (r.verdict != analysis::SnapVerdict::Unknown)
        return nullptr;
    return r.strokes < analysis::AngleSnapping::MinStrokes ? "too_few_strokes_near_an_axis"
                                                           : "no_spread_off_the_axis";
}

QJsonObject SnapJson(const analysis::AngleSnappingResult& r) {
    const char* verdict = r.verdict == analysis::SnapVerdict::Snapping ? "snapping"
                          : r.verdict == analysis::SnapVerdict::None   ? "none"
                                                                       : "unknown";
    // below_deg is only meaningful for a snapping verdict and is null for "none" as well as
    // "unknown".
    return QJsonObject{
        {QStringLiteral("verdict"), QString::fromLatin1(verdict)},
        {QStringLiteral("below_deg"),
         OrNull(r.verdict == analysis::SnapVerdict::Snapping, r.belowDeg)},
        {QStringLiteral("strokes"), double(r.strokes)},
        {QStringLiteral("on_axis"), double(r.onAxis)},
        {QStringLiteral("reason"), Reason(SnapReason(r))},
    };
}

QJsonObject JitterJson(const analysis::MotionJitterResult& r) {
    // One flag decides all three measured figures and the reason together, so they are either all
    // numbers or all null.
    const bool known = r.verdict != analysis::JitterVerdict::Unknown;
    const char* verdict = r.verdict == analysis::JitterVerdict::Jitter ? "jitter"
                          : known                                      ? "none"
                                                                       : "unknown";
    return QJsonObject{
        {QStringLiteral("verdict"), QString::fromLatin1(verdict)},
        {QStringLiteral("deviation_counts"), OrNull(known, r.deviationCounts)},
        {QStringLiteral("quantisation_counts"), OrNull(known, r.quantisationCounts)},
        {QStringLiteral("reversals_per_100"), OrNull(known, r.reversalsPer100)},
        {QStringLiteral("strokes"), double(r.strokes)},
        {QStringLiteral("reason"), Reason(known ? nullptr : "no_slow_diagonal_strokes")},
    };
}

// A limit of 0 counts as unknown. The speed object exists only when clipping was detected, and its
// m_per_s needs both a known speed and a CPI. time_s converts microseconds, e.g. startUs 2500000
// becomes 2.5.
QJsonObject ClippingJson(const analysis::ClippingResult& r, std::optional<double> cpi) {
    return QJsonObject{
        {QStringLiteral("detected"), r.detected},
        {QStringLiteral("limit"), OrNull(r.limit != 0, r.limit)},
        {QStringLiteral("limit_source"),
         r.fromDescriptor ? QStringLiteral("descriptor") : QStringLiteral("inferred")},
        {QStringLiteral("speed"),
         r.detected
             ? QJsonValue(QJsonObject{
                   {QStringLiteral("counts_per_s"), OrNull(r.speedKnown, r.countsPerS)},
                   {QStringLiteral("m_per_s"),
                    r.speedKnown ? MetresOrNull(cpi, r.countsPerS) : QJsonValue()},
                   {QStringLiteral("reason"),
                    Reason(r.speedKnown ? nullptr : "no_interval_before_the_clipped_reports")},
               })
             : QJsonValue()},
        {QStringLiteral("time_s"), OrNull(r.detected, double(r.startUs) / 1e6)},
        {QStringLiteral("clipped_reports"), double(r.clippedReports)},
    };
}

QJsonObject Json(const analysis::SensorFlaws& f, std::optional<double> cpi) {
    const analysis::TrackingSpeedResult& s = f.speed();
    // Without any measured motion, the speed figures are null with the reason too_little_motion,
    // rather than a misleading 0.
    const bool moved = s.maxCountsPerS > 0;
    QJsonArray spins;
    // Each spin-out becomes one entry with its time in seconds, its speed in both units, and
    // whether it was a flip or a dropout.
    for (const analysis::SpinOut& o : s.spinOuts)
        spins.append(QJsonObject{
            {QStringLiteral("time_s"), double(o.timeUs) / 1e6},
            {QStringLiteral("speed_counts_per_s"), o.countsPerS},
            {QStringLiteral("speed_m_per_s"), MetresOrNull(cpi, o.countsPerS)},
            {QStringLiteral("kind"), o.flip ? QStringLiteral("flip") : QStringLiteral("dropout")},
        });
    return QJsonObject{
        {QStringLiteral("reports"), double(f.reports())},
        {QStringLiteral("cpi"), cpi ? QJsonValue(*cpi) : QJsonValue()},
        {QStringLiteral("angle_snapping"), SnapJson(f.snapping())},
        {QStringLiteral("jitter"), JitterJson(f.jitter())},
        {QStringLiteral("clipping"), ClippingJson(f.clipping(), cpi)},
        {QStringLiteral("speed"),
         QJsonObject{
             {QStringLiteral("max_counts_per_s"), OrNull(moved, s.maxCountsPerS)},
             {QStringLiteral("max_m_per_s"),
              moved ? MetresOrNull(cpi, s.maxCountsPerS) : QJsonValue()},
             {QStringLiteral("reason"), Reason(moved ? nullptr : "too_little_motion")},
         }},
        {QStringLiteral("spin_outs"), spins},
        {QStringLiteral("spin_out_count"), double(s.spinOutCount)},
    };
}

// puts appends the newline, so each call prints one line of the table.
void Line(const QString& text) {
    std::puts(qPrintable(text));
}

void PrintTable(const QString& file, const analysis::SensorFlaws& f, std::optional<double> cpi) {
    const QLocale locale = UngroupedLocale();
    Line(QCoreApplication::translate("cli", "Plik: %1, raportów: %2").arg(file).arg(f.reports()));
    Line(QCoreApplication::translate("cli", "Przyciąganie do osi: %1")
             .arg(translations::SnappingVerdict(f.snapping(), locale)));
    Line(QCoreApplication::translate("cli", "Drżenie czujnika w ruchu: %1")
             .arg(translations::JitterVerdict(f.jitter(), locale)));
    Line(QCoreApplication::translate("cli", "Obcinanie: %1")
             .arg(translations::ClippingVerdict(f.clipping(), cpi, locale)));
    const analysis::TrackingSpeedResult& speed = f.speed();
    Line(QCoreApplication::translate("cli", "Największa prędkość: %1")
             .arg(translations::SpeedReached(speed, cpi, locale)));
    // With no motion, the spin-out lines are skipped, matching the JSON, where the speed figures
    // are null.
    if (speed.maxCountsPerS <= 0)
        return;
    Line(QCoreApplication::translate("cli", "Utrata śledzenia: %1")
             .arg(translations::SpinOutVerdict(speed, locale)));
    for (const analysis::SpinOut& o : speed.spinOuts)
        Line(QStringLiteral("  ") + translations::SpinOutLine(o, cpi, locale));
}

// Returns the process exit code: Usage for a bad --cpi or --device, the reader's code when the
// recording fails, else Success.
int Sensor(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("sensor"));
    std::optional<double> cpi;
    if (parser.isSet(QStringLiteral("cpi"))) {
        bool ok = false;
        const double value = parser.value(QStringLiteral("cpi")).toDouble(&ok);
        if (!ok || !(value >= analysis::MinCpi && value <= analysis::MaxCpi)) {
            Fail(QCoreApplication::translate(
                     "cli", "--cpi przy --sensor wymaga rozdzielczości myszki od %1 do %2 CPI, "
                            "np. --cpi 1600")
                     .arg(analysis::MinCpi)
                     .arg(analysis::MaxCpi));
            return Usage;
        }
        cpi = value;
    }
    // An empty result means ChosenDevice has already printed the error.
    const std::optional<unsigned> chosen = ChosenDevice(parser);
    if (!chosen)
        return Usage;
    // Held by pointer so that the device callback can replace it; when no device is reported, this
    // default-built analyser is the one used.
    std::unique_ptr<analysis::SensorFlaws> flaws = std::make_unique<analysis::SensorFlaws>();
    // A nonzero code is returned unchanged, since ReadRecording has already printed the message
    // that goes with it.
    if (const int code = ReadRecording(
            path, *chosen, [&](const capture::Report& report) { flaws->add(report); },
            [&](const capture::DeviceInfo& device) {
                // The device arrives before the first report, so rebuilding here loses no reports
                // and lets the analysis use the device's motion data.
                flaws = std::make_unique<analysis::SensorFlaws>(device.motion);
            });
        code != Success)
        return code;
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(QJsonDocument(Json(*flaws, cpi)).toJson(QJsonDocument::Indented).constData(),
                   stdout);
    else
        PrintTable(path, *flaws, cpi);
    return Success;
}

} // namespace

// The command's name, sensor, is also the option whose value Sensor reads as the recording's path.
Command SensorCommand() {
    return {QStringLiteral("sensor"),
            QCoreApplication::translate("cli", "PLIK"),
            QCoreApplication::translate(
                "cli",
                "Wady czujnika w nagraniu evemu: przyciąganie do osi, drżenie czujnika w ruchu, "
                "obcinanie, największa prędkość i utrata śledzenia; z --cpi N prędkości "
                "także w m/s."),
            {QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON.")),
             DeviceOption()},
            Sensor,
            {QStringLiteral("cpi")}};
}

} // namespace cli
