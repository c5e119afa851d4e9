/*
 * Gathers mouse movement from three live places (the device feed, the window's measuring area and
 * an optional compositor source) and from recordings read off disk, and shows it as statistics and
 * plots. Incoming reports are appended to the analysis session and only ask the frame pacer for a
 * redraw; frame() then runs the session's analysis and, while the page is visible, refreshes every
 * label, plot and button. Recordings go through RecordingLoader and land in the session via
 * recordingLoaded(). After a stop, BackgroundWork computes exact summaries from the session. Every
 * step that resets or reshapes the session cancels that work first.
 */
#include "app/analysis_page.h"

#include "app/analysis_plots.h"
#include "app/background_work.h"
#include "app/compositor_source.h"
#include "app/present_devices.h"
#include "app/recording_loader.h"

#include "edge/device_feed.h"
#include "edge/file_writing.h"
#include "edge/monotonic_clock.h"
#include "timing/calibration.h"
#include "translations/access_text.h"
#include "translations/file_failure.h"
#include "translations/recording_failure.h"
#include "translations/scheduling_text.h"
#include "ui/file_question.h"
#include "ui/frame_pacer.h"
#include "ui/item_question.h"
#include "ui/message_line.h"
#include "ui/named.h"
#include "ui/path_plot.h"
#include "ui/plot.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the Source value, so its order follows the session's Source enum; each key ends a
// widget object name, as "Rate" and "Device" give lblAnRateDevice.
const char* const SourceKeys[] = {"Device", "Compositor", "Window", "Recording", "Compared"};
// Indexed by Stat, so the order must follow that enum; the key for Stat LargestGap is "MaxGap".
const char* const StatKeys[] = {"Reports", "Motion",   "MotionTime", "Rate",    "Median",
                                "Mean",    "P1",       "P99",        "Jitter",  "MaxGap",
                                "Lost",    "LostSpan", "Reversals",  "CountsX", "CountsY"};
// Without thousands grouping: the columns of figures line up, and a grouped
// "1 973" would read as two values.
QString UngroupedNumber(double value, int decimals) {
    // The default locale still picks the decimal mark, so 1973 with one decimal shows as "1973,0"
    // under a Polish locale and "1973.0" under an English one.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// QString::number ignores the locale, so whole counts never get separators either.
QString Whole(std::int64_t value) {
    return QString::number(value);
}

// A polling period as people name it: "1 ms", "125 µs".
QString Period(std::uint32_t us) {
    // Only whole milliseconds take the ms form: 1000 gives "1 ms", 125 gives "125 µs" and 2500
    // stays "2500 µs".
    if (us % 1000 == 0)
        return QStringLiteral("%1 ms").arg(us / 1000);
    return QStringLiteral("%1 µs").arg(us);
}

// Why a file failed, in the command line's words, as a sentence of the
// status line.
QString FileSentence(int error, capture::FileUse use, const QString& name) {
    // Callers come here only when error is non-zero; zero is reported as success before this is
    // reached.
    return translations::AsSentence(translations::FileFailure(error, use, name), name);
}

// How the host polls the mouse, from what the feed read in sysfs.
QString UsbText(const capture::UsbPolling& usb) {
    // A missing endpoint interval means the device is not on USB. The rate divides a second by the
    // interval, so 125 µs reads "125 µs (8000 Hz)"; std::max keeps a zero interval from dividing
    // by zero.
    QString text =
        usb.endpointIntervalUs
            ? AnalysisPage::tr("host odpytuje co %1 (%2 Hz)")
                  .arg(Period(std::uint32_t(*usb.endpointIntervalUs)))
                  .arg(1000000 / std::max(1, *usb.endpointIntervalUs))
            : AnalysisPage::tr("urządzenie nie jest podłączone przez USB");
    // A set mousepoll is mentioned whatever the bus; "none" is added only when a USB interval was
    // found, since otherwise it says nothing.
    if (usb.mousepollMs > 0)
        text += AnalysisPage::tr("; usbhid mousepoll = %1 ms zastępuje ten okres")
                    .arg(usb.mousepollMs);
    else if (usb.endpointIntervalUs)
        text += AnalysisPage::tr("; usbhid mousepoll: brak");
    return text;
}

} // namespace

