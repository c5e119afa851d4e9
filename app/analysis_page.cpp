#include "app/analysis_page.h"

#include "app/recording_loader.h"

#include "edge/device_feed.h"
#include "edge/monotonic_clock.h"
#include "edge/usb_polling.h"
#include "timing/calibration.h"
#include "translations/file_failure.h"
#include "translations/scheduling_text.h"
#include "ui/file_question.h"
#include "ui/frame_pacer.h"
#include "ui/message_line.h"
#include "ui/named.h"
#include "ui/plot.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

const char* const SourceKeys[] = {"Device", "Window", "Recording", "Compared"};
const char* const StatKeys[] = {"Reports", "Motion",   "MotionTime", "Rate",   "Median",
                                "Mean",    "P1",       "P99",        "Jitter", "MaxGap",
                                "Lost",    "LostSpan", "CountsX",    "CountsY"};
const QColor SourceColors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xe8, 0x6a, 0x00),
                               QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd)};

// Motion stopped for longer than this shows as a gap in the plots.
constexpr std::int64_t BreakUs = 50'000;

// Without thousands grouping: the columns of figures line up, and a grouped
// "1 973" would read as two values.
QString UngroupedNumber(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString Whole(std::int64_t value) {
    return QString::number(value);
}

// A polling period as people name it: "1 ms", "125 µs".
QString Period(std::uint32_t us) {
    if (us % 1000 == 0)
        return QStringLiteral("%1 ms").arg(us / 1000);
    return QStringLiteral("%1 µs").arg(us);
}

// Why a file failed, in the command line's words, as a sentence of the
// status line; a line that begins with the file's name keeps it as it is.
QString FileSentence(int error, capture::FileUse use, const QString& name) {
    QString line = translations::FileFailure(error, use, name);
    if (!line.startsWith(name))
        line[0] = line[0].toUpper();
    return line + QLatin1Char('.');
}

} // namespace

AnalysisPage::AnalysisPage(capture::DeviceFeed& feed, QWidget* parent)
    : QWidget(parent), feed_(feed) {
    setObjectName(QStringLiteral("pgAnalysis"));
    createComponents();
    pacer_ = new ui::FramePacer(this, [this] { frame(); });
    area->report = [this](const capture::Report& r, timing::TimeStamp stamp) {
        areaReport(r, stamp);
    };
    connect(&feed_, &capture::DeviceFeed::devicesChanged, this, &AnalysisPage::devicesChanged);
    connect(&feed_, &capture::DeviceFeed::reportsArrived, this, &AnalysisPage::feedReports);
    connect(&feed_, &capture::DeviceFeed::schedulingChanged, this, &AnalysisPage::showScheduling);
    connect(btnRecord, &QPushButton::clicked, this, &AnalysisPage::startRecording);
    connect(btnStop, &QPushButton::clicked, this, &AnalysisPage::stopRecording);
    connect(btnClear, &QPushButton::clicked, this, &AnalysisPage::clear);
    connect(btnOpen, &QPushButton::clicked, this, [this] { chooseAndOpen(Recording); });
    connect(btnCompare, &QPushButton::clicked, this, [this] { chooseAndOpen(Compared); });
    loader_ = new RecordingLoader(this);
    connect(btnCancelLoad, &QPushButton::clicked, this, &AnalysisPage::cancelLoad);
    connect(loader_, &RecordingLoader::progressed, this, &AnalysisPage::showLoadProgress);
    connect(loader_, &RecordingLoader::finished, this, &AnalysisPage::recordingLoaded);
    connect(btnSaveEvemu, &QPushButton::clicked, this, &AnalysisPage::chooseAndSaveEvemu);
    connect(btnSaveCsv, &QPushButton::clicked, this, &AnalysisPage::chooseAndSaveCsv);
    connect(cbxDevice, &QComboBox::currentIndexChanged, this, &AnalysisPage::deviceChosen);
    connect(spnCpi, &QSpinBox::valueChanged, this, [this] { showPlots(); });
    connect(chkLogIntervals, &QCheckBox::toggled, this, [this](bool on) {
        pltInterval->setLogValues(on);
        pltHistogram->setLogKeys(on);
        showPlots();
    });
    // Intervals span microseconds to seconds: a log axis shows them all.
    chkLogIntervals->setChecked(true);
    devicesChanged();
    showButtons();
}

