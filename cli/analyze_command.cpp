/*
 * Runs the --analyze command: it reads one recording, passes each decoded report to the interval
 * statistics and the button timing, and prints the result as JSON or as an aligned table. Analyze
 * checks --chatter-ms and the device choice, builds Analyses with that threshold, and lets
 * ReadRecording call back once per report and once with the decoder's counts. Finish then takes
 * the exact interval summary and moves the button timing out, and AnalysisJson or PrintTable
 * formats that one Analysed value. A number that cannot be computed becomes null in JSON and a
 * dash in the table. AnalyzeCommand registers the command with its own options.
 */
#include "analysis/interval_stats.h"
#include "cli/button_json.h"
#include "cli/commands.h"
#include "cli/recording_input.h"
#include "cli/table_number.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace cli {

namespace {

// Every analysis --analyze runs over a recording, each fed every report once
// in file order. Another analysis joins with a member here, one line in
// add(), one key in AnalysisJson() and its rows in PrintTable().
struct Analyses {
    // Counted rather than kept, so that a recording of any length is read in
    // the same memory and the percentiles are still exact.
    analysis::IntervalStats intervals{analysis::Keeping::Counts};
    // Has no default initializer here; Analyze builds it with the chatter threshold from the
    // command line.
    analysis::ButtonTiming buttons;