// The widgets must exist before anything below touches area_, the buttons or device_, so
// createComponents() runs first.
AnalysisPage::AnalysisPage(capture::DeviceFeed& feed, QWidget* parent)
    : QWidget(parent), feed_(feed) {
    setObjectName(QStringLiteral("pgAnalysis"));
    createComponents();
    // The pacer turns any number of request() calls within one display frame into a single frame()
    // call.
    pacer_ = new ui::FramePacer(this, [this] { frame(); });
    // The area hands over each pointer event with its own time stamp; areaReport() decides whether
    // it counts.
    area_->report = [this](const capture::Report& r, timing::TimeStamp stamp) {
        areaReport(r, stamp);
    };
    // The feed's signals drive the device list, the live reports and the scheduling line for as
    // long as the page exists.
    connect(&feed_, &capture::DeviceFeed::devicesChanged, this, &AnalysisPage::devicesChanged);
    connect(&feed_, &capture::DeviceFeed::reportsArrived, this, &AnalysisPage::feedReports);
    connect(&feed_, &capture::DeviceFeed::schedulingChanged, this, &AnalysisPage::showScheduling);
    connect(record_, &QPushButton::clicked, this, &AnalysisPage::startRecording);
    connect(stop_, &QPushButton::clicked, this, &AnalysisPage::stopRecording);
    connect(clear_, &QPushButton::clicked, this, &AnalysisPage::clear);
    connect(open_, &QPushButton::clicked, this, [this] { chooseAndOpen(Recording); });
    connect(compare_, &QPushButton::clicked, this, [this] { chooseAndOpen(Compared); });
    // The loader and the summary worker are children of the page, so Qt deletes them with it.
    loader_ = new RecordingLoader(this);
    summary_ = new BackgroundWork(this);
    connect(cancelLoad_, &QPushButton::clicked, this, &AnalysisPage::cancelLoad);
    connect(loader_, &RecordingLoader::progressed, this, &AnalysisPage::showLoadProgress);
    connect(loader_, &RecordingLoader::finished, this, &AnalysisPage::recordingLoaded);
    connect(saveEvemu_, &QPushButton::clicked, this, &AnalysisPage::chooseAndSaveEvemu);
    connect(saveCsv_, &QPushButton::clicked, this, &AnalysisPage::chooseAndSaveCsv);
    // While devicesChanged() rebuilds the list this signal is blocked, which is why that method
    // calls deviceChosen() itself.
    connect(device_, &QComboBox::currentIndexChanged, this, &AnalysisPage::deviceChosen);
    // Fills the device list, the access and scheduling lines and the USB row once, before the
    // first show.
    devicesChanged();
    showButtons();
}

// May be given null, which hides the compositor column and rows and puts `absent` on the
// compositor line.
void AnalysisPage::setCompositor(CompositorSource* source, const QString& absent) {
    compositor_ = source;
    compositorAbsent_ = absent;
    for (QWidget* w : compositorOnly_)
        w->setVisible(source != nullptr);
    plots_->setCompositorShown(source != nullptr);
    if (source)
        connect(source, &CompositorSource::reportsArrived, this, [this](auto reports) {
            // Compositor reports are stamped on arrival with the monotonic clock; the session says
            // whether it took them, and only then, and only on a visible page, is a frame
            // requested.
            if (session_.addCompositorReports(reports, timing::MonotonicMicros()) && isVisible())
                pacer_->request();
        });
    showCompositor();
}

// Three states of the compositor line: no source gives the reason it is absent; millisecond stamps
// give a precision warning; otherwise the line is emptied.
void AnalysisPage::showCompositor() {
    if (!compositor_)
        compositorLine_->setMessage(compositorAbsent_);
    else if (compositor_->millisecondStamps())
        compositorLine_->setMessage(
            tr("Kompozytor podaje czas w pełnych milisekundach: jego interwały i opóźnienie są "
               "dokładne tylko do 1 ms, zliczenia w pełni."));
    else
        compositorLine_->setMessage(QString());
}

AnalysisPage::~AnalysisPage() {
    // The summary's thread reads the session, which goes before the
    // children do.
    summary_->cancel();
}