AnalysisPage::~AnalysisPage() = default;

void AnalysisPage::createComponents() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(createSourceBar());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(createStatistics());
    area = ui::Named(new ui::ReportArea(this), QStringLiteral("areaAnalysis"));
    area->setAccessibleName(tr("Pole pomiaru zdarzeń okna"));
    area->setMinimumSize(200, 160);
    left->addWidget(area, 1);
    body->addLayout(left, 0);
    body->addWidget(createPlots(), 1);
    page->addLayout(body, 1);
}

QWidget* AnalysisPage::createSourceBar() {
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QHBoxLayout;
    auto* deviceCaption = new QLabel(tr("Urządzenie:"), bar);
    cbxDevice = ui::Named(new QComboBox(bar), QStringLiteral("cbxAnDevice"));
    cbxDevice->setAccessibleName(tr("Mierzone urządzenie"));
    cbxDevice->setMinimumContentsLength(24);
    deviceCaption->setBuddy(cbxDevice);
    controls->addWidget(deviceCaption);
    controls->addWidget(cbxDevice, 1);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = ui::Named(new QPushButton(caption, bar), QLatin1String(name));
        controls->addWidget(b);
        return b;
    };
    btnRecord = button("btnAnRecord", tr("Nagrywaj"));
    btnStop = button("btnAnStop", tr("Zatrzymaj"));
    btnClear = button("btnAnClear", tr("Wyczyść"));
    btnClear->setToolTip(tr("Usuwa raporty urządzenia i zdarzenia okna; otwarte nagrania zostają"));
    controls->addSpacing(12);
    btnOpen = button("btnAnOpen", tr("Otwórz nagranie…"));
    btnCompare = button("btnAnCompare", tr("Porównaj z nagraniem…"));
    btnSaveEvemu = button("btnAnSaveEvemu", tr("Zapisz nagranie (evemu)…"));
    btnSaveCsv = button("btnAnSaveCsv", tr("Zapisz CSV…"));
    rows->addLayout(controls);

    // Shown only while a recording is being read.
    auto* loading = new QHBoxLayout;
    barLoad = ui::Named(new QProgressBar(bar), QStringLiteral("barAnLoad"));
    barLoad->setAccessibleName(tr("Wczytywanie nagrania"));
    btnCancelLoad = ui::Named(new QPushButton(tr("Przerwij"), bar), QStringLiteral("btnAnCancelLoad"));
    btnCancelLoad->setToolTip(tr("Przerywa wczytywanie; otwarte nagrania zostają"));
    loading->addWidget(barLoad, 1);
    loading->addWidget(btnCancelLoad);
    rows->addLayout(loading);
    barLoad->hide();
    btnCancelLoad->hide();

    auto line = [&](const char* name, const QString& what) {
        auto* l = ui::Named(new ui::MessageLine(what, bar), QLatin1String(name));
        rows->addWidget(l);
        return l;
    };
    lblAccess = line("lblAnAccess", tr("Dostęp do urządzeń"));
    QPalette warning = lblAccess->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x00));
    lblAccess->setPalette(warning);
    lblScheduling = line("lblAnScheduling", tr("Szeregowanie wątku odczytu"));
    lblStatus = line("lblAnStatus", tr("Komunikat"));
    return bar;
}

