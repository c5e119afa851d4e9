#include "app/plot_command.h"

#include "analysis/analysis_session.h"
#include "app/analysis_plots.h"
#include "cli/file_name.h"
#include "cli/recording_input.h"
#include "ui/application.h"
#include "ui/fonts.h"

#include <qcustomplot.h>

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>
#include <optional>

namespace app {

namespace {

using Picture = AnalysisPlots::Picture;

QString Text(const char* text) {
    return QCoreApplication::translate("plot", text);
}

struct Choice {
    const char* name;
    std::optional<Picture> picture; // none: all of them
};
constexpr Choice Choices[] = {
    {"intervals", Picture::Intervals},
    {"rate", Picture::Rate},
    {"counts", Picture::Counts},
    {"velocity", Picture::Velocity},
    {"histogram", Picture::Histogram},
    {"path", Picture::Path},
    {"all", std::nullopt},
};

enum class Format { Png, Svg, Pdf };

std::optional<Format> FormatOf(const QString& file) {
    const QString suffix = file.section(QLatin1Char('.'), -1).toLower();
    if (suffix == u"png")
        return Format::Png;
    if (suffix == u"svg")
        return Format::Svg;
    if (suffix == u"pdf")
        return Format::Pdf;
    return std::nullopt;
}

// The tab's statistics of the recording, as its table shows them.
QLabel* Statistics(const analysis::IntervalSummary& s, QWidget* parent) {
    const analysis::Spread& i = s.intervalUs;
    auto us = [](double v) { return QStringLiteral("%1 µs").arg(v, 0, 'f', 1); };
    QString text = QStringLiteral("<table>");
    auto row = [&text](const QString& what, const QString& value) {
        text += QStringLiteral("<tr><td>%1</td><td align=right>&nbsp;%2</td></tr>")
                    .arg(what.toHtmlEscaped(), value.toHtmlEscaped());
    };
    row(Text("Raporty"), QString::number(s.reports));
    row(Text("Raporty z ruchem"), QString::number(s.motionReports));
    row(Text("Częstotliwość w ruchu"), QStringLiteral("%1 Hz").arg(s.rateHz, 0, 'f', 1));
    if (i.count > 0) {
        row(Text("Interwał: mediana"), us(i.median));
        row(Text("Interwał: średnia"), us(i.mean));
        row(Text("Interwał: odchylenie"), us(i.stddev));
        row(Text("Interwał: 1. percentyl"), us(i.p1));
        row(Text("Interwał: 99. percentyl"), us(i.p99));
        row(Text("Interwał: najkrótszy"), us(i.min));
        row(Text("Interwał: najdłuższy"), us(i.max));
    }
    row(Text("Utracone (SYN_DROPPED)"), QString::number(s.lost));
    row(Text("Zliczenia X, Y"), QStringLiteral("%1, %2").arg(s.countsX).arg(s.countsY));
    text += QStringLiteral("</table>");
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setAccessibleName(Text("Statystyki nagrania"));
    return label;
}

// Paints `draw` into the file in its format, `size` pixels (points in a
// PDF) large.
bool Save(const QString& file, Format format, QSize size,
          const std::function<void(QCPPainter&)>& draw) {
    switch (format) {
    case Format::Png: {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QCPPainter painter(&image);
        draw(painter);
        painter.end();
        return image.save(file, "PNG");
    }
    case Format::Svg: {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Kestovan"));
        QCPPainter painter;
        if (!painter.begin(&svg))
            return false;
        draw(painter);
        return painter.end();
    }
    case Format::Pdf: {
        QPdfWriter pdf(file);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Kestovan"));
        QCPPainter painter;
        if (!painter.begin(&pdf))
            return false;
        draw(painter);
        return painter.end();
    }
    }
    return false;
}

int Plot(const QCommandLineParser& parser) {
    const QString path = parser.value(QStringLiteral("plot"));
    const QString output = parser.value(QStringLiteral("output"));
    if (output.isEmpty())
        return cli::Fail(Text("--plot wymaga --output PLIK.png, PLIK.svg lub PLIK.pdf"));
    const std::optional<Format> format = FormatOf(output);
    if (!format)
        return cli::Fail(
            Text("--output: nieznany rodzaj pliku %1; znane: .png, .svg, .pdf").arg(output));
    const QString what = parser.isSet(QStringLiteral("what")) ? parser.value(QStringLiteral("what"))
                                                              : QStringLiteral("all");
    const Choice* choice = nullptr;
    for (const Choice& c : Choices)
        if (what == QLatin1String(c.name))
            choice = &c;
    if (!choice)
        return cli::Fail(Text("--what: nieznany wykres %1; znane: intervals, rate, counts, "
                              "velocity, histogram, path, all")
                             .arg(what));
    QSize size = choice->picture ? QSize(1000, 500) : QSize(1600, 1000);
    if (parser.isSet(QStringLiteral("size"))) {
        static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
        const QRegularExpressionMatch m = form.match(parser.value(QStringLiteral("size")));
        size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
        if (size.width() < 100 || size.height() < 100 || size.width() > 10000 ||
            size.height() > 10000)
            return cli::Fail(Text("--size: %1 to nie SZEROKOŚĆxWYSOKOŚĆ w pikselach od 100 do "
                                  "10000, np. 1200x800")
                                 .arg(parser.value(QStringLiteral("size"))));
    }

    // The face the form gives its tabs, so that the pictures are the tab's.
    ui::LoadTahoma();
    QApplication::setFont(ui::PixelFont(QStringLiteral("Tahoma"), 11));

    const std::optional<unsigned> chosen = cli::ChosenDevice(parser);
    if (!chosen)
        return cli::Usage;
    analysis::AnalysisSource recording;
    if (const int code = cli::ReadRecording(
            path, *chosen, [&recording](const capture::Report& r) { recording.log.append(r); });
        code != cli::Success)
        return code;
    recording.finish();
    analysis::AnalysisSession session;
    const analysis::IntervalSummary summary = recording.summary;
    session.setRecording(analysis::AnalysisSession::Recording, std::move(recording));

    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    auto* plots = new AnalysisPlots(session, &page);
    layout->addWidget(plots, 1);
    layout->addWidget(Statistics(summary, &page));
    QWidget* shown = &page;
    std::unique_ptr<QCustomPlot> single;
    if (choice->picture) {
        // The plot alone, out of the tab's layout, at the size asked for.
        single.reset(plots->plot(*choice->picture));
        single->setParent(nullptr);
        shown = single.get();
    }
    shown->resize(size);
    shown->show();
    plots->refresh();
    QCoreApplication::processEvents();
    for (QCustomPlot* plot : plots->findChildren<QCustomPlot*>())
        plot->replot(QCustomPlot::rpImmediateRefresh);
    if (single)
        single->replot(QCustomPlot::rpImmediateRefresh);

    const QString file = QFile::decodeName(cli::FileName(output));
    const bool saved = Save(file, *format, size, [&](QCPPainter& painter) {
        if (single)
            single->toPainter(&painter, size.width(), size.height());
        else
            page.render(&painter);
    });
    if (!saved)
        return cli::Fail(Text("nie można zapisać %1").arg(output));
    return cli::Success;
}

} // namespace

cli::Command PlotCommand() {
    return {
        QStringLiteral("plot"),
        Text("PLIK"),
        Text("Wykresy karty analizy dla nagrania evemu, zapisane do pliku (z --output): "
             "PNG, SVG lub PDF, bez ekranu."),
        {QCommandLineOption(QStringLiteral("output"), Text("Plik wyniku."), Text("PLIK")),
         QCommandLineOption(QStringLiteral("what"),
                            Text("Który wykres: intervals, rate, counts, velocity, "
                                 "histogram, path lub all (domyślnie: wszystkie, jak na "
                                 "karcie, ze statystykami)."),
                            Text("WYKRES")),
         QCommandLineOption(QStringLiteral("size"),
                            Text("Rozmiar obrazu w pikselach, np. 1200x800."), Text("SZERxWYS")),
         cli::DeviceOption()},
        Plot};
}

std::unique_ptr<QCoreApplication> DrawingApplication(int& argc, char** argv) {
    // What Qt says of its offscreen platform (no runtime folder, no window
    // manager) is no concern of a command, whose failures are one line of
    // its own.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
    });
    return std::make_unique<ui::Application>(argc, argv);
}

} // namespace app