// Source bar on top; below it the statistics and measuring area on the left, and the plots on the
// right with all the spare width (stretch 1).
void AnalysisPage::createComponents() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(createSourceBar());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(createStatistics());
    area_ = ui::Named(new ui::ReportArea(this), QStringLiteral("areaAnalysis"));
    area_->setAccessibleName(tr("Pole pomiaru zdarzeń okna"));
    area_->setMinimumSize(200, 160);
    left->addWidget(area_, 1);
    body->addLayout(left, 0);
    // The plots keep a reference to session_ and read it when refresh() is called from frame().
    plots_ = new AnalysisPlots(session_, this);
    connect(plots_, &AnalysisPlots::makerCpiChanged, this, &AnalysisPage::makerCpiChanged);
    body->addWidget(plots_, 1);
    // One handler for every plot's saved picture: error 0 means the file was written, anything
    // else becomes a failure sentence on the status line.
    const auto pictureSaved = [this](const QString& file, int error) {
        showStatus(error == 0 ? tr("Zapisano wykres do %1.").arg(file)
                              : FileSentence(error, capture::FileUse::Write, file));
    };
    // findChildren sees only the plots AnalysisPlots has already made, so those are the ones
    // connected here.
    for (ui::Plot* plot : plots_->findChildren<ui::Plot*>())
        connect(plot, &ui::Plot::pictureSaved, this, pictureSaved);
    for (ui::PathPlot* plot : plots_->findChildren<ui::PathPlot*>())
        connect(plot, &ui::PathPlot::pictureSaved, this, pictureSaved);
    page->addLayout(body, 1);
}

QWidget* AnalysisPage::createSourceBar() {
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QHBoxLayout;
    auto* deviceCaption = new QLabel(tr("Mysz:"), bar);
    device_ = ui::Named(new QComboBox(bar), QStringLiteral("cbxAnDevice"));
    device_->setAccessibleName(tr("Mierzone urządzenie"));
    device_->setMinimumContentsLength(24);
    deviceCaption->setBuddy(device_);
    controls->addWidget(deviceCaption);
    controls->addWidget(device_, 1);
    // Each call appends to the controls row, so the order of the calls below is the left-to-right
    // order of the buttons.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = ui::Named(new QPushButton(caption, bar), QLatin1String(name));
        controls->addWidget(b);
        return b;
    };
    record_ = button("btnAnRecord", tr("Nagrywaj"));
    stop_ = button("btnAnStop", tr("Zatrzymaj"));
    clear_ = button("btnAnClear", tr("Wyczyść"));
    clear_->setToolTip(tr("Usuwa raporty urządzenia i zdarzenia okna; otwarte nagrania zostają"));
    controls->addSpacing(12);
    open_ = button("btnAnOpen", tr("Otwórz nagranie…"));
    compare_ = button("btnAnCompare", tr("Porównaj z nagraniem…"));
    saveEvemu_ = button("btnAnSaveEvemu", tr("Zapisz nagranie (evemu)…"));
    saveCsv_ = button("btnAnSaveCsv", tr("Eksportuj CSV…"));
    rows->addLayout(controls);

    // Shown only while a recording is being read.
    auto* loading = new QHBoxLayout;
    // The progress bar and its cancel button form a second row; both stay hidden until
    // openRecording() shows them.
    loadBar_ = ui::Named(new QProgressBar(bar), QStringLiteral("barAnLoad"));
    loadBar_->setAccessibleName(tr("Wczytywanie nagrania"));
    cancelLoad_ = ui::Named(new QPushButton(tr("Przerwij"), bar), QStringLiteral("btnAnCancelLoad"));
    cancelLoad_->setToolTip(tr("Przerywa wczytywanie; otwarte nagrania zostają"));
    loading->addWidget(loadBar_, 1);
    loading->addWidget(cancelLoad_);
    rows->addLayout(loading);
    loadBar_->hide();
    cancelLoad_->hide();

    // Each message line is added as its own row under the controls, in call order.
    auto line = [&](const char* name, const QString& what) {
        auto* l = ui::Named(new ui::MessageLine(what, bar), QLatin1String(name));
        rows->addWidget(l);
        return l;
    };
    access_ = line("lblAnAccess", tr("Dostęp do urządzeń"));
    // The access line alone gets dark red text, since it carries advice about devices that cannot
    // be read.
    QPalette warning = access_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x00));
    access_->setPalette(warning);
    scheduling_ = line("lblAnScheduling", tr("Szeregowanie wątku odczytu"));
    compositorLine_ = line("lblAnCompositor", tr("Źródło „Kompozytor”"));
    status_ = line("lblAnStatus", tr("Komunikat"));
    return bar;
}