QWidget* AnalysisPage::createStatistics() {
    auto* box = ui::Named(new QGroupBox(tr("Statystyki"), this), QStringLiteral("gbxAnStatistics"));
    auto* layout = new QGridLayout(box);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(1);
    const QString sourceNames[] = {tr("Urządzenie"), tr("Okno"), tr("Nagranie"), tr("Porównanie")};
    const QString statNames[] = {tr("Raporty"),
                                 tr("Raporty z ruchem"),
                                 tr("Czas ruchu"),
                                 tr("Częstotliwość"),
                                 tr("Interwał: mediana"),
                                 tr("Interwał: średnia"),
                                 tr("Interwał: 1. percentyl"),
                                 tr("Interwał: 99. percentyl"),
                                 tr("Odchylenie std. (jitter)"),
                                 tr("Najdłuższa przerwa w ruchu"),
                                 tr("Utraty danych (SYN_DROPPED)"),
                                 tr("Czas utraconych danych"),
                                 tr("Suma zliczeń X"),
                                 tr("Suma zliczeń Y")};
    for (int s = 0; s < SourceCount; ++s) {
        auto* header = new QLabel(sourceNames[s], box);
        QPalette p = header->palette();
        p.setColor(QPalette::WindowText, SourceColors[s]);
        header->setPalette(p);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        layout->addWidget(header, 0, s + 1, Qt::AlignRight);
    }
    for (int stat = 0; stat < StatCount; ++stat) {
        layout->addWidget(new QLabel(statNames[stat], box), stat + 1, 0);
        for (int s = 0; s < SourceCount; ++s) {
            auto* value = new ui::ValueLabel(
                sourceNames[s] + QStringLiteral(": ") + statNames[stat].toLower(), box);
            ui::Named(value, QStringLiteral("lblAn%1%2")
                                 .arg(QLatin1String(StatKeys[stat]), QLatin1String(SourceKeys[s])));
            value->setMinimumWidth(
                value->fontMetrics().horizontalAdvance(QStringLiteral("00000000.0 µs")));
            stats_[stat][s] = value;
            layout->addWidget(value, stat + 1, s + 1);
        }
    }
    int row = StatCount + 1;
    auto wide = [&](const QString& name, const QString& caption, const QString& what) {
        layout->addWidget(new QLabel(caption, box), row, 0);
        auto* value = ui::Named(new ui::ValueLabel(what, box), name);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(value, row++, 1, 1, SourceCount);
        return value;
    };
    for (int s = 0; s < SourceCount; ++s)
        grid[s] = wide(QStringLiteral("lblAnGrid%1").arg(QLatin1String(SourceKeys[s])),
                       tr("Siatka: %1").arg(sourceNames[s].toLower()),
                       sourceNames[s] + QStringLiteral(": ") + tr("siatka odpytywania"));
    lblUsb = wide(QStringLiteral("lblAnUsb"), tr("Port USB"), tr("Odpytywanie przez port USB"));
    lblLatencyMedian = wide(QStringLiteral("lblAnLatencyMedian"), tr("Opóźnienie: mediana"),
                            tr("Opóźnienie okna za urządzeniem: mediana"));
    lblLatencyP99 = wide(QStringLiteral("lblAnLatencyP99"), tr("Opóźnienie: 99. percentyl"),
                         tr("Opóźnienie okna za urządzeniem: 99. percentyl"));
    lblBunching = wide(QStringLiteral("lblAnBunching"), tr("Okno: w grupach"),
                       tr("Zdarzenia okna mniej niż 100 µs po poprzednim"));
    lblShortestGap = wide(QStringLiteral("lblAnShortestGap"), tr("Okno: najkrótszy odstęp"),
                          tr("Najkrótszy odstęp zdarzeń okna według licznika procesora"));
    return box;
}

QWidget* AnalysisPage::createPlots() {
    auto* panel = new QWidget(this);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* options = new QHBoxLayout;
    chkLogIntervals = ui::Named(new QCheckBox(tr("Interwały w skali logarytmicznej"), panel),
                                QStringLiteral("chkAnLogIntervals"));
    options->addWidget(chkLogIntervals);
    options->addStretch(1);
    auto* cpiCaption = new QLabel(tr("CPI myszy (dla prędkości w m/s):"), panel);
    spnCpi = ui::Named(new QSpinBox(panel), QStringLiteral("spnAnCpi"));
    spnCpi->setAccessibleName(tr("CPI myszy"));
    spnCpi->setRange(0, 100000);
    spnCpi->setSpecialValueText(tr("nie podano"));
    cpiCaption->setBuddy(spnCpi);
    options->addWidget(cpiCaption);
    options->addWidget(spnCpi);
    layout->addLayout(options, 0, 0, 1, 2);

    const QString time = tr("czas [s]");
    auto plot = [&](const char* name, const QString& what, const QString& keyLabel,
                    const QString& valueLabel) {
        auto* p = ui::Named(new ui::Plot(keyLabel, valueLabel, panel), QLatin1String(name));
        p->setAccessibleName(what);
        p->setMinimumSize(200, 120);
        return p;
    };
    pltInterval =
        plot("pltAnInterval", tr("Wykres interwałów w czasie"), time, tr("interwał [µs]"));
    pltRate =
        plot("pltAnRate", tr("Wykres częstotliwości w czasie"), time, tr("częstotliwość [Hz]"));
    pltCounts = plot("pltAnCounts", tr("Wykres zliczeń X i Y w czasie"), time,
                     tr("zliczenia (X ciągła, Y kropki)"));
    pltVelocity =
        plot("pltAnVelocity", tr("Wykres prędkości w czasie"), time, tr("prędkość [zliczenia/s]"));
    pltHistogram =
        plot("pltAnHistogram", tr("Histogram interwałów"), tr("interwał [µs]"), tr("raporty"));
    layout->addWidget(pltInterval, 1, 0, 1, 2);
    layout->addWidget(pltRate, 2, 0);
    layout->addWidget(pltVelocity, 2, 1);
    layout->addWidget(pltCounts, 3, 0);
    layout->addWidget(pltHistogram, 3, 1);
    for (int row = 1; row <= 3; ++row)
        layout->setRowStretch(row, 1);
    connectPlots();
    return panel;
}

