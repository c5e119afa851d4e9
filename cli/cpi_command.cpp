#include "analysis/cpi_pass.h"
#include "analysis/cpi_travel.h"
#include "cli/commands.h"
#include "cli/recording_input.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>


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

// Machine text: the keys are the same in any language. Every pass measures
// the axis with more counts; the summary is over all passes, so a recording
// of X passes only (or Y only) gives the resolution of that axis.
QJsonObject CpiJson(const std::vector<analysis::PassCounts>& counts,
                    const std::vector<analysis::Pass>& passes, const analysis::CpiSummary& s,
                    double inches) {
    QJsonArray list;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const analysis::Pass& p = passes[i];
        list.append(QJsonObject{
            {QStringLiteral("cpi"), p.cpi},
            {QStringLiteral("counts_x"), double(p.countsX)},
            {QStringLiteral("counts_y"), double(p.countsY)},
            {QStringLiteral("axis"), AxisKey(p.axis)},
            {QStringLiteral("across"), p.acrossShare},
            {QStringLiteral("start_s"), double(counts[i].startUs) / 1e6},
            {QStringLiteral("end_s"), double(counts[i].endUs) / 1e6},
        });
    }
    return QJsonObject{
        {QStringLiteral("travel_in"), inches},
        {QStringLiteral("passes"), list},
        {QStringLiteral("cpi_mean"), s.mean},
        {QStringLiteral("cpi_stddev"), s.stddev ? QJsonValue(*s.stddev) : QJsonValue()},
        {QStringLiteral("cpi_min"), s.min},
        {QStringLiteral("cpi_max"), s.max},
    };
}

QString Number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

void PrintTable(const QString& file, const std::vector<analysis::Pass>& passes,
                const analysis::CpiSummary& s, const QString& travel) {
    std::puts(qPrintable(
        QCoreApplication::translate("cli", "Plik: %1, droga przejazdu: %2").arg(file, travel)));
    std::puts(qPrintable(QCoreApplication::translate(
        "cli", "Przejazd  Oś  Zliczenia X  Zliczenia Y       CPI  W poprzek")));
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const analysis::Pass& p = passes[i];
        std::puts(qPrintable(QStringLiteral("%1  %2  %3  %4  %5  %6 %")
                                 .arg(i + 1, 8)
                                 .arg(AxisKey(p.axis).toUpper(), 2)
                                 .arg(p.countsX, 11)
                                 .arg(p.countsY, 11)
                                 .arg(Number(p.cpi, 1), 8)
                                 .arg(Number(p.acrossShare * 100, 1), 8)));
    }
    std::puts(
        qPrintable(QCoreApplication::translate("cli", "Średnie CPI: %1").arg(Number(s.mean, 1))));
    if (s.stddev)
        std::puts(qPrintable(QCoreApplication::translate(
                                 "cli", "Odchylenie standardowe: %1; najmniej %2, najwięcej %3")
                                 .arg(Number(*s.stddev, 1), Number(s.min, 1), Number(s.max, 1))));
}

int Cpi(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("cpi"));
    const QString travelText = parser.value(QStringLiteral("travel"));
    const analysis::Travel travel = analysis::ParseTravel(travelText.toStdString());
    if (!travel.valid()) {
        Fail(TravelProblem(travel.error, travelText));
        return Usage;
    }
    analysis::PassSplitter splitter;
    if (!ReadRecording(path, [&](const capture::Report& report) { splitter.add(report); }))
        return Failure;
    if (splitter.passes().empty())
        return Fail(QCoreApplication::translate("cli", "%1: w nagraniu nie ma ruchu").arg(path));

    std::vector<analysis::Pass> passes;
    std::vector<double> cpis;
    for (const analysis::PassCounts& counts : splitter.passes()) {
        passes.push_back(analysis::MeasurePass(counts, travel.inches));
        cpis.push_back(passes.back().cpi);
    }
    const analysis::CpiSummary summary = analysis::SummarizeCpi(cpis, 0);
    if (parser.isSet(QStringLiteral("json")))
        std::fputs(QJsonDocument(CpiJson(splitter.passes(), passes, summary, travel.inches))
                       .toJson(QJsonDocument::Indented)
                       .constData(),
                   stdout);
    else
        PrintTable(path, passes, summary, travelText);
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
                                QCoreApplication::translate("cli", "Wynik w formacie JSON."))},
            Cpi};
}

} // namespace cli
