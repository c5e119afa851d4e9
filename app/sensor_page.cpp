/*
 * Builds the sensor tab and keeps it in step with a SensorSession, which holds every measurement:
 * passes over a ruler, pixels per count, rest noise and the hwdb entry. Input reaches the session
 * from the feed's device reports (which the FlawPanel also gets), from pointer events over the
 * ReportArea, and from the pass, rest, clear and CPI controls. A control change updates the
 * session, then calls showControls, refresh or both. Device reports only ask the FramePacer for a
 * refresh. A half-second timer redraws the noise box while a rest runs. refresh redraws every box
 * from the session.
 */
#include "app/sensor_page.h"

#include "analysis/cpi_travel.h"
#include "app/flaw_panel.h"
#include "app/present_devices.h"
#include "edge/device_feed.h"
#include "edge/monotonic_clock.h"
#include "translations/pass_note.h"
#include "ui/device_bar.h"
#include "ui/frame_pacer.h"
#include "ui/named.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using analysis::AccelVerdict;
using analysis::Axis;

namespace {

// A caption of a grid, with room above its text for the accent of a
// capital (Ś), which the font's height alone leaves no room for.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Example: a font 17 px high gives a caption at least 23 px high.
    label->setMinimumHeight(label->fontMetrics().height() + 6);
    return label;
}

// A value label whose text reads from the left and wraps, for sentences.
ui::ValueLabel* SentenceLabel(const QString& what, QWidget* parent, const char* name) {
    auto* label = ui::Named(new ui::ValueLabel(what, parent), name);
    // Top-left, so a sentence of several lines starts where its box does.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// In the user's locale with its thousands grouping: these figures stand alone.
QString LocalNumber(double value, int decimals) {
    // Example: in a Polish locale, LocalNumber(1234.5, 1) reads 1 234,5 with the locale's group
    // separator.
    return QLocale().toString(value, 'f', decimals);
}

QString Signed(double value, int decimals) {
    // Only positive values get a sign added; negatives keep the locale's minus and zero stays
    // bare. In an English locale, 2.5 reads +2.5 and 0 reads 0.0 at one decimal.
    return (value > 0 ? QStringLiteral("+") : QString()) + LocalNumber(value, decimals);
}

QString AxisName(Axis axis) {
    // Any value other than X reads Y.
    return axis == Axis::X ? QStringLiteral("X") : QStringLiteral("Y");
}

// Matches the eight header labels and the eight cells that showPasses fills for each pass row.
constexpr int PassColumns = 8;

} // namespace