void AnalysisPage::connectPlots() {
    const QString names[] = {tr("urządzenie"), tr("okno"), tr("nagranie"), tr("porównanie")};
    using analysis::SeriesKind;
    auto series = [this](ui::Plot* plot, Source s, SeriesKind kind, const QString& name,
                         Qt::PenStyle style, bool velocity) {
        QCPGraph* graph = plot->addReducedSeries(
            name, SourceColors[s],
            [this, s, kind, velocity](double from, double to, int columns,
                                      QVector<QCPGraphData>& out) {
                const AnalysisSource& src = sources_[s];
                if (src.series.size() == 0)
                    return;
                const std::int64_t fromUs = src.originUs + std::llround(from * 1e6);
                const std::int64_t toUs = src.originUs + std::llround(to * 1e6);
                // m/s: counts a second over counts an inch, times metres an inch.
                const double scale =
                    velocity && spnCpi->value() > 0 ? 0.0254 / spnCpi->value() : 1.0;
                // An interval spans the time since the report before, so it is
                // drawn as a step back to there; the other series break at pauses.
                const bool interval = kind == SeriesKind::IntervalUs;
                ui::AppendReduction(src.series.reduce(kind, fromUs, toUs, columns), fromUs, toUs,
                                    src.originUs, scale, interval ? 0 : BreakUs,
                                    interval ? ui::LineShape::Steps : ui::LineShape::Joined, out);
            });
        QPen pen = graph->pen();
        pen.setStyle(style);
        graph->setPen(pen);
    };
    for (int i = 0; i < SourceCount; ++i) {
        const Source s = Source(i);
        series(pltInterval, s, SeriesKind::IntervalUs, names[s], Qt::SolidLine, false);
        series(pltRate, s, SeriesKind::RateHz, names[s], Qt::SolidLine, false);
        series(pltCounts, s, SeriesKind::CountsX, names[s] + QStringLiteral(" X"), Qt::SolidLine,
               false);
        series(pltCounts, s, SeriesKind::CountsY, names[s] + QStringLiteral(" Y"), Qt::DotLine,
               false);
        series(pltVelocity, s, SeriesKind::Velocity, names[s], Qt::SolidLine, true);
        pltHistogram->addReducedSeries(
            names[s], SourceColors[s],
            [this, s](double from, double to, int columns, QVector<QCPGraphData>& out) {
                const auto& histogram = sources_[s].stats.intervals().histogram();
                if (histogram.count() == 0)
                    return;
                const bool log = chkLogIntervals->isChecked();
                const analysis::HistogramBins bins = analysis::BinHistogram(
                    histogram, std::max(from, log ? 1.0 : 0.0), to, std::max(1, columns / 4),
                    log ? analysis::BinAxis::Logarithmic : analysis::BinAxis::Linear);
                // Each bin is drawn as a flat step over its width.
                for (std::size_t i = 0; i < bins.counts.size(); ++i) {
                    out.append(QCPGraphData(bins.edge(i), double(bins.counts[i])));
                    out.append(QCPGraphData(bins.edge(i + 1), double(bins.counts[i])));
                }
            });
    }
    // The plots against time pan and zoom together.
    const std::array<ui::Plot*, 4> timed = {pltInterval, pltRate, pltCounts, pltVelocity};
    for (ui::Plot* plot : timed)
        connect(plot, &ui::Plot::keyRangeChanged, this, [timed, plot](const QCPRange& range) {
            for (ui::Plot* other : timed)
                if (other != plot && other->xAxis->range() != range)
                    other->xAxis->setRange(range);
        });
}