// Row 0 holds the source headers, column 0 the statistic names, and cell (stat + 1, s + 1) the
// label kept in stats_[stat][s]; rows spanning all source columns follow for the grid, USB,
// latency and window timing.
QWidget* AnalysisPage::createStatistics() {
    auto* box = ui::Named(new QGroupBox(tr("Statystyki"), this), QStringLiteral("gbxAnStatistics"));
    auto* layout = new QGridLayout(box);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(1);
    // Translated names in Stat order; they label the rows and, lowercased, make up each value
    // label's description.
    const QString statNames[] = {tr("Raporty"),
                                 tr("Raporty z ruchem"),
                                 tr("Czas ruchu"),
                                 tr("Częstotliwość w ruchu"),
                                 tr("Interwał: mediana"),
                                 tr("Interwał: średnia"),
                                 tr("Interwał: 1. percentyl"),
                                 tr("Interwał: 99. percentyl"),
                                 tr("Rozrzut interwałów (odchylenie std.)"),
                                 tr("Najdłuższa przerwa w ruchu"),
                                 tr("Utraty danych (SYN_DROPPED)"),
                                 tr("Czas utraconych danych"),
                                 tr("Cofnięcia czasu (pominięte)"),
                                 tr("Suma zliczeń X"),
                                 tr("Suma zliczeń Y")};
    for (int s = 0; s < SourceCount; ++s) {
        auto* header = new QLabel(SourceName(Source(s)), box);
        QPalette p = header->palette();
        p.setColor(QPalette::WindowText, SourceColor(Source(s)));
        header->setPalette(p);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        layout->addWidget(header, 0, s + 1, Qt::AlignRight);
        // The compositor's header is collected so setCompositor() can show or hide the whole
        // column.
        if (s == Compositor)
            compositorOnly_.push_back(header);
    }
    for (int stat = 0; stat < StatCount; ++stat) {
        layout->addWidget(new QLabel(statNames[stat], box), stat + 1, 0);
        for (int s = 0; s < SourceCount; ++s) {
            // Each cell is described by source and statistic, and named from the two key tables,
            // for example lblAnMedianCompositor.
            auto* value = new ui::ValueLabel(
                SourceName(Source(s)) + QStringLiteral(": ") + statNames[stat].toLower(), box);
            ui::Named(value, QStringLiteral("lblAn%1%2")
                                 .arg(QLatin1String(StatKeys[stat]), QLatin1String(SourceKeys[s])));
            // Wide enough for an eight-digit value with one decimal and its unit, so a column does
            // not widen as figures grow.
            value->setMinimumWidth(
                value->fontMetrics().horizontalAdvance(QStringLiteral("00000000.0 µs")));
            stats_[stat][s] = value;
            layout->addWidget(value, stat + 1, s + 1);
            if (s == Compositor)
                compositorOnly_.push_back(value);
        }
    }
    // The header row plus one row per statistic come first, so with 15 statistics the first wide
    // row is row 16.
    int row = StatCount + 1;
    // Each call takes the next free row and spans every source column; with `compositor` set, both
    // label and value join compositorOnly_.
    auto wide = [&](const QString& name, const QString& caption, const QString& what,
                    bool compositor = false) {
        auto* label = new QLabel(caption, box);
        layout->addWidget(label, row, 0);
        auto* value = ui::Named(new ui::ValueLabel(what, box), name);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(value, row++, 1, 1, SourceCount);
        if (compositor)
            compositorOnly_.insert(compositorOnly_.end(), {label, value});
        return value;
    };
    // One polling-grid row per source, in Source order, stored in grid_ by the same index.
    for (int s = 0; s < SourceCount; ++s)
        grid_[s] = wide(QStringLiteral("lblAnGrid%1").arg(QLatin1String(SourceKeys[s])),
                        tr("Siatka: %1").arg(SourceName(Source(s)).toLower()),
                        SourceName(Source(s)) + QStringLiteral(": ") + tr("siatka odpytywania"),
                        s == Compositor);

    usb_ = wide(QStringLiteral("lblAnUsb"), tr("Port USB"), tr("Odpytywanie przez port USB"));
    latencyMedian_ = wide(QStringLiteral("lblAnLatencyMedian"), tr("Opóźnienie: mediana"),
                            tr("Opóźnienie okna za urządzeniem: mediana"));
    latencyP99_ = wide(QStringLiteral("lblAnLatencyP99"), tr("Opóźnienie: 99. percentyl"),
                         tr("Opóźnienie okna za urządzeniem: 99. percentyl"));
    compositorLatencyMedian_ =
        wide(QStringLiteral("lblAnCompositorLatencyMedian"), tr("Od kompozytora: mediana"),
             tr("Opóźnienie okna za kompozytorem: mediana"), true);
    compositorLatencyP99_ =
        wide(QStringLiteral("lblAnCompositorLatencyP99"), tr("Od kompozytora: 99. percentyl"),
             tr("Opóźnienie okna za kompozytorem: 99. percentyl"), true);
    bunching_ = wide(QStringLiteral("lblAnBunching"), tr("Okno: w grupach"),
                       tr("Zdarzenia okna mniej niż 100 µs po poprzednim"));
    shortestGap_ = wide(QStringLiteral("lblAnShortestGap"), tr("Okno: najkrótszy odstęp"),
                          tr("Najkrótszy odstęp zdarzeń okna według licznika procesora"));
    // Shown by setCompositor() when there is a compositor to read.
    for (QWidget* w : compositorOnly_)
        w->hide();
    return box;
}

