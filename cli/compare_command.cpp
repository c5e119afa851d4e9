#include "analysis/lag_doubt.h"
#include "analysis/lag_meter.h"
#include "analysis/recording_clock.h"
#include "cli/commands.h"
#include "cli/file_name.h"
#include "cli/recording_input.h"
#include "cli/table_number.h"
#include "edge/recording_stream.h"
#include "translations/recording_failure.h"
#include "translations/sensor_verdicts.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>
#include <utility>

namespace cli {

namespace {

QJsonValue OrNull(bool known, double value) {
    return known ? QJsonValue(value) : QJsonValue();
}

// Why the lag is missing, as a key a script can test; null when it is there.
const char* LagReason(const analysis::LagResult& r) {
    if (!r.measured)
        return "too_little_motion_together";
    if (!r.uncertaintyMs)
        return "too_few_seconds_of_motion_for_an_uncertainty";
    switch (analysis::DoubtOf(r)) {
    case analysis::LagDoubt::WeakCorrelation:
        return "speeds_too_weakly_correlated";
    case analysis::LagDoubt::WideUncertainty:
        return "uncertainty_as_large_as_the_lag";
    case analysis::LagDoubt::None:
        break;
    }
    return nullptr;
}

QJsonObject Json(const analysis::LagResult& r) {
    const char* reason = LagReason(r);
    return QJsonObject{
        {QStringLiteral("lag_ms"),
         OrNull(r.measured && analysis::DoubtOf(r) == analysis::LagDoubt::None, r.lagMs)},
        {QStringLiteral("lag_uncertainty_ms"),
         r.uncertaintyMs ? QJsonValue(*r.uncertaintyMs) : QJsonValue()},
        {QStringLiteral("correlation"), OrNull(r.measured, r.correlation)},
        {QStringLiteral("counts_ratio"), r.countsRatio ? QJsonValue(*r.countsRatio) : QJsonValue()},
        {QStringLiteral("seconds_measured"), double(r.blocks)},
        {QStringLiteral("time_reversals"),
         QJsonObject{{QStringLiteral("a"), double(r.wentBack[0])},
                     {QStringLiteral("b"), double(r.wentBack[1])}}},
        {QStringLiteral("reason"), reason ? QJsonValue(QString::fromLatin1(reason)) : QJsonValue()},
    };
}

void PrintTable(const QString& a, const QString& b, const analysis::LagResult& r) {
    const QLocale locale = UngroupedLocale();
    std::puts(qPrintable(QCoreApplication::translate("cli", "A: %1, B: %2").arg(a, b)));
    std::puts(qPrintable(QCoreApplication::translate("cli", "Opóźnienie B względem A: %1")
                             .arg(translations::LagVerdict(r, locale))));
    if (r.measured)
        std::puts(qPrintable(QCoreApplication::translate("cli", "Korelacja prędkości: %1")
                                 .arg(translations::CorrelationText(r, locale))));
    if (r.countsRatio)
        std::puts(qPrintable(
            QCoreApplication::translate("cli", "Stosunek zliczeń B do A (względne CPI): %1")
                .arg(translations::CountsRatioText(*r.countsRatio, locale))));
    if (r.wentBack[0] + r.wentBack[1] > 0)
        std::puts(qPrintable(
            QCoreApplication::translate("cli", "Pominięte raporty z czasem cofniętym: A %1, B %2")
                .arg(r.wentBack[0])
                .arg(r.wentBack[1])));
}

// Why a recording could not be read, told; Success when it is fine.
int Readable(const capture::RecordingStream& stream, const QString& path) {
    const capture::RecordingError error = stream.error();
    return error.failed() ? TellRecordingFailure(error, path) : Success;
}

int Compare(const QCommandLineParser& parser) {
    const QString pathA = parser.value(QStringLiteral("compare"));
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty()) {
        Fail(QCoreApplication::translate("cli", "--compare wymaga dwóch plików: --compare A B"));
        return Usage;
    }
    const QString pathB = rest.constFirst();
    const std::optional<std::array<unsigned, 2>> chosen = ChosenDevices(parser);
    if (!chosen)
        return Usage;
    capture::RecordingStream a(FileName(pathA).constData(), (*chosen)[0]);
    if (const int code = Readable(a, pathA); code != Success)
        return code;
    capture::RecordingStream b(FileName(pathB).constData(), (*chosen)[1]);
    if (const int code = Readable(b, pathB); code != Success)
        return code;

    const capture::Report* nextA = a.peek();
    const capture::Report* nextB = b.peek();
    // Two mice of one libinput record file count their times from the same
    // first event.
    const bool oneFile = pathA == pathB && a.format() == capture::RecordingFormat::LibinputRecord;
    if (nextA && nextB && !oneFile &&
        !analysis::SameClock(analysis::ClockOf(a.device().clock, nextA->timeUs),
                             analysis::ClockOf(b.device().clock, nextB->timeUs)))
        return Fail(QCoreApplication::translate(
                        "cli", "%1 i %2 są na różnych zegarach; porównać można tylko nagrania "
                               "obu myszek zrobione jednocześnie na tym samym komputerze")
                        .arg(pathA, pathB));

    // Both read side by side in time order, as the two event nodes gave them.
    analysis::LagMeter meter;
    while (nextA || nextB) {
        if (nextA && (!nextB || nextA->timeUs <= nextB->timeUs)) {
            meter.add(analysis::Mouse::A, *nextA);
            a.pop();
            nextA = a.peek();
        } else {
            meter.add(analysis::Mouse::B, *nextB);
            b.pop();
            nextB = b.peek();
        }
    }
    if (const int code = Readable(a, pathA); code != Success)
        return code;
    if (const int code = Readable(b, pathB); code != Success)
        return code;
    for (const auto& [stream, path] : {std::pair{&a, &pathA}, std::pair{&b, &pathB}})
        if (stream->error().cutLine != 0)
            Note(translations::RecordingCut(stream->error(), *path));
    meter.finish();
    const analysis::LagResult result = meter.result();
    if (result.any[0] && result.any[1] && !result.overlap)
        return Fail(QCoreApplication::translate(
                        "cli", "%1 i %2 nie zachodzą na siebie w czasie; porównać można tylko "
                               "nagrania obu myszek zrobione jednocześnie")
                        .arg(pathA, pathB));
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(QJsonDocument(Json(result)).toJson(QJsonDocument::Indented).constData(), stdout);
    else
        PrintTable(pathA, pathB, result);
    return Success;
}

} // namespace

Command CompareCommand() {
    return {QStringLiteral("compare"),
            QCoreApplication::translate("cli", "PLIK_A"),
            QCoreApplication::translate(
                "cli", "Porównuje dwie myszki poruszane razem (--compare PLIK_A PLIK_B, nagrania "
                       "evemu z tego samego zegara): opóźnienie B względem A w ms z "
                       "niepewnością i stosunek zliczeń."),
            {QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON.")),
             DeviceOption()},
            Compare,
            {},
            QStringLiteral("PLIK_B")};
}

} // namespace cli