    // Both analyses get each report in the same call, so they see exactly the same sequence.
    void add(const capture::Report& report) {
        intervals.add(report);
        buttons.add(report);
    }
};

// What the analyses found, taken once the whole recording is in: the
// percentiles are the exact ones.
struct Analysed {
    analysis::IntervalSummary intervals;
    analysis::ButtonTiming buttons;
};

// The losses are the decoder's count: a report holds its own only up to 255.
Analysed Finish(Analyses& analyses, const capture::DecoderCounts& decoded) {
    // Only valid once every report is in. The button timing is moved out, so `analyses` must not
    // be read for buttons after this.
    Analysed a{analyses.intervals.exactSummary(), std::move(analyses.buttons)};
    // The larger count wins. For example, 300 losses from the decoder against a saturated 255 in
    // the summary gives 300. If the decoder saw fewer, the summary's own count is kept.
    a.intervals.lost = std::max(a.intervals.lost, decoded.losses);
    return a;
}

// Why the rate is missing, as a key a script can test; null when it is there.
const char* RateReason(const analysis::IntervalSummary& s) {
    // This test must come before rateKnown(), so that a recording with no intervals at all gets
    // this reason and not the shared-stamps one.
    if (s.intervalUs.count == 0)
        return "fewer_than_two_motion_reports_in_a_row";
    if (!s.rateKnown())
        return "motion_reports_share_their_stamps";
    return nullptr;
}

// A number that has no value without intervals (a recording of one report
// has no median) is null rather than a misleading 0.
QJsonValue OrNull(bool known, double value) {
    // A default-constructed QJsonValue is JSON null.
    return known ? QJsonValue(value) : QJsonValue();
}

// Machine text: the keys are the same in any language.
QJsonObject IntervalJson(const analysis::IntervalSummary& s) {
    // One flag gates every field of interval_us, so they are all null together or all present
    // together.
    const bool timed = s.intervalUs.count > 0;
    const analysis::Spread& i = s.intervalUs;
    QJsonArray segments;
    // Segment bounds are microseconds written as seconds. A period of 1000 µs gives polling_hz
    // 1000, and a period of 0 gives null instead of a division by zero.
    for (const analysis::GridSegment& segment : s.grid.segments)
        segments.append(QJsonObject{
            {QStringLiteral("start_s"), double(segment.startUs) / 1e6},
            {QStringLiteral("end_s"), double(segment.endUs) / 1e6},
            {QStringLiteral("polling_hz"),
             OrNull(segment.periodUs != 0, segment.periodUs ? 1e6 / segment.periodUs : 0)},
            {QStringLiteral("intervals"), double(segment.intervals)},
        });
    // rate_reason is null exactly when rate_hz is present, because RateReason returns nullptr only
    // when rateKnown() holds. polling_hz and slot_use are null when no grid was found.
    return QJsonObject{
        {QStringLiteral("reports"), double(s.reports)},
        {QStringLiteral("motion_reports"), double(s.motionReports)},
        {QStringLiteral("duration_s"), double(s.motionUs) / 1e6},
        {QStringLiteral("lost"), double(s.lost)},
        {QStringLiteral("lost_span_ms"), double(s.lostSpanUs) / 1e3},
        {QStringLiteral("rate_hz"), OrNull(s.rateKnown(), s.rateHz)},
        {QStringLiteral("rate_reason"),
         RateReason(s) ? QJsonValue(QString::fromLatin1(RateReason(s))) : QJsonValue()},
        {QStringLiteral("time_reversals"), double(s.timeReversals)},
        {QStringLiteral("polling_hz"), OrNull(s.grid.found(), s.grid.rateHz())},
        {QStringLiteral("slot_use"), OrNull(s.grid.found(), s.grid.slotUse)},
        {QStringLiteral("polling_segments"), segments},
        {QStringLiteral("interval_us"),
         QJsonObject{
             {QStringLiteral("median"), OrNull(timed, i.median)},
             {QStringLiteral("mean"), OrNull(timed, i.mean)},
             {QStringLiteral("p1"), OrNull(timed, i.p1)},
             {QStringLiteral("p99"), OrNull(timed, i.p99)},
             {QStringLiteral("stddev"), OrNull(timed, i.stddev)},
             {QStringLiteral("max"), OrNull(timed, i.max)},
         }},
        {QStringLiteral("counts"), QJsonObject{{QStringLiteral("x"), double(s.countsX)},
                                               {QStringLiteral("y"), double(s.countsY)}}},
    };
}

// The object --analyze --json prints: the interval statistics at the top
// level, each further analysis under its own key.
QJsonObject AnalysisJson(const Analysed& a) {
    // The button and wheel members are added beside the interval keys, not nested under them.
    QJsonObject json = IntervalJson(a.intervals);
    AddButtonsJson(json, a.buttons);
    return json;
}

// The period is written in milliseconds without grouping, so 1000 µs reads as 1. Slot use is a
// fraction written as a whole percentage, so 0.87 reads as 87.
QString GridText(const analysis::GridResult& grid) {
    if (!grid.found())
        return QCoreApplication::translate("cli", "nie znaleziono");
    return QCoreApplication::translate("cli", "siatka %1 ms: %2 Hz; %3 % okresów z ruchem")
        .arg(UngroupedLocale().toString(grid.periodUs / 1000.0), QString::number(grid.rateHz()),
             UngroupedNumber(100 * grid.slotUse, 0));
}

// Takes the same three cases as RateReason: a known rate to one decimal, a bare dash when there
// are no intervals, and otherwise a dash with the reason.
QString RateText(const analysis::IntervalSummary& s) {
    if (s.rateKnown())
        return QStringLiteral("%1 Hz").arg(UngroupedNumber(s.rateHz, 1));
    if (s.intervalUs.count == 0)
        return QStringLiteral("–");
    return QCoreApplication::translate("cli",
                                       "– (raporty z ruchem mają ten sam czas; nie ma z czego "
                                       "liczyć częstotliwości)");
}

// Zero is printed bare; any other count also gets a note that intervals next to a reversal are
// left out.
QString ReversalsText(std::uint64_t reversals) {
    if (reversals == 0)
        return QStringLiteral("0");
    return QCoreApplication::translate("cli",
                                       "%1 (raporty o czasie wcześniejszym niż poprzedni; odstępy "
                                       "do nich i od nich pominięte w czasie ruchu, "
                                       "częstotliwości i odstępach)")
        .arg(reversals);
}

void PrintTable(const QString& file, const Analysed& a) {
    const analysis::IntervalSummary& s = a.intervals;
    const bool timed = s.intervalUs.count > 0;
    // Prints a dash instead of a meaningless number when there are no intervals, like OrNull in
    // the JSON.
    const auto us = [timed](double value) {
        return timed ? UngroupedNumber(value, 1) : QStringLiteral("–");
    };
    std::vector<std::pair<QString, QString>> rows{
        {QCoreApplication::translate("cli", "Plik"), file},
        {QCoreApplication::translate("cli", "Raporty"), QString::number(s.reports)},
        {QCoreApplication::translate("cli", "Raporty z ruchem"), QString::number(s.motionReports)},
        {QCoreApplication::translate("cli", "Czas ruchu"),
         QStringLiteral("%1 s").arg(UngroupedNumber(double(s.motionUs) / 1e6, 3))},
        {QCoreApplication::translate("cli", "Utraty danych (SYN_DROPPED)"),
         QString::number(s.lost)},
        {QCoreApplication::translate("cli", "Czas utraconych danych"),
         QStringLiteral("%1 ms").arg(UngroupedNumber(double(s.lostSpanUs) / 1e3, 1))},
        {QCoreApplication::translate("cli", "Cofnięcia czasu"), ReversalsText(s.timeReversals)},
        {QCoreApplication::translate("cli", "Częstotliwość w ruchu"), RateText(s)},
        {QCoreApplication::translate("cli", "Siatka odpytywania"), GridText(s.grid)},
        {QCoreApplication::translate("cli", "Interwał: mediana"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.median))},
        {QCoreApplication::translate("cli", "Interwał: średnia"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.mean))},
        {QCoreApplication::translate("cli", "Interwał: 1. percentyl"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.p1))},
        {QCoreApplication::translate("cli", "Interwał: 99. percentyl"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.p99))},
        {QCoreApplication::translate("cli", "Rozrzut interwałów (odchylenie std.)"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.stddev))},
        {QCoreApplication::translate("cli", "Najdłuższa przerwa w ruchu"),
         QStringLiteral("%1 µs").arg(us(s.intervalUs.max))},
        {QCoreApplication::translate("cli", "Suma zliczeń X"), QString::number(s.countsX)},
        {QCoreApplication::translate("cli", "Suma zliczeń Y"), QString::number(s.countsY)},
    };
    // The button and wheel rows follow the interval rows, so the whole table shares one column
    // width.
    for (auto& row : ButtonRows(a.buttons))
        rows.push_back(std::move(row));
    // The widest label sets the column. A negative field width left-aligns, so with labels of 4
    // and 7 characters each "label:" is padded to 8 before the two spaces and the value.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [label, value] : rows)
        std::puts(qPrintable(
            QStringLiteral("%1  %2").arg(label + QLatin1Char(':'), -(width + 1)).arg(value)));
}