void AnalysisPage::setMakerCpi(int cpi) {
    plots_->setMakerCpi(cpi);
}

// The chosen device id is remembered before the list is rebuilt, then chosen again by id, so a
// device that stays keeps its place even if its position in the list moves.
void AnalysisPage::devicesChanged() {
    const int chosen = chosenDevice();
    const QSignalBlocker block(device_);
    device_->clear();
    for (const capture::DeviceFeed::Device& d : feed_.devices()) {
        QString text = QStringLiteral("%1 (%2)").arg(QString::fromStdString(d.info.name),
                                                     QString::fromStdString(d.info.node));
        if (!d.present)
            text += tr(" — odłączone");
        else if (!d.readable())
            text += QStringLiteral(" — ") + translations::AccessReason(d.access, d.openError);
        device_->addItem(text, d.id);
    }
    // An empty list gets a placeholder whose data is 0, so chosenDevice() reads 0 for it.
    if (device_->count() == 0)
        device_->addItem(tr("brak myszy do odczytu"), 0);
    // findData gives -1 when the old id is gone, and the first item is taken instead.
    const int again = device_->findData(chosen);
    device_->setCurrentIndex(again >= 0 ? again : 0);
    access_->setMessage(AccessAdviceOf(&feed_));
    showScheduling();
    // Needed because the blocker kept currentIndexChanged from reaching deviceChosen().
    deviceChosen();
}

void AnalysisPage::showScheduling() {
    const std::optional<capture::Scheduling> got = feed_.scheduling();
    scheduling_->setMessage(
        got ? tr("Wątek odczytu urządzeń: %1").arg(translations::SchedulingText(*got)) : QString());
}

// With no current item the data is an invalid QVariant, and toInt() turns that into 0.
int AnalysisPage::chosenDevice() const {
    return device_->currentData().toInt();
}

// The device id is looked up in the feed's current list; an id not found there, such as the
// placeholder's, passes an empty DeviceInfo and leaves the USB row without a measurement.
void AnalysisPage::deviceChosen() {
    const auto& devices = feed_.devices();
    const int id = chosenDevice();
    const auto it =
        std::find_if(devices.begin(), devices.end(), [id](const auto& d) { return d.id == id; });
    const bool known = it != devices.end();
    // chooseDevice() returns true when the session changed; the summary worker is then stopped
    // before the redraw, as it reads the session.
    if (session_.chooseDevice(id, known ? it->info : capture::DeviceInfo{}, timing::MonotonicMicros())) {
        summary_->cancel();
        frame();
    }
    usb_->setValue(known ? UsbText(it->usb) : ui::NoMeasurement());
}

// A second press while recording does nothing. The summary worker is cancelled before start()
// resets the run it may be reading, and the device list is locked for the length of the run.
void AnalysisPage::startRecording() {
    if (session_.recording())
        return;
    summary_->cancel();
    session_.start(timing::MonotonicMicros());
    device_->setEnabled(false);
    area_->setHint(tr("Poruszaj myszą nad tym polem"));
    showButtons();
}

