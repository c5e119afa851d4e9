#include "analysis/cpi_pass.h"
#include "analysis/cpi_travel.h"
#include "cli/commands.h"
#include "cli/recording_input.h"
#include "cli/table_number.h"
#include "translations/pass_note.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <array>
#include <cstdio>
#include <vector>

namespace cli {

namespace {

QString TravelProblem(analysis::TravelError error, const QString& text) {
    switch (error) {
    case analysis::TravelError::Empty:
        return QCoreApplication::translate("cli", "--cpi wymaga --travel, np. --travel 10cm");
    case analysis::TravelError::NotPositive:
        return QCoreApplication::translate("cli", "--travel %1: droga musi być dłuższa niż zero")
            .arg(text);
    case analysis::TravelError::NoNumber:
    case analysis::TravelError::NoUnit:
    case analysis::TravelError::UnknownUnit:
    case analysis::TravelError::None:
        break;
    }
    return QCoreApplication::translate("cli",
                                       "--travel %1: podaj liczbę i jednostkę cm, mm lub in, "
                                       "np. 10cm, 100mm, 4in")
        .arg(text);
}

QString AxisKey(analysis::Axis axis) {
    return axis == analysis::Axis::X ? QStringLiteral("x") : QStringLiteral("y");
}

QJsonValue OrNull(bool known, double value) {
    return known ? QJsonValue(value) : QJsonValue();
}

// One axis's averaged passes; the figures are null without any.
QJsonObject AxisJson(const analysis::CpiSummary& s) {
    const bool any = s.passes > 0;
    return QJsonObject{
        {QStringLiteral("passes"), double(s.passes)},
        {QStringLiteral("left_out"), double(s.leftOut)},
        {QStringLiteral("mean"), OrNull(any, s.mean)},
        {QStringLiteral("stddev"), s.stddev ? QJsonValue(*s.stddev) : QJsonValue()},
        {QStringLiteral("min"), OrNull(any, s.min)},
        {QStringLiteral("max"), OrNull(any, s.max)},
    };
}

// Machine text: the keys are the same in any language. Every pass measures
// the axis with more counts; each axis is summed up on its own, from the
// passes without a loss that are not diagonal. The cpi_ figures are those of
// the one axis all averaged passes share, null when they do not share one:
// a mean of X and Y passes is the resolution of neither.
QJsonObject CpiJson(const std::vector<analysis::PassCounts>& counts,
                    const std::vector<analysis::Pass>& passes,
                    const std::array<analysis::CpiSummary, 2>& axes, double inches) {
    QJsonArray list;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const analysis::Pass& p = passes[i];
        list.append(QJsonObject{
            {QStringLiteral("cpi"), p.cpi},
            {QStringLiteral("counts_x"), double(p.countsX)},
            {QStringLiteral("counts_y"), double(p.countsY)},
            {QStringLiteral("axis"), AxisKey(p.axis)},
            {QStringLiteral("across"), p.acrossShare},
            {QStringLiteral("diagonal"), p.diagonal},
            {QStringLiteral("lost"), double(p.losses)},
            {QStringLiteral("averaged"), p.averaged()},
            {QStringLiteral("start_s"), double(counts[i].startUs) / 1e6},
            {QStringLiteral("end_s"), double(counts[i].endUs) / 1e6},
        });
    }
    const analysis::CpiSummary& x = axes[std::size_t(analysis::Axis::X)];
    const analysis::CpiSummary& y = axes[std::size_t(analysis::Axis::Y)];
    const analysis::CpiSummary* one = y.passes == 0 ? &x : x.passes == 0 ? &y : nullptr;
    const bool shared = one && one->passes > 0;
    return QJsonObject{
        {QStringLiteral("travel_in"), inches},
        {QStringLiteral("passes"), list},
        {QStringLiteral("axes"),
         QJsonObject{{QStringLiteral("x"), AxisJson(x)}, {QStringLiteral("y"), AxisJson(y)}}},
        {QStringLiteral("cpi_mean"), OrNull(shared, shared ? one->mean : 0)},
        {QStringLiteral("cpi_stddev"),
         shared && one->stddev ? QJsonValue(*one->stddev) : QJsonValue()},
        {QStringLiteral("cpi_min"), OrNull(shared, shared ? one->min : 0)},
        {QStringLiteral("cpi_max"), OrNull(shared, shared ? one->max : 0)},
    };
}

void PrintTable(const QString& file, const std::vector<analysis::Pass>& passes,
                const std::array<analysis::CpiSummary, 2>& axes, const QString& travel) {
    std::puts(qPrintable(
        QCoreApplication::translate("cli", "Plik: %1, droga przejazdu: %2").arg(file, travel)));
    std::puts(qPrintable(QCoreApplication::translate(
        "cli", "Przejazd  Oś  Zliczenia X  Zliczenia Y       CPI  W poprzek  Poza średnią")));
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const analysis::Pass& p = passes[i];
        QString row = QStringLiteral("%1  %2  %3  %4  %5  %6 %")
                          .arg(i + 1, 8)
                          .arg(AxisKey(p.axis).toUpper(), 2)
                          .arg(p.countsX, 11)
                          .arg(p.countsY, 11)
                          .arg(UngroupedNumber(p.cpi, 1), 8)
                          .arg(UngroupedNumber(p.acrossShare * 100, 1), 8);
        if (!p.averaged())
            row += QStringLiteral("  ") + translations::LeftOutReason(p);
        std::puts(qPrintable(row));
    }
    for (const analysis::Axis axis : {analysis::Axis::X, analysis::Axis::Y}) {
        const analysis::CpiSummary& s = axes[std::size_t(axis)];
        if (s.passes + s.leftOut == 0)
            continue;
        const QString name = AxisKey(axis).toUpper();
        std::puts(qPrintable(
            QCoreApplication::translate(
                "cli", "Oś %1: średnie CPI: %2; przejazdy w średniej: %3; poza średnią: %4")
                .arg(name, s.passes ? UngroupedNumber(s.mean, 1) : QStringLiteral("–"))
                .arg(s.passes)
                .arg(s.leftOut)));
        if (s.stddev)
            std::puts(qPrintable(
                QCoreApplication::translate(
                    "cli", "Oś %1: odchylenie standardowe (z próby): %2; najmniej %3, najwięcej %4")
                    .arg(name, UngroupedNumber(*s.stddev, 1), UngroupedNumber(s.min, 1),
                         UngroupedNumber(s.max, 1))));
    }
}