// Returns Usage for a bad --chatter-ms or device choice, and otherwise the code ReadRecording
// returns or Success.
int Analyze(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("analyze"));
    const std::optional<std::int64_t> chatterUs = ChatterUs(parser);
    if (!chatterUs) {
        Fail(ChatterError());
        return Usage;
    }
    const std::optional<unsigned> chosen = ChosenDevice(parser);
    if (!chosen)
        return Usage;
    // The designated initializer sets only the button timing; the interval statistics keep their
    // counting mode.
    Analyses analyses{.buttons = analysis::ButtonTiming(*chatterUs)};
    capture::DecoderCounts decoded;
    // The counts callback overwrites `decoded`. If it is never called, `decoded` stays
    // default-constructed and Finish compares against that.
    if (const int code = ReadRecording(
            path, *chosen, [&](const capture::Report& report) { analyses.add(report); }, {},
            [&](const capture::DecoderCounts& counts) { decoded = counts; });
        code != Success)
        return code;

    // Runs only after a successful read, so the percentiles cover the whole recording.
    const Analysed analysed = Finish(analyses, decoded);
    // --json writes indented JSON to standard output; without it the table is printed with the
    // path as its first row.
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(
            QJsonDocument(AnalysisJson(analysed)).toJson(QJsonDocument::Indented).constData(),
            stdout);
    else
        PrintTable(path, analysed);
    return Success;
}

} // namespace

// The value name is the recording's path. --json is declared here, and the chatter and device
// options come from shared helpers, so other commands can declare the same options.
Command AnalyzeCommand() {
    return {QStringLiteral("analyze"),
            QCoreApplication::translate("cli", "PLIK"),
            QCoreApplication::translate("cli",
                                        "Statystyki odstępów i siatka odpytywania nagrania evemu."),
            {QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON.")),
             ChatterOption(), DeviceOption()},
            Analyze};
}

} // namespace cli
