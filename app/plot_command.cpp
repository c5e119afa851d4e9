/*
 * Implements the --plot command, which draws the analysis tab's plots of a recording into a PNG,
 * SVG or PDF file without a screen. Plot checks the output name, file kind, same-file case, chosen
 * plot and size before it reads the recording. It then builds the tab's own widgets, AnalysisPlots
 * beside a statistics table, inside a page that is never shown for a single plot. One chosen plot
 * is detached and painted straight into the picture; "all" shows the page, lets pending events lay
 * it out and renders it. DrawingApplication makes the application object these commands run in and
 * keeps only critical and fatal Qt messages.
 */
#include "app/plot_command.h"

#include "analysis/analysis_session.h"
#include "app/analysis_plots.h"
#include "cli/file_name.h"
#include "cli/recording_input.h"
#include "edge/file_writing.h"
#include "translations/file_failure.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/picture_file.h"

#include <qcustomplot.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

#include <cstdio>
#include <functional>
#include <optional>

namespace app {

namespace {

using Picture = AnalysisPlots::Picture;

// The texts are marked where written with QT_TRANSLATE_NOOP, which lupdate
// reads; this translates them when drawn.
QString Text(const char* text) {
    // The "plot" context matches the QT_TRANSLATE_NOOP marks, so the lookup finds their
    // translations.
    return QCoreApplication::translate("plot", text);
}

struct Choice {
    const char* name;
    // When this is empty, the whole page is drawn with its statistics instead of one plot.
    std::optional<Picture> picture; // none: all of them
};
// The names are distinct, so the lookup in Plot matches at most one entry.
constexpr Choice Choices[] = {
    {"intervals", Picture::Intervals},
    {"rate", Picture::Rate},
    {"counts", Picture::Counts},
    {"velocity", Picture::Velocity},
    {"histogram", Picture::Histogram},
    {"path", Picture::Path},
    {"all", std::nullopt},
};

// The tab's statistics of the recording, as its table shows them.
QLabel* Statistics(const analysis::IntervalSummary& s, QWidget* parent) {
    const analysis::Spread& i = s.intervalUs;
    // Fixed notation with one decimal, for example 1250.0 µs.
    auto us = [](double v) { return QStringLiteral("%1 µs").arg(v, 0, 'f', 1); };
    QString text = QStringLiteral("<table>");
    auto row = [&text](const QString& what, const QString& value) {
        // Both cells are HTML-escaped, because the label renders the table as rich text.
        text += QStringLiteral("<tr><td>%1</td><td align=right>&nbsp;%2</td></tr>")
                    .arg(what.toHtmlEscaped(), value.toHtmlEscaped());
    };
    row(Text(QT_TRANSLATE_NOOP("plot", "Raporty")), QString::number(s.reports));
    row(Text(QT_TRANSLATE_NOOP("plot", "Raporty z ruchem")), QString::number(s.motionReports));
    row(Text(QT_TRANSLATE_NOOP("plot", "Częstotliwość w ruchu")),
        QStringLiteral("%1 Hz").arg(s.rateHz, 0, 'f', 1));
    // Interval rows appear only when at least one interval was measured; otherwise the table goes
    // from the rate row straight to lost data.
    if (i.count > 0) {
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: mediana")), us(i.median));
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: średnia")), us(i.mean));
        row(Text(QT_TRANSLATE_NOOP("plot", "Rozrzut interwałów (odchylenie std.)")), us(i.stddev));
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: 1. percentyl")), us(i.p1));
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: 99. percentyl")), us(i.p99));
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: najkrótszy")), us(i.min));
        row(Text(QT_TRANSLATE_NOOP("plot", "Interwał: najdłuższy")), us(i.max));
    }
    row(Text(QT_TRANSLATE_NOOP("plot", "Utraty danych (SYN_DROPPED)")), QString::number(s.lost));
    row(Text(QT_TRANSLATE_NOOP("plot", "Zliczenia X, Y")),
        QStringLiteral("%1, %2").arg(s.countsX).arg(s.countsY));
    text += QStringLiteral("</table>");
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setAccessibleName(Text(QT_TRANSLATE_NOOP("plot", "Statystyki nagrania")));
    return label;
}

// A command line that cannot be done as written: said, and exit code 2.
int Misuse(const QString& message) {
    // The result of Fail is dropped; the exit code is always Usage.
    cli::Fail(message);
    return cli::Usage;
}

int Plot(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("plot"));
    const QString output = parser.value(QStringLiteral("output"));
    // An empty output name fails first, before the file kind is looked at.
    if (output.isEmpty())
        return Misuse(Text(
            QT_TRANSLATE_NOOP("plot", "--plot wymaga --output PLIK.png, PLIK.svg lub PLIK.pdf")));
    const std::optional<ui::PictureFormat> format = ui::PictureFormatOf(output);
    if (!format)
        return Misuse(
            Text(QT_TRANSLATE_NOOP("plot",
                                   "--output: nieznany rodzaj pliku %1; znane: .png, .svg, .pdf"))
                .arg(output));
    // Before anything is opened: the picture would take the recording's place.
    if (capture::SameFile(cli::FileName(path).constData(), cli::FileName(output).constData()))
        return Misuse(cli::SameFileRefusal(output));
    const QString what = parser.isSet(QStringLiteral("what")) ? parser.value(QStringLiteral("what"))
                                                              : QStringLiteral("all");
    const Choice* choice = nullptr;
    // There is no break: a later match would win, but the distinct names allow only one.
    for (const Choice& c : Choices)
        if (what == QLatin1String(c.name))
            choice = &c;
    if (!choice)
        return Misuse(
            Text(QT_TRANSLATE_NOOP("plot",
                                   "--what: nieznany wykres %1; znane: intervals, rate, counts, "
                                   "velocity, histogram, path, all"))
                .arg(what));
    // The default is 1000x500 for one plot and 1600x1000 for the full page.
    QSize size = choice->picture ? QSize(1000, 500) : QSize(1600, 1000);
    if (parser.isSet(QStringLiteral("size"))) {
        // At most five digits per side, so toInt cannot overflow. "1200x800" gives 1200 by 800,
        // and "99x800" parses but fails the lower bound. A string that does not match gives the
        // invalid QSize(), whose negative sides fail the check below.
        static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
        const QRegularExpressionMatch m = form.match(parser.value(QStringLiteral("size")));
        size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
        if (size.width() < 100 || size.height() < 100 || size.width() > 10000 ||
            size.height() > 10000)
            return Misuse(
                Text(QT_TRANSLATE_NOOP("plot",
                                       "--size: %1 to nie SZEROKOŚĆxWYSOKOŚĆ w pikselach od 100 do "
                                       "10000, np. 1200x800"))
                    .arg(parser.value(QStringLiteral("size"))));
    }

