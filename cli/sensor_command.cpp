#include "analysis/sensor_flaws.h"
#include "cli/commands.h"
#include "cli/recording_input.h"
#include "cli/table_number.h"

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

QJsonValue OrNull(bool known, double value) {
    return known ? QJsonValue(value) : QJsonValue();
}

QJsonValue MetresOrNull(std::optional<double> cpi, double countsPerS) {
    return cpi ? QJsonValue(analysis::MetresPerSecond(countsPerS, *cpi)) : QJsonValue();
}

// Why a figure is missing, as a key a script can test; null when it is there.
QJsonValue Reason(const char* why) {
    return why ? QJsonValue(QString::fromLatin1(why)) : QJsonValue();
}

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

QJsonObject ClippingJson(const analysis::ClippingResult& r, std::optional<double> cpi) {
    return QJsonObject{
        {QStringLiteral("detected"), r.detected},
        {QStringLiteral("limit"), OrNull(r.limit != 0, r.limit)},
        {QStringLiteral("limit_source"),
         r.fromDescriptor ? QStringLiteral("descriptor") : QStringLiteral("inferred")},
        {QStringLiteral("speed"),
         r.detected ? QJsonValue(QJsonObject{
                          {QStringLiteral("counts_per_s"), r.countsPerS},
                          {QStringLiteral("m_per_s"), MetresOrNull(cpi, r.countsPerS)},
                      })
                    : QJsonValue()},
        {QStringLiteral("time_s"), OrNull(r.detected, double(r.startUs) / 1e6)},
        {QStringLiteral("clipped_reports"), double(r.clippedReports)},
    };
}