// Stopping twice does nothing. The redraw right after the stop shows the live summaries until the
// exact ones arrive.
void AnalysisPage::stopRecording() {
    if (!session_.recording())
        return;
    session_.stop();
    device_->setEnabled(true);
    area_->setHint(tr("Naciśnij „Nagrywaj” i poruszaj myszą nad tym polem"));
    frame();
    // The run is over: exact percentiles from every kept interval, a pass
    // over all of them, off the window thread.
    summary_->start([this](const std::atomic<bool>& cancel, const BackgroundWork::Post&) {
        // The worker passes the cancel flag into the pass so a cancel can cut it short; the result
        // is captured by value into the function that stores it, redraws and emits
        // runSummarised().
        const analysis::AnalysisSession::LiveSummaries exact = session_.exactSummaries(cancel);
        return [this, exact] {
            session_.setExactSummaries(exact);
            frame();
            emit runSummarised();
        };
    });
}

// Cancels the summary worker before clearing, since the worker reads the data being cleared.
void AnalysisPage::clear() {
    summary_->cancel();
    session_.clear(timing::MonotonicMicros());
    frame();
}

// Window events count only during a recording; outside one they are dropped here, before the
// session sees them.
void AnalysisPage::areaReport(const capture::Report& report, timing::TimeStamp stamp) {
    if (!session_.recording())
        return;
    session_.addWindowReport(report, stamp);
    pacer_->request();
}

// The session decides whether the reports belong to the chosen device; a redraw is requested only
// if it took them and the page is visible.
void AnalysisPage::feedReports(int deviceId, std::span<const capture::Report> reports) {
    if (session_.addDeviceReports(deviceId, reports, timing::MonotonicMicros()) && isVisible())
        pacer_->request();
}

// The analysis runs even while hidden so the session stays current; the widgets are skipped and
// brought up to date by showEvent() when the page returns.
void AnalysisPage::frame() {
    session_.analyse();
    if (!isVisible())
        return;
    showCompositor();
    showStatistics();
    plots_->refresh();
    showButtons();
}

void AnalysisPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frame();
}

void AnalysisPage::showStatistics() {
    for (int i = 0; i < SourceCount; ++i) {
        const Source s = Source(i);
        const analysis::AnalysisSource& source = session_.source(s);
        const analysis::IntervalSummary& m = source.summary;
        auto set = [&](Stat stat, const QString& text) { stats_[stat][s]->setValue(text); };
        if (source.empty()) {
            for (int stat = 0; stat < StatCount; ++stat)
                set(Stat(stat), ui::NoMeasurement());
            grid_[s]->setValue(ui::NoMeasurement());
            continue;
        }
        const bool intervals = m.intervalUs.count > 0;
        auto us = [&](double value, int decimals) {
            return intervals ? UngroupedNumber(value, decimals) + tr(" µs") : ui::NoMeasurement();
        };
        set(Reports, Whole(std::int64_t(m.reports)));
        set(MotionReports, Whole(std::int64_t(m.motionReports)));
        set(MotionTime, UngroupedNumber(double(m.motionUs) / 1e6, 3) + tr(" s"));
        set(Rate, m.rateKnown() ? UngroupedNumber(m.rateHz, 1) + tr(" Hz") : ui::NoMeasurement());
        set(Median, us(m.intervalUs.median, 1));
        set(Mean, us(m.intervalUs.mean, 1));
        set(P1, us(m.intervalUs.p1, 1));
        set(P99, us(m.intervalUs.p99, 1));
        set(Jitter, us(m.intervalUs.stddev, 1));
        set(LargestGap, us(m.intervalUs.max, 0));
        set(Lost, Whole(std::int64_t(m.lost)));
        set(LostSpan, UngroupedNumber(double(m.lostSpanUs) / 1e3, 1) + tr(" ms"));
        set(Reversals, Whole(std::int64_t(m.timeReversals)));
        set(CountsX, Whole(m.countsX));
        set(CountsY, Whole(m.countsY));
        // A found grid of 1000 µs whose rateHz() is 1000, with slotUse 0.87, reads "siatka 1 ms:
        // 1000 Hz; ruch w 87 % szczelin".
        const analysis::GridResult& g = m.grid;
        QString line = g.found() ? tr("siatka %1: %2 Hz; ruch w %3 % szczelin")
                                       .arg(Period(g.periodUs))
                                       .arg(UngroupedNumber(g.rateHz(), 0))
                                       .arg(UngroupedNumber(g.slotUse * 100, 0))
                                 : tr("nie widać stałego okresu odpytywania");
        // More than one segment means the period changed during the run; the count is appended.
        if (g.segments.size() > 1)
            line += tr(" (odcinki o różnych okresach: %1)").arg(g.segments.size());
        grid_[s]->setValue(line);
    }
    // Window latency is measured twice, once from the device and once from the compositor, each in
    // its own pair of rows.
    showLatency(Device, latencyMedian_, latencyP99_);
    showLatency(Compositor, compositorLatencyMedian_, compositorLatencyP99_);
    // Bunching is reported only when there are at least two window events; with a bunchedShare of
    // 0.125, 5 of 40 events reads "12.5 % (5 z 40)".
    const analysis::DeliverySummary d = session_.delivery(Device);
    bunching_->setValue(d.windowEvents > 1 ? tr("%1 % (%2 z %3)")
                                                   .arg(UngroupedNumber(d.bunchedShare * 100, 1))
                                                   .arg(d.bunched)
                                                   .arg(d.windowEvents)
                                             : ui::NoMeasurement());
    // A negative gap means none was measured, and a CpuHz of 0 means the tick rate is unknown;
    // either case shows the no-measurement mark.
    const std::int64_t gapTicks = session_.shortestWindowGapTicks();
    shortestGap_->setValue(
        gapTicks >= 0 && timing::CpuHz > 0
            ? UngroupedNumber(timing::TicksToMicros(gapTicks, timing::CpuHz), 2) +
                  tr(" µs")
            : ui::NoMeasurement());
}