void AnalysisPage::devicesChanged() {
    const int chosen = chosenDevice();
    const QSignalBlocker block(cbxDevice);
    cbxDevice->clear();
    for (const capture::DeviceFeed::Device& d : feed_.devices()) {
        QString text = QStringLiteral("%1 (%2)").arg(QString::fromStdString(d.info.name),
                                                     QString::fromStdString(d.info.node));
        if (!d.present)
            text += tr(" – odłączone");
        else if (!d.readable)
            text += tr(" – brak dostępu");
        cbxDevice->addItem(text, d.id);
    }
    if (cbxDevice->count() == 0)
        cbxDevice->addItem(tr("brak myszy do odczytu"), 0);
    const int again = cbxDevice->findData(chosen);
    cbxDevice->setCurrentIndex(again >= 0 ? again : 0);
    lblAccess->setMessage(feed_.accessProblem());
    showScheduling();
    deviceChosen();
}

void AnalysisPage::showScheduling() {
    const std::optional<capture::Scheduling> got = feed_.scheduling();
    lblScheduling->setMessage(
        got ? tr("Wątek odczytu urządzeń: %1").arg(translations::SchedulingText(*got)) : QString());
}

int AnalysisPage::chosenDevice() const {
    return cbxDevice->currentData().toInt();
}

void AnalysisPage::deviceChosen() {
    if (const int id = chosenDevice(); id != deviceId_) {
        // Another mouse, a new run: the reports so far, their statistics and
        // clock, and the window's events matched against them belong to the
        // mouse before and are not mixed with, or saved as, the new one's.
        deviceId_ = id;
        clear();
    }
    const auto& devices = feed_.devices();
    const auto it = std::find_if(devices.begin(), devices.end(),
                                 [this](const auto& d) { return d.id == deviceId_; });
    if (it == devices.end()) {
        sources_[Device].device = {};
        lblUsb->setValue(tr("–"));
        return;
    }
    sources_[Device].device = it->info;
    const capture::UsbPolling usb = capture::ReadUsbPolling("/", it->info.sysPath);
    QString text = usb.endpointIntervalUs ? tr("host odpytuje co %1 (%2 Hz)")
                                                .arg(Period(std::uint32_t(*usb.endpointIntervalUs)))
                                                .arg(1000000 / std::max(1, *usb.endpointIntervalUs))
                                          : tr("urządzenie nie jest podłączone przez USB");
    if (usb.mousepollMs > 0)
        text += tr("; usbhid mousepoll = %1 ms zastępuje ten okres").arg(usb.mousepollMs);
    else if (usb.endpointIntervalUs)
        text += tr("; usbhid mousepoll: brak");
    lblUsb->setValue(text);
}

void AnalysisPage::startRecording() {
    if (recording_)
        return;
    if (sources_[Device].empty() && sources_[Window].empty()) {
        // Both live sources share one clock, so one origin lines them up;
        // a device on another clock is shifted onto it as its reports come.
        const std::int64_t now = timing::MonotonicMicros();
        sources_[Device].originUs = now;
        sources_[Window].originUs = now;
        deviceClock_ = {};
    }
    recording_ = true;
    cbxDevice->setEnabled(false);
    area->setHint(tr("Poruszaj myszą nad tym polem"));
    showButtons();
}

void AnalysisPage::stopRecording() {
    if (!recording_)
        return;
    analyseLive();
    recording_ = false;
    cbxDevice->setEnabled(true);
    latency_.finish();
    // The run is over: exact percentiles from every kept interval.
    for (Source s : {Device, Window})
        sources_[s].summary = sources_[s].stats.exactSummary();
    area->setHint(tr("Naciśnij „Nagrywaj” i poruszaj myszą nad tym polem"));
    frame();
}