QJsonObject Json(const analysis::SensorFlaws& f, std::optional<double> cpi) {
    const analysis::TrackingSpeedResult& s = f.speed();
    const bool moved = s.maxCountsPerS > 0;
    QJsonArray spins;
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

// A speed in counts a second, and in m/s when the resolution is known.
QString Speed(double countsPerS, std::optional<double> cpi) {
    QString text =
        QCoreApplication::translate("cli", "%1 zliczeń/s").arg(UngroupedNumber(countsPerS, 0));
    if (cpi)
        text += QStringLiteral(" (%1 m/s)")
                    .arg(UngroupedNumber(analysis::MetresPerSecond(countsPerS, *cpi), 2));
    return text;
}

void Line(const QString& text) {
    std::puts(qPrintable(text));
}

void PrintTable(const QString& file, const analysis::SensorFlaws& f, std::optional<double> cpi) {
    Line(QCoreApplication::translate("cli", "Plik: %1, raportów: %2").arg(file).arg(f.reports()));

    const analysis::AngleSnappingResult snap = f.snapping();
    switch (snap.verdict) {
    case analysis::SnapVerdict::Snapping:
        Line(QCoreApplication::translate(
                 "cli",
                 "Przyciąganie do osi: jest, poniżej %1° (pociągnięć przy osi: %2, dokładnie "
                 "na osi: %3)")
                 .arg(UngroupedNumber(snap.belowDeg, 1))
                 .arg(snap.strokes)
                 .arg(snap.onAxis));
        break;
    case analysis::SnapVerdict::None:
        Line(
            QCoreApplication::translate(
                "cli", "Przyciąganie do osi: brak (pociągnięć przy osi: %1, kąty rozłożone gładko)")
                .arg(snap.strokes));
        break;
    case analysis::SnapVerdict::Unknown:
        Line(snap.strokes < analysis::AngleSnapping::MinStrokes
                 ? QCoreApplication::translate(
                       "cli",
                       "Przyciąganie do osi: nie wiadomo; za mało szybkich pociągnięć blisko "
                       "osi (jest %1, potrzeba %2)")
                       .arg(snap.strokes)
                       .arg(analysis::AngleSnapping::MinStrokes)
                 : QCoreApplication::translate(
                       "cli",
                       "Przyciąganie do osi: nie wiadomo; pociągnięcia prawie nie odchodzą od "
                       "osi, więc nie widać, czy oś je prostuje"));
        break;
    }

    const analysis::MotionJitterResult jitter = f.jitter();
    if (jitter.verdict == analysis::JitterVerdict::Unknown)
        Line(QCoreApplication::translate(
            "cli", "Drgania w ruchu: nie wiadomo; brak wolnych pociągnięć po przekątnej"));
    else
        Line(QCoreApplication::translate(
                 "cli", "Drgania w ruchu: %1; odchylenie od wygładzonej drogi %2 zliczenia (same "
                        "pełne zliczenia dają %3), zawrócenia osi pobocznej: %4 na 100 zliczeń "
                        "(pociągnięć: %5)")
                 .arg(jitter.verdict == analysis::JitterVerdict::Jitter
                          ? QCoreApplication::translate("cli", "są")
                          : QCoreApplication::translate("cli", "brak"))
                 .arg(UngroupedNumber(jitter.deviationCounts, 2),
                      UngroupedNumber(jitter.quantisationCounts, 2),
                      UngroupedNumber(jitter.reversalsPer100, 1))
                 .arg(jitter.strokes));

    const analysis::ClippingResult clip = f.clipping();
    const QString source = clip.fromDescriptor
                               ? QCoreApplication::translate("cli", "z deskryptora raportu HID")
                               : QCoreApplication::translate("cli", "wywnioskowana z nagrania");
    if (clip.detected)
        Line(QCoreApplication::translate(
                 "cli", "Obcinanie: jest, raporty stoją na granicy %1 (%2) od %3 s, przy %4")
                 .arg(clip.limit)
                 .arg(source, UngroupedNumber(double(clip.startUs) / 1e6, 3),
                      Speed(clip.countsPerS, cpi)));
    else if (clip.limit != 0)
        Line(QCoreApplication::translate(
                 "cli", "Obcinanie: brak; granica pola %1 (%2) nie została osiągnięta")
                 .arg(clip.limit)
                 .arg(source));
    else
        Line(QCoreApplication::translate(
            "cli", "Obcinanie: brak; granica pola nieznana (brak deskryptora w nagraniu), a "
                   "największa wartość nie jest granicą pola 8–16 bitów powtórzoną w kolejnych "
                   "raportach"));

    const analysis::TrackingSpeedResult& speed = f.speed();
    if (speed.maxCountsPerS <= 0) {
        Line(QCoreApplication::translate("cli", "Prędkość: nie wiadomo; za mało ruchu"));
        return;
    }
    Line(QCoreApplication::translate("cli", "Największa prędkość: %1")
             .arg(Speed(speed.maxCountsPerS, cpi)));
    if (speed.spinOutCount == 0) {
        Line(QCoreApplication::translate(
            "cli", "Utrata śledzenia: brak; czujnik śledzi czysto do osiągniętej prędkości"));
        return;
    }
    Line(QCoreApplication::translate("cli", "Utrata śledzenia: %1 razy").arg(speed.spinOutCount));
    for (const analysis::SpinOut& o : speed.spinOuts)
        Line(QCoreApplication::translate("cli", "  %1 s: %2 przy %3")
                 .arg(UngroupedNumber(double(o.timeUs) / 1e6, 3),
                      o.flip ? QCoreApplication::translate("cli", "odwrócony kierunek")
                             : QCoreApplication::translate("cli", "zliczenia zanikły"),
                      Speed(o.countsPerS, cpi)));
}

int Sensor(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("sensor"));
    std::optional<double> cpi;
    if (parser.isSet(QStringLiteral("cpi"))) {
        bool ok = false;
        const double value = parser.value(QStringLiteral("cpi")).toDouble(&ok);
        if (!ok || !(value > 0 && value <= 1e6)) {
            Fail(QCoreApplication::translate(
                "cli", "--cpi przy --sensor wymaga rozdzielczości myszki w CPI, np. --cpi 1600"));
            return Usage;
        }
        cpi = value;
    }
    std::unique_ptr<analysis::SensorFlaws> flaws = std::make_unique<analysis::SensorFlaws>();
    const bool read = ReadRecording(
        path, [&](const capture::Report& report) { flaws->add(report); },
        [&](const capture::DeviceInfo& device) {
            flaws = std::make_unique<analysis::SensorFlaws>(device.motion);
        });
    if (!read)
        return Failure;
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(QJsonDocument(Json(*flaws, cpi)).toJson(QJsonDocument::Indented).constData(),
                   stdout);
    else
        PrintTable(path, *flaws, cpi);
    return Success;
}

} // namespace

Command SensorCommand() {
    return {QStringLiteral("sensor"),
            QCoreApplication::translate("cli", "PLIK"),
            QCoreApplication::translate(
                "cli", "Wady czujnika w nagraniu evemu: przyciąganie do osi, drgania w ruchu, "
                       "obcinanie, największa prędkość i utrata śledzenia; z --cpi N prędkości "
                       "także w m/s."),
            {QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON."))},
            Sensor,
            {QStringLiteral("cpi")}};
}

} // namespace cli