    // The face the form gives its tabs, so that the pictures are the tab's.
    ui::LoadTahoma();
    QApplication::setFont(ui::PixelFont(QStringLiteral("Tahoma"), 11));

    const std::optional<unsigned> chosen = cli::ChosenDevice(parser);
    // With no device chosen, the command exits with the usage code and prints nothing here.
    if (!chosen)
        return cli::Usage;
    analysis::AnalysisSource recording;
    // Each report read is appended to the log; any code other than Success is returned as it
    // stands.
    if (const int code = cli::ReadRecording(
            path, *chosen, [&recording](const capture::Report& r) { recording.log.append(r); });
        code != cli::Success)
        return code;
    // The summary is read only after finish(), and it is copied before the recording is moved into
    // the session on the next lines.
    recording.finish();
    analysis::AnalysisSession session;
    const analysis::IntervalSummary summary = recording.summary;
    session.setRecording(analysis::AnalysisSession::Recording, std::move(recording));

    // The layout, the plots and the statistics label are children of this stack page and go with
    // it.
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    auto* plots = new AnalysisPlots(session, &page);
    layout->addWidget(plots, 1);
    layout->addWidget(Statistics(summary, &page));
    // Declared after page, so it is destroyed first; once unparented, the page no longer deletes
    // it.
    std::unique_ptr<QCustomPlot> single;
    if (choice->picture) {
        // The plot alone, out of the tab's layout, at the size asked for.
        // Never shown: it is drawn once, straight into the picture, without
        // the window's buffers of its size (a backing store and a buffer
        // a layer), which made a large picture cost many times its pixels.
        single.reset(plots->plot(*choice->picture));
        single->setParent(nullptr);
        single->resize(size);
        // Refreshed after the resize, so the plot is drawn at the requested size.
        plots->refresh();
    } else {
        page.resize(size);
        page.show();
        plots->refresh();
        // Lets the shown page lay out its plots; each is then replotted at once so that the render
        // below finds them drawn.
        QCoreApplication::processEvents();
        for (QCustomPlot* plot : plots->findChildren<QCustomPlot*>())
            plot->replot(QCustomPlot::rpImmediateRefresh);
    }

    // The name as the bytes given, which need not be UTF-8.
    const int error =
        ui::SavePicture(cli::FileName(output), *format, size, [&](QCPPainter& painter) {
            if (single)
                single->toPainter(&painter, size.width(), size.height());
            else
                page.render(&painter);
        });
    // A nonzero error is reported as a failed write of the output name.
    if (error != 0)
        return cli::Fail(translations::FileFailure(error, capture::FileUse::Write, output));
    return cli::Success;
}

} // namespace

// The fields are the option name, its value's name, its description, its options and the handler
// that runs it.
cli::Command PlotCommand() {
    return {
        QStringLiteral("plot"),
        Text(QT_TRANSLATE_NOOP("plot", "PLIK")),
        Text(QT_TRANSLATE_NOOP(
            "plot", "Wykresy karty analizy dla nagrania evemu, zapisane do pliku (z --output): "
                    "PNG, SVG lub PDF, bez ekranu.")),
        {QCommandLineOption(QStringLiteral("output"),
                            Text(QT_TRANSLATE_NOOP("plot", "Plik wyniku.")),
                            Text(QT_TRANSLATE_NOOP("plot", "PLIK"))),
         QCommandLineOption(
             QStringLiteral("what"),
             Text(QT_TRANSLATE_NOOP("plot", "Który wykres: intervals, rate, counts, velocity, "
                                            "histogram, path lub all (domyślnie: wszystkie, jak na "
                                            "karcie, ze statystykami).")),
             Text(QT_TRANSLATE_NOOP("plot", "WYKRES"))),
         QCommandLineOption(QStringLiteral("size"),
                            Text(QT_TRANSLATE_NOOP(
                                "plot", "Rozmiar obrazu w pikselach, np. 1200x800, od 100x100 do "
                                        "10000x10000. Pamięć rośnie z polem obrazu: przy 1000x1000 "
                                        "około 60 MB, przy największym około 2,8 GB.")),
                            Text(QT_TRANSLATE_NOOP("plot", "SZERxWYS"))),
         cli::DeviceOption()},
        Plot};
}

std::unique_ptr<QCoreApplication> DrawingApplication(int& argc, char** argv) {
    // What Qt says of its offscreen platform (no runtime folder, no window
    // manager) is no concern of a command, whose failures are one line of
    // its own.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug, info and warning messages are dropped; critical and fatal ones are printed as one
        // line on stderr.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
    });
    return std::make_unique<ui::Application>(argc, argv);
}

} // namespace app