void AnalysisPage::clear() {
    sources_[Device].clear();
    sources_[Window].clear();
    deviceClock_ = {};
    latency_.clear();
    stamps_.clear();
    lastStamp_ = 0;
    shortestGapTicks_ = -1;
    if (recording_) {
        const std::int64_t now = timing::MonotonicMicros();
        sources_[Device].originUs = now;
        sources_[Window].originUs = now;
    }
    frame();
}

void AnalysisPage::areaReport(const capture::Report& report, timing::TimeStamp stamp) {
    if (!recording_)
        return;
    sources_[Window].log.append(report);
    stamps_.push_back(stamp);
    pacer_->request();
}

void AnalysisPage::feedReports(int deviceId, std::span<const capture::Report> reports) {
    if (!recording_ || deviceId != deviceId_)
        return;
    AnalysisSource& device = sources_[Device];
    const bool fresh = device.empty() && sources_[Window].empty();
    for (const capture::Report& r : reports)
        device.log.append(r);
    if (!reports.empty())
        deviceClock_.observe(timing::MonotonicMicros(), reports.back().timeUs);
    const std::int64_t offset = deviceClock_.offsetUs();
    // A run's time starts with its first report, which the device may have
    // stamped a little before Nagrywaj was pressed.
    if (fresh && !reports.empty())
        sources_[Window].originUs =
            std::min(sources_[Window].originUs, reports.front().timeUs + offset);
    device.originUs = sources_[Window].originUs - offset;
    const std::size_t first = device.analyse();
    if (offset == 0)
        for (std::size_t row = first; row < device.log.size(); ++row) {
            const capture::Report r = device.log.at(row);
            if (r.flags & capture::flag::AfterLoss)
                latency_.addLoss(r.timeUs);
            if (r.moved())
                latency_.addDevice(r.timeUs);
        }
    if (isVisible())
        pacer_->request();
}

void AnalysisPage::analyseLive() {
    AnalysisSource& window = sources_[Window];
    for (std::size_t row = window.analyse(); row < window.log.size(); ++row)
        if (const capture::Report r = window.log.at(row); r.moved())
            latency_.addWindow(r.timeUs);
    for (const timing::TimeStamp stamp : stamps_) {
        if (lastStamp_ != 0) {
            const std::int64_t gap = timing::TickDifference(stamp, lastStamp_);
            if (gap >= 0 && (shortestGapTicks_ < 0 || gap < shortestGapTicks_))
                shortestGapTicks_ = gap;
        }
        lastStamp_ = stamp;
    }
    stamps_.clear();
    if (recording_)
        for (Source s : {Device, Window})
            sources_[s].summary = sources_[s].stats.summary();
}

void AnalysisPage::frame() {
    analyseLive();
    if (!isVisible())
        return;
    showStatistics();
    showPlots();
    showButtons();
}

void AnalysisPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frame();
}