// Order matters here. makeNoiseBox and makeHwdbBox create rest_ and copy_, which the connections
// further down need. Every box and flaws_ must exist before the first refresh.
SensorPage::SensorPage(capture::DeviceFeed* feed, QWidget* parent) : QWidget(parent), feed_(feed) {
    setObjectName(QStringLiteral("SensorPage"));

    auto* bar = new QHBoxLayout;
    // The device bar goes in bar, the row above the tabs, and its choice is passed to both the
    // session and flaws_.
    devices_ = new ui::DeviceBar(QStringLiteral("Sensor"),
                                 {tr("Mysz:"),
                                  tr("Mysz, której zliczenia są mierzone"),
                                  tr("Dostęp do myszy"),
                                  {tr("brak myszy")}},
                                 bar, this);

    travel_ = ui::Named(new QComboBox(this), "cbxSensorTravel");
    travel_->setAccessibleName(tr("Długość przejazdu wzdłuż linijki"));
    // The data is the machine spelling the command line takes as well.
    travel_->addItem(tr("5 cm"), QStringLiteral("5cm"));
    travel_->addItem(tr("10 cm"), QStringLiteral("10cm"));
    travel_->addItem(tr("20 cm"), QStringLiteral("20cm"));
    travel_->addItem(tr("2 cale"), QStringLiteral("2in"));
    travel_->addItem(tr("4 cale"), QStringLiteral("4in"));
    travel_->addItem(tr("8 cali"), QStringLiteral("8in"));
    // Starts on the second entry, 10 cm.
    travel_->setCurrentIndex(1);

    axis_ = new QButtonGroup(this);
    auto* axisX = ui::Named(new QRadioButton(QStringLiteral("X"), this), "rbtSensorAxisX");
    axisX->setAccessibleName(tr("Oś X: mysz przesuwana w bok"));
    auto* axisY = ui::Named(new QRadioButton(QStringLiteral("Y"), this), "rbtSensorAxisY");
    axisY->setAccessibleName(tr("Oś Y: mysz przesuwana do siebie i od siebie"));
    // Button ids are the Axis values, so togglePass can cast checkedId back to an Axis.
    axis_->addButton(axisX, int(Axis::X));
    axis_->addButton(axisY, int(Axis::Y));
    // One button is checked from the start, so the exclusive group's checkedId is always an axis,
    // never -1.
    axisX->setChecked(true);

    advertised_ = ui::Named(new QSpinBox(this), "spnSensorAdvertised");
    // The lowest value, 0, shows the special text instead of a number and stands for no maker's
    // CPI; the arrows step by 100.
    advertised_->setRange(0, analysis::MaxCpi);
    advertised_->setSingleStep(100);
    advertised_->setSpecialValueText(tr("nie podano"));
    advertised_->setAccessibleName(tr("CPI podane przez producenta"));

    pass_ = ui::Named(new QPushButton(tr("Początek przejazdu (Spacja)"), this), "btnSensorPass");
    pass_->setAccessibleName(tr("Początek lub koniec przejazdu"));
    clear_ = ui::Named(new QPushButton(tr("Wyczyść"), this), "btnSensorClear");
    clear_->setAccessibleName(tr("Wyczyść pomiary czujnika"));

    // Puts a label before its widget and makes it the widget's buddy, so the label's shortcut
    // moves focus to the widget.
    auto caption = [this](QBoxLayout* row, const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        row->addWidget(label);
        row->addWidget(buddy);
    };
    // The maker's CPI sits on the shared top row, beside the device choice.
    caption(bar, tr("CPI producenta:"), advertised_);

    auto* controls = new QHBoxLayout;
    caption(controls, tr("Przejazd:"), travel_);
    controls->addWidget(new QLabel(tr("Oś:"), this));
    controls->addWidget(axisX);
    controls->addWidget(axisY);
    controls->addWidget(pass_);
    controls->addWidget(clear_);
    controls->addStretch(1);

    area_ = ui::Named(new ui::ReportArea(this), "pbxSensorArea");
    area_->setHint(tr("Przejazd: Spacja, przesuń mysz wzdłuż linijki, Spacja"));
    area_->setAccessibleName(tr("Pole ruchu wskaźnika"));
    area_->setMinimumWidth(260);
    // The time stamp is not used; each event goes straight to the session.
    area_->report = [this](const capture::Report& report, timing::TimeStamp) {
        addWindowReport(report);
    };
    currentX_ = ui::Named(new ui::ValueLabel(tr("Bieżący przejazd: zliczenia X"), this),
                          "lblSensorCurrentX");
    currentY_ = ui::Named(new ui::ValueLabel(tr("Bieżący przejazd: zliczenia Y"), this),
                          "lblSensorCurrentY");
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(tr("Bieżący przejazd:"), this));
    for (const auto& [axis, count] :
         {std::pair{QStringLiteral("X"), currentX_}, std::pair{QStringLiteral("Y"), currentY_}}) {
        count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Wide enough for a count as long as -000000, so the row does not shift as the digits
        // grow.
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("-000000")));
        current->addSpacing(12);
        current->addWidget(new QLabel(axis, this));
        current->addWidget(count);
    }
    current->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(area_, 1);
    left->addLayout(current);

    auto* lower = new QHBoxLayout;
    lower->addWidget(makeNoiseBox(), 2);
    lower->addWidget(makeHwdbBox(), 3);
    // The right column splits its height 3:2:2 among passes, acceleration and the lower row; the
    // lower row splits 2:3 between noise and hwdb.
    auto* right = new QVBoxLayout;
    right->addWidget(makePassBox(), 3);
    right->addWidget(makeAccelerationBox(), 2);
    right->addLayout(lower, 2);

    auto* body = new QHBoxLayout;
    // The area takes two parts of the width and the boxes three.
    body->addLayout(left, 2);
    body->addLayout(right, 3);
    auto* resolution = new QWidget(this);
    auto* resolutionLayout = new QVBoxLayout(resolution);
    resolutionLayout->addLayout(controls);
    resolutionLayout->addLayout(body, 1);

    // flaws_ gets the same feed, and chooseDevice and addDeviceReports hand it the device choice
    // and reports alongside the session.
    flaws_ = new FlawPanel(feed_, this);
    parts_ = ui::Named(new QTabWidget(this), "tabSensorParts");
    parts_->setAccessibleName(tr("Części zakładki Czujnik"));
    parts_->addTab(resolution, tr("Rozdzielczość i przyspieszenie"));
    parts_->addTab(flaws_, tr("Wady czujnika"));
    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addWidget(parts_, 1);

    // Space works wherever the focus is on this page, so the hand on the
    // mouse never has to aim at the button.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    // On the flaws part, Space goes to the panel. On the resolution part, it acts only while pass_
    // is enabled, so Space follows the button's rule and cannot start a pass without a readable
    // mouse.
    connect(space, &QShortcut::activated, this, [this] {
        if (parts_->currentWidget() == flaws_)
            flaws_->toggleCurrent();
        else if (pass_->isEnabled())
            togglePass();
    });
    connect(pass_, &QPushButton::clicked, this, [this] { togglePass(); });
    connect(clear_, &QPushButton::clicked, this, [this] { clear(); });
    connect(rest_, &QPushButton::clicked, this, [this] { toggleRest(); });
    // copy_ is enabled only while hwdbText is non-empty (see showHwdb), so a click copies a whole
    // entry.
    connect(copy_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(hwdbText()); });
    // This also fires when setMakerCpi changes the value, so makerCpiChanged follows changes made
    // from code too. Setting the same value again emits nothing.
    connect(advertised_, &QSpinBox::valueChanged, this, [this](int cpi) {
        session_.setAdvertisedCpi(cpi);
        refresh();
        emit makerCpiChanged(cpi);
    });
    connect(devices_, &ui::DeviceBar::deviceChosen, this, [this](int id) { chooseDevice(id); });

    // Device reports only ask the pacer for a refresh, and the pacer is what then calls refresh.
    pacer_ = new ui::FramePacer(this, [this] { refresh(); });
    restClock_ = new QTimer(this);
    // While a rest runs, showNoise redraws the rest time every 500 ms; showControls starts and
    // stops this timer.
    restClock_->setInterval(500);
    connect(restClock_, &QTimer::timeout, this, [this] { showNoise(); });
    // Without a feed, no device lists or reports arrive, but the page is still built and drawn.
    if (feed_) {
        connect(feed_, &capture::DeviceFeed::devicesChanged, this, [this] { listDevices(); });
        connect(feed_, &capture::DeviceFeed::reportsArrived, this,
                [this](int id, std::span<const capture::Report> reports) {
                    addDeviceReports(id, reports);
                });
    }
    // The device bar is filled once now; devicesChanged refills it later.
    listDevices();
    refresh();
}