// When the source's stamps come from another clock than the window's, the median row carries the
// reason instead of a number, while the p99 row still shows a value or the no-measurement mark.
void AnalysisPage::showLatency(Source from, ui::ValueLabel* median, ui::ValueLabel* p99) {
    const analysis::DeliverySummary d = session_.delivery(from);
    const bool matched = d.latencyUs.count > 0;
    if (session_.onOtherClock(from))
        median->setValue(from == Device
                             ? tr("nie do zmierzenia: mysz podaje czas innego zegara niż okno")
                             : tr("nie do zmierzenia: kompozytor podaje czas innego zegara niż "
                                  "okno"));
    else
        median->setValue(matched ? UngroupedNumber(d.latencyUs.median, 0) + tr(" µs") : ui::NoMeasurement());
    p99->setValue(matched ? UngroupedNumber(d.latencyUs.p99, 0) + tr(" µs") : ui::NoMeasurement());
}

// Runs on every visible frame, so the save buttons follow the session and the idle hint is put
// back whenever no recording is running.
void AnalysisPage::showButtons() {
    record_->setEnabled(!session_.recording());
    stop_->setEnabled(session_.recording());
    saveEvemu_->setEnabled(session_.canSaveEvemu());
    saveCsv_->setEnabled(session_.canSaveCsv());
    if (!session_.recording())
        area_->setHint(tr("Naciśnij „Nagrywaj” i poruszaj myszą nad tym polem"));
}

void AnalysisPage::showStatus(const QString& text) {
    status_->setMessage(text);
}

// An empty name, as from a cancelled dialog, begins nothing and returns false. The slot, path and
// name are stored before the load starts because recordingLoaded() and askForDevice() read them
// when it ends.
bool AnalysisPage::openRecording(const QString& file, Source slot, unsigned chosen) {
    if (file.isEmpty())
        return false;
    loadSlot_ = slot;
    loadFile_ = file;
    loadName_ = QFileInfo(file).fileName();
    loader_->start(file, chosen);
    // A busy bar until the first piece tells how much there is to read.
    loadBar_->setRange(0, 0);
    showLoading(true);
    showStatus(tr("Wczytywanie nagrania %1…").arg(loadName_));
    return true;
}

// cancel() returns false when there was nothing to stop; then the progress row, the status line
// and the signal are left alone.
void AnalysisPage::cancelLoad() {
    if (!loader_->cancel())
        return;
    showLoading(false);
    showStatus(tr("Przerwano wczytywanie nagrania %1; nic się nie zmieniło.").arg(loadName_));
    emit recordingOpened(false);
}

void AnalysisPage::showLoading(bool on) {
    loadBar_->setVisible(on);
    cancelLoad_->setVisible(on);
}

void AnalysisPage::showLoadProgress(qint64 read, qint64 size) {
    // Per mille: a file's size may pass an int's range.
    if (size <= 0)
        return;
    loadBar_->setRange(0, 1000);
    // Reading 750000 of 3000000 bytes gives 250 per mille, a quarter of the bar; std::min keeps a
    // read count past the size at 1000. A size of 0 or less leaves the busy bar running.
    loadBar_->setValue(int(std::min(read, size) * 1000 / size));
}