void AnalysisPage::showStatistics() {
    for (int i = 0; i < SourceCount; ++i) {
        const Source s = Source(i);
        const analysis::IntervalSummary& m = sources_[s].summary;
        auto set = [&](Stat stat, const QString& text) { stats_[stat][s]->setValue(text); };
        if (sources_[s].empty()) {
            for (int stat = 0; stat < StatCount; ++stat)
                set(Stat(stat), tr("–"));
            grid[s]->setValue(tr("–"));
            continue;
        }
        const bool intervals = m.intervalUs.count > 0;
        auto us = [&](double value, int decimals) {
            return intervals ? UngroupedNumber(value, decimals) + tr(" µs") : tr("–");
        };
        set(Reports, Whole(std::int64_t(m.reports)));
        set(MotionReports, Whole(std::int64_t(m.motionReports)));
        set(MotionTime, UngroupedNumber(double(m.motionUs) / 1e6, 3) + tr(" s"));
        set(Rate, intervals ? UngroupedNumber(m.rateHz, 1) + tr(" Hz") : tr("–"));
        set(Median, us(m.intervalUs.median, 1));
        set(Mean, us(m.intervalUs.mean, 1));
        set(P1, us(m.intervalUs.p1, 1));
        set(P99, us(m.intervalUs.p99, 1));
        set(Jitter, us(m.intervalUs.stddev, 1));
        set(LargestGap, us(m.intervalUs.max, 0));
        set(Lost, Whole(std::int64_t(m.lost)));
        set(LostSpan, UngroupedNumber(double(m.lostSpanUs) / 1e3, 1) + tr(" ms"));
        set(CountsX, Whole(m.countsX));
        set(CountsY, Whole(m.countsY));
        const analysis::GridResult& g = m.grid;
        QString line = g.found() ? tr("siatka %1: %2 Hz; ruch w %3 % szczelin")
                                       .arg(Period(g.periodUs))
                                       .arg(UngroupedNumber(g.rateHz(), 0))
                                       .arg(UngroupedNumber(g.slotUse * 100, 0))
                                 : tr("nie widać stałego okresu odpytywania");
        if (g.segments.size() > 1)
            line += tr(" (odcinki o różnych okresach: %1)").arg(g.segments.size());
        grid[s]->setValue(line);
    }
    const analysis::DeliverySummary d = latency_.summary();
    const bool matched = d.latencyUs.count > 0;
    if (!sources_[Device].empty() && deviceClock_.offsetUs() != 0)
        lblLatencyMedian->setValue(
            tr("nie do zmierzenia: mysz podaje czas innego zegara niż okno"));
    else
        lblLatencyMedian->setValue(matched ? UngroupedNumber(d.latencyUs.median, 0) + tr(" µs")
                                           : tr("–"));
    lblLatencyP99->setValue(matched ? UngroupedNumber(d.latencyUs.p99, 0) + tr(" µs") : tr("–"));
    lblBunching->setValue(d.windowEvents > 1 ? tr("%1 % (%2 z %3)")
                                                   .arg(UngroupedNumber(d.bunchedShare * 100, 1))
                                                   .arg(d.bunched)
                                                   .arg(d.windowEvents)
                                             : tr("–"));
    lblShortestGap->setValue(
        shortestGapTicks_ >= 0 && timing::CpuHz > 0
            ? UngroupedNumber(double(shortestGapTicks_) * 1e6 / double(timing::CpuHz), 2) +
                  tr(" µs")
            : tr("–"));
}

void AnalysisPage::showPlots() {
    double end = 0;
    double lowest = 0;
    double highest = 0;
    for (const AnalysisSource& s : sources_) {
        if (s.series.size() == 0)
            continue;
        end = std::max(end, double(s.series.lastUs() - s.originUs) / 1e6);
        const analysis::Spread& spread = s.summary.intervalUs;
        if (spread.count == 0)
            continue;
        lowest = lowest == 0 ? spread.p1 : std::min(lowest, spread.p1);
        highest = std::max(highest, spread.p99);
    }
    for (ui::Plot* plot : {pltInterval, pltRate, pltCounts, pltVelocity})
        plot->setKeyExtent(QCPRange(0, end));
    pltVelocity->yAxis->setLabel(spnCpi->value() > 0 ? tr("prędkość [m/s]")
                                                     : tr("prędkość [zliczenia/s]"));
    // The histogram shows the bulk of the intervals, from half the 1st to
    // twice the 99th percentile; zooming out shows the rest.
    if (chkLogIntervals->isChecked())
        pltHistogram->setKeyExtent(QCPRange(std::max(1.0, lowest / 2), std::max(2.0, highest * 2)));
    else
        pltHistogram->setKeyExtent(QCPRange(0, std::max(1.0, highest * 1.5)));
}

void AnalysisPage::showButtons() {
    btnRecord->setEnabled(!recording_);
    btnStop->setEnabled(recording_);
    btnSaveEvemu->setEnabled(!sources_[Device].empty());
    btnSaveCsv->setEnabled(!sources_[Device].empty() || !sources_[Window].empty());
    if (!recording_)
        area->setHint(tr("Naciśnij „Nagrywaj” i poruszaj myszą nad tym polem"));
}

void AnalysisPage::showStatus(const QString& text) {
    lblStatus->setMessage(text);
}

bool AnalysisPage::openRecording(const QString& file, Source slot) {
    if (file.isEmpty())
        return false;
    loadSlot_ = slot;
    loadName_ = QFileInfo(file).fileName();
    loader_->start(file);
    // A busy bar until the first piece tells how much there is to read.
    barLoad->setRange(0, 0);
    showLoading(true);
    showStatus(tr("Wczytywanie nagrania %1…").arg(loadName_));
    return true;
}