QWidget* SensorPage::makePassBox() {
    auto* box = new QGroupBox(tr("Rozdzielczość czujnika z przejazdów"), this);
    // Starts with no rows; showPasses appends one row per pass.
    table_ = ui::Named(new QTableWidget(0, PassColumns, box), "tblSensorPasses");
    table_->setAccessibleName(tr("Przejazdy"));
    table_->setHorizontalHeaderLabels({tr("Nr"), tr("Oś"), tr("Droga"), tr("Zliczenia X"),
                                       tr("Zliczenia Y"), tr("CPI"), tr("W poprzek"),
                                       tr("Poza średnią")});
    // Columns 6 and 7 hold the share of counts across the axis and the reason a pass was left out
    // of the mean.
    table_->horizontalHeaderItem(6)->setToolTip(
        tr("Zliczenia w poprzek osi jako część zliczeń wzdłuż niej: krzywy przejazd zaniża CPI"));
    table_->horizontalHeaderItem(7)->setToolTip(
        tr("Przejazd z utratą danych albo ukośny (w poprzek ponad 35 % zliczeń wzdłuż osi) "
           "zaniża CPI i nie wchodzi do średniej"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    // The table never takes focus, so keys stay with the page's own widgets.
    table_->setFocusPolicy(Qt::NoFocus);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* grid = new QGridLayout;
    const QString columns[] = {tr("Przejazdy"), tr("Średnie CPI"), tr("Odch. std."),
                               tr("Najmniej–najwięcej"), tr("Względem producenta")};
    // Row 0 holds the five captions in columns 1 to 5; column 0 is kept for the axis names.
    for (int c = 0; c < 5; ++c) {
        auto* header = Caption(columns[c], box);
        header->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        grid->addWidget(header, 0, c + 1);
    }
    const char* names[2][5] = {{"lblSensorPassesX", "lblSensorMeanX", "lblSensorStdDevX",
                                "lblSensorRangeX", "lblSensorDeviationX"},
                               {"lblSensorPassesY", "lblSensorMeanY", "lblSensorStdDevY",
                                "lblSensorRangeY", "lblSensorDeviationY"}};
    // Rows 1 and 2 are X and Y. summary_ is indexed by the Axis value here and in showPasses, so
    // the two values must be 0 and 1.
    for (int a = 0; a < 2; ++a) {
        const QString axis = tr("Oś %1").arg(AxisName(Axis(a)));
        grid->addWidget(Caption(axis, box), a + 1, 0);
        std::array<ui::ValueLabel*, 5> cells{};
        for (int c = 0; c < 5; ++c) {
            // Each label is described by its axis and column, for example Oś X: Średnie CPI.
            cells[std::size_t(c)] =
                ui::Named(new ui::ValueLabel(QStringLiteral("%1: %2").arg(axis, columns[c]), box),
                          names[a][c]);
            grid->addWidget(cells[std::size_t(c)], a + 1, c + 1);
        }
        summary_[std::size_t(a)] = {cells[0], cells[1], cells[2], cells[3], cells[4]};
    }
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(table_, 1);
    layout->addLayout(grid);
    return box;
}

QWidget* SensorPage::makeAccelerationBox() {
    auto* box =
        new QGroupBox(tr("Przyspieszenie wskaźnika (zliczenia myszy a piksele na polu)"), this);
    auto* grid = new QGridLayout;
    const QString columns[] = {tr("Piksele na zliczenie"), tr("Zliczenia"), tr("Piksele")};
    for (int c = 0; c < 3; ++c) {
        auto* header = Caption(columns[c], box);
        header->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        grid->addWidget(header, 0, c + 1);
    }
    const QString mm = QStringLiteral(" mm/s");
    // The band captions carry the speed thresholds from analysis, so they follow any change there.
    const QString bandNames[] = {
        tr("Wolno (%1–%2%3)").arg(analysis::SlowFromMmPerS).arg(analysis::MediumFromMmPerS).arg(mm),
        tr("Średnio (%1–%2%3)")
            .arg(analysis::MediumFromMmPerS)
            .arg(analysis::FastFromMmPerS)
            .arg(mm),
        tr("Szybko (od %1%2)").arg(analysis::FastFromMmPerS).arg(mm)};
    const char* names[3][3] = {
        {"lblSensorSlowRatio", "lblSensorSlowCounts", "lblSensorSlowPixels"},
        {"lblSensorMediumRatio", "lblSensorMediumCounts", "lblSensorMediumPixels"},
        {"lblSensorFastRatio", "lblSensorFastCounts", "lblSensorFastPixels"}};
    // bandNames and names each hold three rows, so this loop needs SpeedBandCount to be 3.
    for (int b = 0; b < analysis::SpeedBandCount; ++b) {
        grid->addWidget(Caption(bandNames[b], box), b + 1, 0);
        std::array<ui::ValueLabel*, 3> cells{};
        for (int c = 0; c < 3; ++c) {
            cells[std::size_t(c)] = ui::Named(
                new ui::ValueLabel(QStringLiteral("%1: %2").arg(bandNames[b], columns[c]), box),
                names[b][c]);
            grid->addWidget(cells[std::size_t(c)], b + 1, c + 1);
        }
        bands_[std::size_t(b)] = {cells[0], cells[1], cells[2]};
    }
    verdict_ = SentenceLabel(tr("Ocena przyspieszenia"), box, "lblSensorAccelVerdict");
    advice_ = SentenceLabel(tr("Co zmienić"), box, "lblSensorAccelAdvice");
    // Selectable, so the settings commands in the advice can be copied.
    advice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addWidget(verdict_);
    layout->addWidget(advice_);
    layout->addStretch(1);
    return box;
}

QWidget* SensorPage::makeNoiseBox() {
    auto* box = new QGroupBox(tr("Szum w spoczynku"), this);
    rest_ = ui::Named(new QPushButton(tr("Początek spoczynku"), box), "btnSensorRest");
    rest_->setAccessibleName(tr("Początek lub koniec spoczynku"));
    rest_->setToolTip(tr("Połóż mysz nieruchomo i nie dotykaj jej: każde zliczenie to szum"));
    restTime_ = ui::Named(new ui::ValueLabel(tr("Czas spoczynku"), box), "lblSensorRestTime");
    restReports_ = ui::Named(new ui::ValueLabel(tr("Raporty z ruchem w spoczynku"), box),
                             "lblSensorRestReports");
    restCounts_ = ui::Named(new ui::ValueLabel(tr("Zliczenia X i Y w spoczynku"), box),
                            "lblSensorRestCounts");
    restLargest_ = ui::Named(new ui::ValueLabel(tr("Największe zliczenie jednego raportu"), box),
                             "lblSensorRestLargest");
    restVerdict_ = SentenceLabel(tr("Ocena szumu"), box, "lblSensorRestVerdict");
    auto* grid = new QGridLayout;
    const std::pair<QString, ui::ValueLabel*> rows[] = {{tr("Czas:"), restTime_},
                                                        {tr("Raporty z ruchem:"), restReports_},
                                                        {tr("Zliczenia X / Y:"), restCounts_},
                                                        {tr("Największe:"), restLargest_}};
    // Four rows, one per entry of rows: the caption in column 0, the value in column 1.
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(rows[r].first, box), r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(rest_);
    layout->addLayout(grid);
    layout->addWidget(restVerdict_);
    layout->addStretch(1);
    return box;
}

QWidget* SensorPage::makeHwdbBox() {
    auto* box = new QGroupBox(tr("Wpis do bazy sprzętu udev (hwdb)"), this);
    hwdb_ = SentenceLabel(tr("Wpis bazy sprzętu"), box, "lblSensorHwdb");
    // Each line of the entry must stay whole: a wrapped one is no entry.
    hwdb_->setWordWrap(false);
    // With its width ignored, the long unwrapped lines do not set the box's width.
    hwdb_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Fixed-width, so the entry's lines line up as they would in the file.
    hwdb_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    hwdb_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copy_ = ui::Named(new QPushButton(tr("Kopiuj"), box), "btnSensorCopy");
    copy_->setAccessibleName(tr("Kopiuj wpis bazy sprzętu do schowka"));
    // The path and the commands are only shown as text; the page runs none of them.
    auto* how = new QLabel(tr("Zapisz w /etc/udev/hwdb.d/71-mouse-local.hwdb, potem "
                              "„sudo systemd-hwdb update” i „sudo udevadm trigger” "
                              "węzła myszy (README)."),
                           box);
    how->setWordWrap(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(hwdb_);
    layout->addWidget(copy_, 0, Qt::AlignLeft);
    layout->addWidget(how);
    layout->addStretch(1);
    return box;
}

// Goes through the spin box, so its valueChanged handler updates the session, refreshes and emits
// makerCpiChanged.
void SensorPage::setMakerCpi(int cpi) {
    advertised_->setValue(cpi);
}

void SensorPage::listDevices() {
    devices_->setDevices(PresentDevices(feed_), AccessAdviceOf(feed_));
}

// flaws_ is always told first. The session reports whether the choice changed anything, and only
// then is the page redrawn.
void SensorPage::chooseDevice(int deviceId) {
    flaws_->chooseDevice(deviceId);
    if (session_.chooseDevice(deviceId))
        refresh();
    // The same mouse may have become readable, or stopped being.
    showControls();
}

// Throughout the page, a null result is read as no mouse chosen.
const capture::DeviceInfo* SensorPage::chosenInfo() const {
    return DeviceInfoOf(feed_, session_.deviceId());
}

void SensorPage::addWindowReport(const capture::Report& report) {
    session_.addWindowReport(report);
}

void SensorPage::addDeviceReports(int deviceId, std::span<const capture::Report> reports) {
    flaws_->addDeviceReports(deviceId, reports);
    // Every batch goes to flaws_, and the session is stamped with the same monotonic clock as the
    // rest periods. Only the session's true answer asks for a redraw.
    if (session_.addDeviceReports(deviceId, reports, timing::MonotonicMicros()))
        pacer_->request();
}

void SensorPage::togglePass() {
    if (session_.passRunning()) {
        endPass();
        return;
    }
    // The inches come from the entry's data (for example 10cm, parsed by ParseTravel) and the axis
    // from the checked button, both taken at the moment the pass starts.
    session_.startPass(
        analysis::ParseTravel(travel_->currentData().toString().toStdString()).inches,
        Axis(axis_->checkedId()));
    showControls();
    refresh();
}

void SensorPage::endPass() {
    // The travel label kept with the pass is the entry's shown text as it reads when the pass
    // ends; the Droga column shows it.
    session_.endPass(travel_->currentText().toStdString());
    showControls();
    refresh();
}

// Both ends of a rest are stamped with the monotonic clock the device reports use.
void SensorPage::toggleRest() {
    if (session_.restRunning())
        session_.endRest(timing::MonotonicMicros());
    else
        session_.startRest(timing::MonotonicMicros());
    // showControls then starts or stops the half-second timer to match.
    showControls();
    showNoise();
}

void SensorPage::clear() {
    session_.clear();
    showControls();
    refresh();
}

void SensorPage::showControls() {
    pass_->setText(session_.passRunning() ? tr("Koniec przejazdu (Spacja)")
                                          : tr("Początek przejazdu (Spacja)"));
    rest_->setText(session_.restRunning() ? tr("Koniec spoczynku") : tr("Początek spoczynku"));
    // Nothing can be measured without a mouse to read; a running pass or
    // rest can always be ended.
    const QString why = IsReadable(feed_, session_.deviceId())
                            ? QString()
                            : tr("Nie można zacząć: nie ma myszy do odczytu (powód obok wyboru "
                                 "myszy).");
    // Example: with no readable mouse and no pass running, pass_ is disabled and its tooltip gives
    // the reason. Once a pass runs, it stays enabled with no tooltip, so the pass can always be
    // ended.
    pass_->setEnabled(session_.passRunning() || why.isEmpty());
    pass_->setToolTip(session_.passRunning() ? QString() : why);
    rest_->setEnabled(session_.restRunning() || why.isEmpty());
    rest_->setToolTip(session_.restRunning() ? QString() : why);
    // Started only when stopped: a restart would put off the next tick.
    if (!session_.restRunning())
        restClock_->stop();
    else if (!restClock_->isActive())
        restClock_->start();
}

void SensorPage::refresh() {
    const analysis::PassCounts& current = session_.currentPass();
    const bool running = session_.passRunning();
    // Outside a pass, the counts show the no-measurement mark instead of the last pass's totals.
    currentX_->setValue(running ? QLocale().toString(qlonglong(current.x)) : ui::NoMeasurement());
    currentY_->setValue(running ? QLocale().toString(qlonglong(current.y)) : ui::NoMeasurement());
    showPasses();
    showAcceleration();
    showNoise();
    showHwdb();
    // The flaws' speeds in m/s at the maker's resolution, else at the one
    // the passes measured.
    const double cpi =
        session_.advertisedCpi() > 0 ? double(session_.advertisedCpi()) : session_.measuredCpi();
    // Example: a maker's CPI of 0 and a measured 812.4 give flaws_ 812.4; if both are 0, flaws_
    // gets no CPI at all.
    flaws_->setCpi(cpi > 0 ? std::optional<double>(cpi) : std::nullopt);
}

void SensorPage::showPasses() {
    const std::vector<analysis::Pass>& passes = session_.passes();
    // Rows already shown are never rewritten: the table only gains rows for new passes, and is
    // rebuilt from empty when it holds more rows than there are passes, as after clear. Example: 3
    // rows and 4 passes inserts row 3 only.
    if (table_->rowCount() > int(passes.size()))
        table_->setRowCount(0);
    const QLocale locale;
    for (int row = table_->rowCount(); row < int(passes.size()); ++row) {
        const analysis::Pass& p = passes[std::size_t(row)];
        table_->insertRow(row);
        // The share across is a fraction shown as a percent: 0.123 reads 12.3 %.
        const QString cells[] = {QString::number(row + 1),
                                 AxisName(p.axis),
                                 QString::fromStdString(session_.passTravel()[std::size_t(row)]),
                                 locale.toString(qlonglong(p.countsX)),
                                 locale.toString(qlonglong(p.countsY)),
                                 QString::number(analysis::RoundedCpi(p.cpi)),
                                 LocalNumber(p.acrossShare * 100, 1) + QStringLiteral(" %"),
                                 translations::LeftOutReason(p)};
        for (int c = 0; c < PassColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, c, item);
        }
    }
    // Keeps the newest pass in view.
    if (!passes.empty())
        table_->scrollToBottom();

    for (const Axis axis : {Axis::X, Axis::Y}) {
        const analysis::CpiSummary s = session_.summary(axis);
        SummaryRow& row = summary_[std::size_t(axis)];
        const QString none = ui::NoMeasurement();
        // Example: 5 passes with 1 left out reads 5 (poza średnią: 1).
        row.passes->setValue(s.leftOut ? tr("%1 (poza średnią: %2)").arg(s.passes).arg(s.leftOut)
                                       : QString::number(s.passes));
        row.mean->setValue(s.passes ? QString::number(analysis::RoundedCpi(s.mean)) : none);
        // stddev and deviationPercent are optional and show the no-measurement mark while unset;
        // the deviation also needs at least one pass.
        row.stddev->setValue(s.stddev ? LocalNumber(*s.stddev, 1) : none);
        row.range->setValue(s.passes ? QString::number(analysis::RoundedCpi(s.min)) +
                                           QStringLiteral("–") +
                                           QString::number(analysis::RoundedCpi(s.max))
                                     : none);
        row.deviation->setValue(s.passes && s.deviationPercent
                                    ? Signed(*s.deviationPercent, 1) + QStringLiteral(" %")
                                    : none);
    }
}

void SensorPage::showAcceleration() {
    const analysis::AccelerationCheck& a = session_.acceleration();
    for (int b = 0; b < analysis::SpeedBandCount; ++b) {
        const analysis::BandRatio& band = a.bands[std::size_t(b)];
        BandRow& row = bands_[std::size_t(b)];
        // Three states: no slices at all; a ratio too weak to judge, shown with a
        // too-little-motion note; and a judged ratio.
        if (band.slices == 0) {
            row.ratio->setValue(ui::NoMeasurement());
        } else if (!band.judged()) {
            row.ratio->setValue(LocalNumber(band.ratio, 2) + tr(" (za mało ruchu)"));
        } else {
            row.ratio->setValue(LocalNumber(band.ratio, 2));
        }
        // Counts and pixels are rounded to whole numbers for display.
        row.counts->setValue(QLocale().toString(qlonglong(std::llround(band.counts))));
        row.pixels->setValue(QLocale().toString(qlonglong(std::llround(band.pixels))));
    }

    // Without a chosen device, the commands carry a placeholder name instead.
    const QString name =
        chosenInfo() ? QString::fromStdString(chosenInfo()->name) : tr("<nazwa myszy>");
    // Both %1 markers get the device name, because arg fills every occurrence of the lowest
    // marker.
    const QString settings =
        tr("Ustaw profil płaski („flat”) i prędkość 0. GNOME: gsettings set "
           "org.gnome.desktop.peripherals.mouse accel-profile 'flat' oraz gsettings set "
           "org.gnome.desktop.peripherals.mouse speed 0. KDE Plasma: Ustawienia systemowe → Mysz "
           "→ Profil przyspieszenia: płaski, prędkość 0. Sesja X11: xinput set-prop \"%1\" "
           "\"libinput Accel Profile Enabled\" 0, 1 oraz xinput set-prop \"%1\" \"libinput Accel "
           "Speed\" 0.")
            .arg(name);
    QString verdict;
    QString advice;
    // There is no default branch, so an AccelVerdict not listed here leaves both texts empty.
    switch (a.verdict) {
    case AccelVerdict::NotEnoughData:
        verdict = tr("Za mało ruchu do oceny: w czasie przejazdów prowadź wskaźnik nad polem "
                     "po lewej wolno, średnio i szybko.");
        break;
    case AccelVerdict::Flat: {
        const double ratio = session_.judgedRatio();
        // Within FlatTolerance of 1, the profile counts as truly flat. A flat profile further from
        // 1 means the pointer speed is not 0, so the settings advice is shown.
        if (std::abs(ratio - 1) <= analysis::FlatTolerance) {
            verdict = tr("Profil płaski: jeden piksel na zliczenie przy każdej prędkości. "
                         "Przyspieszenie wyłączone.");
        } else {
            verdict = tr("Profil płaski, ale %1 piksela na zliczenie: prędkość wskaźnika nie jest "
                         "zerowa, więc zakładka Rozdzielczość pokaże DPI razy %1.")
                          .arg(LocalNumber(ratio, 2));
            advice = settings;
        }
        break;
    }
    case AccelVerdict::Accelerated:
        verdict = tr("Przyspieszenie włączone: przy szybkim ruchu pulpit daje %1 razy więcej "
                     "pikseli na zliczenie niż przy wolnym.")
                      .arg(LocalNumber(a.growth, 2));
        advice = settings;
        break;
    case AccelVerdict::Irregular:
        verdict = tr("Stosunek pikseli do zliczeń zmienia się z prędkością, ale nie rośnie: "
                     "wskaźnik mógł opuszczać pole albo pulpit gubi ruch. Powtórz przejazdy "
                     "nad polem.");
        break;
    }
    verdict_->setValue(verdict);
    advice_->setValue(advice);
    // The advice line takes no room when there is nothing to advise.
    advice_->setVisible(!advice.isEmpty());
}

void SensorPage::showNoise() {
    const QString none = ui::NoMeasurement();
    const analysis::RestNoise& noise = session_.noise();
    const bool measured = session_.restMeasured();
    // The rest so far in microseconds at this moment, so a running rest grows on each tick: 2 500
    // 000 µs shows 2.5 s.
    const double seconds = double(session_.restUs(timing::MonotonicMicros())) / 1e6;
    restTime_->setValue(measured ? LocalNumber(seconds, 1) + QStringLiteral(" s") : none);
    restReports_->setValue(measured ? QString::number(noise.motionReports) : none);
    restCounts_->setValue(
        measured ? QStringLiteral("%1 / %2").arg(QLocale().toString(qlonglong(noise.countsX)),
                                                 QLocale().toString(qlonglong(noise.countsY)))
                 : none);
    restLargest_->setValue(measured ? QString::number(noise.largest) : none);
    // Three verdicts: no rest measured yet; quiet, worded for a rest still running or already
    // ended; and noise.
    QString verdict;
    if (!measured)
        verdict = tr("Połóż mysz nieruchomo, naciśnij „Początek spoczynku” i nie dotykaj jej.");
    else if (noise.quiet())
        verdict = session_.restRunning() ? tr("Dotąd bez szumu.")
                                         : tr("Bez szumu: czujnik w spoczynku "
                                              "milczy.");
    else
        verdict = tr("Szum: czujnik zgłasza ruch, choć mysz leży. Sprawdź podkładkę "
                     "(połysk, szkło), kurz na soczewce.");
    restVerdict_->setValue(verdict);
}

QString SensorPage::hwdbText() const {
    // Empty without a chosen device; otherwise the session decides, and it may also return empty.
    const capture::DeviceInfo* info = chosenInfo();
    return info ? QString::fromStdString(session_.hwdbText(*info)) : QString();
}

void SensorPage::showHwdb() {
    const QString text = hwdbText();
    copy_->setEnabled(!text.isEmpty());
    // The reasons are checked in order. The last is what remains once a device and a measured CPI
    // exist and the session still gives no entry.
    if (!text.isEmpty())
        hwdb_->setValue(text);
    else if (!chosenInfo())
        hwdb_->setValue(tr("Wybierz mysz."));
    else if (session_.measuredCpi() <= 0)
        hwdb_->setValue(tr("Wpis powstanie po pierwszym przejeździe."));
    else
        hwdb_->setValue(tr("Baza sprzętu udev opisuje tylko myszy na USB, Bluetooth i PS/2."));
}