// Three outcomes, checked in this order: the file needs a device chosen, the read failed, or the
// recording is taken. The first two leave every source as it was.
void AnalysisPage::recordingLoaded(const std::shared_ptr<analysis::AnalysisSource>& source,
                                   const capture::RecordingError& error) {
    showLoading(false);
    if (error.choice != capture::ChoiceError::None) {
        askForDevice(error);
        emit recordingOpened(false);
        return;
    }
    if (error.failed()) {
        showStatus(translations::AsSentence(translations::RecordingFailure(error, loadName_),
                                            loadName_));
        emit recordingOpened(false);
        return;
    }
    // The count is taken before the move, because the moved-from log cannot be relied on
    // afterwards.
    const std::size_t reports = source->log.size();
    session_.setRecording(loadSlot_, std::move(*source));
    // A count after a colon reads right in Polish whatever the number,
    // where "%n raportów" would need three forms.
    QString status =
        tr("Otwarto nagranie %1 (raportów: %2).").arg(loadName_).arg(qulonglong(reports));
    // A non-zero cutLine means only part of the file was read, and that is added after the count.
    if (error.cutLine != 0)
        status += QLatin1Char(' ') +
                  translations::AsSentence(translations::RecordingCut(error, loadName_), loadName_);
    showStatus(status);
    frame();
    emit recordingOpened(true);
}

// The dialog's callback captures the file and slot by value, so a load started meanwhile cannot
// redirect it. The list index counts from 0 and `chosen` from 1, so the first device is opened
// with 1.
void AnalysisPage::askForDevice(const capture::RecordingError& error) {
    showStatus(tr("Nagranie %1 ma kilka urządzeń; wybierz, które czytać.").arg(loadName_));
    ui::AskForItem(this, tr("Wybierz urządzenie"),
                   tr("Które urządzenie nagrania %1 czytać?").arg(loadName_),
                   translations::DeviceLines(error),
                   [this, file = loadFile_, slot = loadSlot_](int index) {
                       openRecording(file, slot, unsigned(index + 1));
                   });
}

// The path goes to the writer in the file system's encoding; the session writes the device's
// reports through the sink, and 0 means the file was written.
bool AnalysisPage::saveEvemu(const QString& file) {
    const int error =
        capture::WriteFileThrough(QFile::encodeName(file).constData(),
                                  [this](const capture::ByteSink& sink) {
                                      return session_.writeEvemu(sink);
                                  });
    showStatus(error == 0 ? tr("Zapisano raporty urządzenia do %1.").arg(file)
                          : FileSentence(error, capture::FileUse::Write, file));
    return error == 0;
}

// Same path as saveEvemu(), but the session writes its CSV export, which holds the live sources.
bool AnalysisPage::saveCsv(const QString& file) {
    const int error = capture::WriteFileThrough(
        QFile::encodeName(file).constData(),
        [this](const capture::ByteSink& sink) { return session_.writeCsv(sink); });
    showStatus(error == 0 ? tr("Zapisano źródła na żywo do %1.").arg(file)
                          : FileSentence(error, capture::FileUse::Write, file));
    return error == 0;
}

// The slot picks the dialog title and receives the file; `chosen` stays 0, so the file decides
// which device is read.
void AnalysisPage::chooseAndOpen(Source slot) {
    ui::AskForFile(this, slot == Recording ? tr("Otwórz nagranie") : tr("Porównaj z nagraniem"),
                   tr("Nagrania evemu i libinput record (*.evemu *.events *.txt *.yml "
                      "*.yaml);;Wszystkie pliki (*)"),
                   QFileDialog::AcceptOpen,
                   [this, slot](const QString& file) { openRecording(file, slot); });
}

void AnalysisPage::chooseAndSaveEvemu() {
    ui::AskForFile(this, tr("Zapisz nagranie"), tr("Nagrania evemu (*.evemu)"),
                   QFileDialog::AcceptSave, [this](const QString& file) { saveEvemu(file); });
}

void AnalysisPage::chooseAndSaveCsv() {
    // The window's and the compositor's events have no place in evemu, so the
    // CSV holds them, but it is an export: no reader opens it again.
    ui::AskForFile(this, tr("Eksportuj CSV (do arkusza; program go nie otwiera ponownie)"),
                   tr("Pliki CSV (*.csv)"), QFileDialog::AcceptSave,
                   [this](const QString& file) { saveCsv(file); });
}