void AnalysisPage::cancelLoad() {
    if (!loader_->cancel())
        return;
    showLoading(false);
    showStatus(tr("Przerwano wczytywanie nagrania %1; nic się nie zmieniło.").arg(loadName_));
    emit recordingOpened(false);
}

void AnalysisPage::showLoading(bool on) {
    barLoad->setVisible(on);
    btnCancelLoad->setVisible(on);
}

void AnalysisPage::showLoadProgress(qint64 read, qint64 size) {
    // Per mille: a file's size may pass an int's range.
    if (size <= 0)
        return;
    barLoad->setRange(0, 1000);
    barLoad->setValue(int(std::min(read, size) * 1000 / size));
}

void AnalysisPage::recordingLoaded(const std::shared_ptr<AnalysisSource>& source,
                                   const RecordingError& e) {
    showLoading(false);
    const QString& name = loadName_;
    if (!e.failed()) {
        sources_[loadSlot_] = std::move(*source);
        // A count after a colon reads right in Polish whatever the number,
        // where "%n raportów" would need three forms.
        showStatus(tr("Otwarto nagranie %1 (raportów: %2).")
                       .arg(name)
                       .arg(qulonglong(sources_[loadSlot_].log.size())));
        frame();
        emit recordingOpened(true);
        return;
    }
    using capture::EvemuError;
    QString message;
    if (e.osError != 0)
        message = FileSentence(e.osError, capture::FileUse::Read, name);
    else if (e.error == EvemuError::BadEvent)
        message = tr("Nagranie %1 jest uszkodzone: wiersz %2 nie jest poprawnym zdarzeniem.")
                      .arg(name)
                      .arg(e.line);
    else if (e.error == EvemuError::BadHeader)
        message = tr("Nagranie %1 jest uszkodzone: wiersz %2 nie jest poprawnym opisem urządzenia.")
                      .arg(name)
                      .arg(e.line);
    else if (e.error == EvemuError::LineTooLong)
        message = tr("Nagranie %1 jest uszkodzone: wiersz %2 jest za długi.").arg(name).arg(e.line);
    else if (e.error == EvemuError::NotRecording)
        message = tr("Plik %1 nie jest nagraniem evemu.").arg(name);
    else
        message = tr("Nie można odczytać pliku %1.").arg(name);
    showStatus(message);
    emit recordingOpened(false);
}

bool AnalysisPage::saveEvemu(const QString& file) {
    const bool saved = SaveEvemu(QFile::encodeName(file).toStdString(), sources_[Device]);
    showStatus(saved ? tr("Zapisano raporty urządzenia do %1.").arg(file)
                     : FileSentence(errno, capture::FileUse::Write, file));
    return saved;
}

bool AnalysisPage::saveCsv(const QString& file) {
    const bool saved =
        SaveCsv(QFile::encodeName(file).toStdString(), sources_[Device], sources_[Window]);
    showStatus(saved ? tr("Zapisano oba źródła do %1.").arg(file)
                     : FileSentence(errno, capture::FileUse::Write, file));
    return saved;
}

void AnalysisPage::chooseAndOpen(Source slot) {
    ui::AskForFile(this, slot == Recording ? tr("Otwórz nagranie") : tr("Porównaj z nagraniem"),
                   tr("Nagrania evemu (*.evemu *.events *.txt);;Wszystkie pliki (*)"),
                   QFileDialog::AcceptOpen,
                   [this, slot](const QString& file) { openRecording(file, slot); });
}

void AnalysisPage::chooseAndSaveEvemu() {
    ui::AskForFile(this, tr("Zapisz nagranie"), tr("Nagrania evemu (*.evemu)"),
                   QFileDialog::AcceptSave, [this](const QString& file) { saveEvemu(file); });
}

void AnalysisPage::chooseAndSaveCsv() {
    ui::AskForFile(this, tr("Zapisz CSV"), tr("Pliki CSV (*.csv)"), QFileDialog::AcceptSave,
                   [this](const QString& file) { saveCsv(file); });
}