int Cpi(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("cpi"));
    const QString travelText = parser.value(QStringLiteral("travel"));
    const analysis::Travel travel = analysis::ParseTravel(travelText.toStdString());
    if (!travel.valid()) {
        Fail(TravelProblem(travel.error, travelText));
        return Usage;
    }
    const std::optional<unsigned> chosen = ChosenDevice(parser);
    if (!chosen)
        return Usage;
    analysis::PassSplitter splitter;
    if (const int code = ReadRecording(
            path, *chosen, [&](const capture::Report& report) { splitter.add(report); });
        code != Success)
        return code;
    if (splitter.passes().empty())
        return Fail(QCoreApplication::translate("cli", "%1: w nagraniu nie ma ruchu").arg(path));

    std::vector<analysis::Pass> passes;
    for (const analysis::PassCounts& counts : splitter.passes())
        passes.push_back(analysis::MeasurePass(counts, travel.inches));
    const std::array<analysis::CpiSummary, 2> axes = {
        analysis::SummarizeCpi(passes, analysis::Axis::X, 0),
        analysis::SummarizeCpi(passes, analysis::Axis::Y, 0)};
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(QJsonDocument(CpiJson(splitter.passes(), passes, axes, travel.inches))
                       .toJson(QJsonDocument::Indented)
                       .constData(),
                   stdout);
    else
        PrintTable(path, passes, axes, travelText);
    return Success;
}

} // namespace

Command CpiCommand() {
    return {QStringLiteral("cpi"),
            QCoreApplication::translate("cli", "PLIK"),
            QCoreApplication::translate("cli",
                                        "Rozdzielczość (CPI) każdego przejazdu w nagraniu evemu; "
                                        "przejazdy dzielą przerwy dłuższe niż sekunda."),
            {QCommandLineOption(QStringLiteral("travel"),
                                QCoreApplication::translate(
                                    "cli", "Droga jednego przejazdu: 10cm, 100mm lub 4in."),
                                QCoreApplication::translate("cli", "DROGA")),
             QCommandLineOption(QStringLiteral("json"),
                                QCoreApplication::translate("cli", "Wynik w formacie JSON.")),
             DeviceOption()},
            Cpi};
}

} // namespace cli
