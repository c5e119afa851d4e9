/*
 * Shows two panels of per-button and wheel figures side by side: one is fed by the test area's
 * window events and the other by the chosen mouse's own reports. It also shows an event log and a
 * histogram of press durations. Both inputs go into one analysis session, and each addition that
 * changes the session asks the frame pacer for a redraw instead of redrawing at once. refresh()
 * reads one Moment from the session at the current monotonic time and hands it to the side, log
 * and histogram painters. Figures that change with time alone are caught by a single-shot timer
 * that refresh() arms from the moment's next change.
 */
#include "app/buttons_page.h"

#include "app/present_devices.h"
#include "edge/device_feed.h"
#include "edge/monotonic_clock.h"
#include "ui/bar_chart.h"
#include "ui/device_bar.h"
#include "ui/frame_pacer.h"
#include "ui/mouse_drawing.h"
#include "ui/named.h"
#include "ui/report_area.h"
#include "ui/value_label.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using analysis::ButtonEvent;
using analysis::EventKind;
using analysis::Unmeasured;
using capture::Button;

namespace {

// The buttons the tab shows, in its rows; the kernel's BTN_SIDE and
// BTN_EXTRA are the thumb buttons a desktop calls back and forward.
constexpr std::array<Button, 5> Shown = {Button::Left, Button::Right, Button::Middle, Button::Side,
                                         Button::Extra};
// Masks held() to its low five bits before showSide hands the set to a mouse drawing.
constexpr std::uint8_t ShownMask = 0x1f;

// Rows of the event log.
constexpr std::size_t LogRows = 200;

// Each source's colour, shared by its mouse drawing and its histogram series, so a colour means
// the same source everywhere on the page.
const QColor WindowColor(0x2a, 0x6f, 0xdb);
const QColor DeviceColor(0xe0, 0x7b, 0x00);

// Turns microseconds into milliseconds with one decimal in the user's locale, so 12345 µs becomes
// 12.3 ms (12,3 ms in a Polish locale). The Unmeasured value gets the no-measurement text instead,
// so a missing figure never reads as 0.0 ms.
QString Ms(std::int64_t us) {
    if (us == Unmeasured)
        return ui::NoMeasurement();
    return QLocale().toString(double(us) / 1000.0, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

// Builds the bar, both sides, the log and the histogram, then wires the signals. The closing
// listDevices() and refresh() fill the device list and every cell before any report arrives. With
// a null feed no device signals are connected, and the device side keeps showing no measurement.
ButtonsPage::ButtonsPage(capture::DeviceFeed* feed, QWidget* parent)
    : QWidget(parent), feed_(feed) {
    setObjectName(QStringLiteral("ButtonsPage"));

    // The bar along the top: which mouse, the threshold, clearing.
    auto* bar = new QHBoxLayout;
    devices_ = new ui::DeviceBar(QStringLiteral("Buttons"),
                                 {tr("Mysz:"),
                                  tr("Mysz, której raporty są mierzone"),
                                  tr("Dostęp do myszy"),
                                  {tr("brak myszy")}},
                                 bar, this);
    threshold_ = ui::Named(new QSpinBox(this), "spnButtonsChatter");
    // The analysis limits are in microseconds and the spin box works in whole milliseconds; the
    // integer division drops any remainder below a millisecond.
    threshold_->setRange(int(analysis::MinChatterUs / 1000), int(analysis::MaxChatterUs / 1000));
    threshold_->setValue(int(analysis::DefaultChatterUs / 1000));
    threshold_->setSuffix(QStringLiteral(" ms"));
    threshold_->setAccessibleName(tr("Próg drgań styków w milisekundach"));
    threshold_->setToolTip(tr("Naciśnięcie, które nastąpi tak szybko po puszczeniu tego samego "
                              "przycisku, liczy się jako drganie styków, a obrót kółka w przeciwną "
                              "stronę tak szybko po poprzednim — jako odwrócenie."));
    clear_ = ui::Named(new QPushButton(tr("Wyczyść"), this), "btnButtonsClear");
    clear_->setAccessibleName(tr("Wyczyść pomiary przycisków"));

    auto* thresholdCaption = new QLabel(tr("Próg drgań styków:"), this);
    thresholdCaption->setBuddy(threshold_);
    bar->addWidget(thresholdCaption);
    bar->addWidget(threshold_);
    bar->addWidget(clear_);

    area_ = ui::Named(new ui::ReportArea(this), "pbxButtonsArea");
    area_->setHint(tr("Klikaj tu przyciskami myszy i kręć kółkiem"));
    area_->setAccessibleName(tr("Pole testu przycisków"));
    area_->setMinimumWidth(220);
    // Each area event is both emitted with its counter stamp for recordings and added to the
    // session. The session does not use that stamp: addWindowReport reads the monotonic clock
    // itself.
    area_->report = [this](const capture::Report& report, timing::TimeStamp stamp) {
        emit windowReport(report, stamp);
        addWindowReport(report);
    };

    auto* sides = new QVBoxLayout;
    // Window first, then Device; makeSide files each side's widgets under sides_[source].
    sides->addWidget(makeSide(Window));
    sides->addWidget(makeSide(Device));

    auto* top = new QHBoxLayout;
    top->addWidget(area_, 2);
    top->addLayout(sides, 5);

    log_ = ui::Named(new QListWidget(this), "lbxButtonsLog");
    log_->setAccessibleName(tr("Najnowsze zdarzenia przycisków i kółka"));
    log_->setSelectionMode(QAbstractItemView::NoSelection);
    histogram_ = ui::Named(new ui::BarChart(tr("czas wciśnięcia"), this), "pbxButtonsHistogram");
    std::vector<QString> bins;
    // Every label but the last is its bin's lower edge in ms, and the last bin is open-ended. For
    // instance, with 4 bins of 10000 µs the labels are 0, 10, 20 and ≥30.
    for (std::size_t b = 0; b + 1 < analysis::PressHistogram::Bins; ++b)
        bins.push_back(QString::number(std::int64_t(b) * analysis::PressHistogram::BinUs / 1000));
    bins.push_back(
        tr("≥%1").arg(std::int64_t(bins.size()) * analysis::PressHistogram::BinUs / 1000));
    histogram_->setBins(bins, 10);

    auto* logBox = new QGroupBox(tr("Najnowsze zdarzenia (µs od poprzedniego zdarzenia tego "
                                    "przycisku)"),
                                 this);
    (new QVBoxLayout(logBox))->addWidget(log_);
    auto* histogramBox = new QGroupBox(tr("Histogram czasów wciśnięcia [ms]"), this);
    (new QVBoxLayout(histogramBox))->addWidget(histogram_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(logBox, 1);
    bottom->addWidget(histogramBox, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addLayout(top, 3);
    page->addLayout(bottom, 2);

    // The pacer is the only path from an added report to refresh(); addWindowReport and
    // addDeviceReports just call request().
    pacer_ = new ui::FramePacer(this, [this] { refresh(); });
    wakeUp_ = new QTimer(this);
    wakeUp_->setSingleShot(true);
    // The wake-up goes through the pacer, not straight to refresh(), so it joins whatever redraw
    // the reports already asked for.
    connect(wakeUp_, &QTimer::timeout, this, [this] { pacer_->request(); });
    connect(threshold_, &QSpinBox::valueChanged, this, [this](int ms) { setChatterMs(ms); });
    connect(clear_, &QPushButton::clicked, this, [this] { clear(); });
    connect(devices_, &ui::DeviceBar::deviceChosen, this, [this](int id) { chooseDevice(id); });
    // Without a feed there is no device list to follow and no device reports to take.
    if (feed_) {
        connect(feed_, &capture::DeviceFeed::devicesChanged, this, [this] { listDevices(); });
        connect(feed_, &capture::DeviceFeed::reportsArrived, this,
                [this](int id, std::span<const capture::Report> reports) {
                    addDeviceReports(id, reports);
                });
    }
    listDevices();
    refresh();
}

// Builds one source's group box, with its mouse drawing on the left and a grid of figures on the
// right. The grid has one row per button of Shown, in that order, and a wheel block below. The
// widgets are stored in sides_[source], where showSide finds them by the same row index.
QWidget* ButtonsPage::makeSide(Source source) {
    const bool device = source == Device;
    const QString who = device ? tr("Urządzenie") : tr("Okno");
    auto* box = new QGroupBox(device ? tr("Urządzenie: raporty myszy (przed pulpitem)")
                                     : tr("Okno: zdarzenia od pulpitu"),
                              this);
    Side& side = sides_[source];
    side.drawing = new ui::MouseDrawing(who, device ? DeviceColor : WindowColor, box);
    side.drawing->setObjectName(device ? QStringLiteral("pbxButtonsDeviceMouse")
                                       : QStringLiteral("pbxButtonsWindowMouse"));
    side.drawing->setAccessibleDescription(side.drawing->objectName());

    auto* grid = new QGridLayout;
    // Right-aligned captions that wrap, side by side: without room between
    // the columns two of them ("W dół", "Jednostki 1/120") read as one.
    grid->setHorizontalSpacing(18);
    const QString prefix = QLatin1String(device ? "lblDevice" : "lblWindow");
    const QString columns[] = {tr("Naciśnięcia"),           tr("Ostatnie wciśnięcie"),
                               tr("Najkrótsze wciśnięcie"), tr("Najkrótsza przerwa"),
                               tr("Drgania styków"),        tr("Ukryte przed oknem")};
    const char* columnNames[] = {"Presses", "LastPress", "MinPress", "MinGap", "Chatter", "Hidden"};
    // Only the device gets the sixth, hidden-from-window column. The window's cells array stays
    // value-initialised, so its row.hidden is null, which showSide tests before writing.
    const int columnCount = device ? 6 : 5;
    for (int c = 0; c < columnCount; ++c) {
        auto* header = new QLabel(columns[c], box);
        header->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        header->setWordWrap(true);
        grid->addWidget(header, 0, c + 1);
    }
    grid->itemAtPosition(0, columnCount)
        ->widget()
        ->setToolTip(tr(
            "Drgania styków, które mysz zgłosiła, a okno nie dostało: ukrył je filtr drgań styków "
            "(debouncing) sterownika lub pulpitu. Liczone tylko wtedy, gdy okno dostało "
            "poprzednie naciśnięcie tego przycisku."));
    // Row keys in Shown's order (Side is Back, Extra is Forward) for object names.
    const char* rowKeys[] = {"Left", "Right", "Middle", "Back", "Forward"};
    for (std::size_t r = 0; r < Shown.size(); ++r) {
        // Room above the text for the accent of a capital (Ś).
        auto* name = new QLabel(buttonName(Shown[r]), box);
        // The label's minimum height is its font's line height plus 6 px.
        name->setMinimumHeight(name->fontMetrics().height() + 6);
        grid->addWidget(name, int(r) + 1, 0);
        std::array<ui::ValueLabel*, 6> cells{};
        for (int c = 0; c < columnCount; ++c) {
            auto* cell = new ui::ValueLabel(
                QStringLiteral("%1: %2: %3")
                    .arg(who, buttonName(Shown[r]).toLower(), columns[c].toLower()),
                box);
            // For the device side, row 0 and column 1 this gives "lblDeviceLeftLastPress".
            const QString name = prefix + QLatin1String(rowKeys[r]) + QLatin1String(columnNames[c]);
            cell->setObjectName(name);
            cell->setAccessibleDescription(name);
            grid->addWidget(cell, int(r) + 1, c + 1);
            cells[std::size_t(c)] = cell;
        }
        side.rows[r] = {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]};
    }

    // The wheel under the buttons, its captions in a row of their own like
    // the buttons' columns.
    const int wheelRow = int(Shown.size()) + 2;
    grid->setRowMinimumHeight(wheelRow - 1, 8);
    grid->addWidget(new QLabel(tr("Kółko"), box), wheelRow + 1, 0);
    // Captures grid, box, who and prefix by reference; it is called only below, while they all
    // still exist.
    auto wheelValue = [&](const QString& caption, const QString& what, const char* key,
                          int column) {
        auto* header = new QLabel(caption, box);
        header->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        header->setWordWrap(true);
        grid->addWidget(header, wheelRow, column);
        auto* value = new ui::ValueLabel(QStringLiteral("%1: %2").arg(who, what), box);
        const QString name = prefix + QLatin1String(key);
        value->setObjectName(name);
        value->setAccessibleDescription(name);
        grid->addWidget(value, wheelRow + 1, column);
        return value;
    };
    side.wheelUp = wheelValue(tr("W górę"), tr("kółko w górę"), "WheelUp", 1);
    side.wheelDown = wheelValue(tr("W dół"), tr("kółko w dół"), "WheelDown", 2);
    side.hiRes =
        wheelValue(tr("Jednostki 1/120 (góra / dół)"),
                   tr("kółko: jednostki wysokiej rozdzielczości, góra / dół"), "WheelHiRes", 3);
    side.reversals =
        wheelValue(tr("Odwrócenia"), tr("kółko: odwrócenia kierunku"), "WheelReversals", 4);

    auto* values = new QVBoxLayout;
    values->addLayout(grid);
    values->addStretch();
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(side.drawing);
    layout->addLayout(values, 1);
    return box;
}

QString ButtonsPage::buttonName(Button button) const {
    switch (button) {
    case Button::Left:
        return tr("Lewy");
    case Button::Right:
        return tr("Prawy");
    case Button::Middle:
        return tr("Środkowy");
    case Button::Side:
        return tr("Wstecz (boczny)");
    case Button::Extra:
        return tr("Dalej (boczny)");
    default:
        // Any button outside the five named ones is numbered from its enum value plus one.
        return tr("Przycisk %1").arg(int(button) + 1);
    }
}

// Stamps the event with the monotonic clock when it is handled, the same clock the device side
// uses, so both sides' times compare. A redraw is asked only when the session reports a change.
void ButtonsPage::addWindowReport(const capture::Report& report) {
    // Qt delivers the second press of a quick pair as a double click, which
    // the area hands on as a press; were a press ever to come twice, the
    // second changes no button's state and counts nothing.
    if (session_.addWindowReport(report, timing::MonotonicMicros()))
        pacer_->request();
}

void ButtonsPage::addDeviceReports(int deviceId, std::span<const capture::Report> reports) {
    // The session decides whether these reports belong to the chosen device; a redraw is asked
    // only when it took them.
    if (session_.addDeviceReports(deviceId, reports, timing::MonotonicMicros()))
        pacer_->request();
}

void ButtonsPage::clear() {
    session_.clear();
    // Redraws at once instead of through the pacer, so the emptied figures show even when no
    // report follows.
    refresh();
}

void ButtonsPage::setChatterMs(int ms) {
    // The spin box clamps the value to its range and comes back here with it.
    if (threshold_->value() != ms) {
        threshold_->setValue(ms);
        return;
    }
    // Milliseconds to microseconds, so 8 becomes 8000. The immediate refresh shows figures under
    // the new threshold without waiting for the next report.
    session_.setChatterUs(std::int64_t(ms) * 1000);
    refresh();
}

void ButtonsPage::listDevices() {
    // Called at construction and on every devicesChanged; the bar is rebuilt from the feed's
    // present devices and its access advice.
    devices_->setDevices(PresentDevices(feed_), AccessAdviceOf(feed_));
}

void ButtonsPage::chooseDevice(int deviceId) {
    // Redraws only when the session says the choice changed.
    if (session_.chooseDevice(deviceId))
        refresh();
}

bool ButtonsPage::deviceReadable() const {
    // A mouse unplugged after it was read keeps what was measured of it.
    const int id = session_.deviceId();
    // Looks the chosen id up in the feed's current list. With no feed, no choice (id 0), or an id
    // no longer listed, the answer is false.
    if (!feed_ || id == 0)
        return false;
    for (const capture::DeviceFeed::Device& d : feed_->devices())
        if (d.id == id)
            return d.readable();
    return false;
}

void ButtonsPage::refresh() {
    // One reading of the clock for the whole pass, so both sides, the log and the timer all agree
    // on the same instant.
    const std::int64_t now = timing::MonotonicMicros();
    const analysis::ButtonsSession::Moment moment = session_.at(now);
    showSide(Window, moment);
    showSide(Device, moment);
    showLog(moment);
    showHistogram();
    // The delay rounds up by one millisecond so the timer fires after the change and not just
    // before it. A change 2500 µs away gives 2 + 1 = 3 ms, a change already past clamps to 1 ms,
    // and any wait caps at one second. Restarting the single-shot timer replaces a shot still
    // pending.
    if (moment.nextChangeUs)
        wakeUp_->start(
            int(std::clamp<std::int64_t>((*moment.nextChangeUs - now) / 1000 + 1, 1, 1000)));
}

void ButtonsPage::showHistogram() {
    std::vector<ui::BarChart::Series> series;
    std::uint32_t measured[2] = {};
    for (Source source : {Window, Device}) {
        const auto& counts = session_.timing(source).histogram().counts;
        series.push_back({source == Device ? tr("Urządzenie") : tr("Okno"),
                          source == Device ? DeviceColor : WindowColor,
                          {counts.begin(), counts.end()}});
        // measured is indexed by Source the same way sides_ is; the two sums only feed the
        // accessible name.
        measured[source] = std::accumulate(counts.begin(), counts.end(), 0u);
    }
    histogram_->setSeries(std::move(series));
    histogram_->setAccessibleName(
        tr("Histogram czasów wciśnięcia; zmierzone wciśnięcia: okno %1, urządzenie %2")
            .arg(measured[Window])
            .arg(measured[Device]));
}

void ButtonsPage::showSide(Source source, const analysis::ButtonsSession::Moment& moment) {
    const analysis::ButtonTiming& t = session_.timing(source);
    Side& side = sides_[source];
    // The drawing gets only the shown buttons' bits, while the accessible name below lists each
    // shown button held, in Shown's order, or "żaden" when none is.
    side.drawing->setHeld(t.held() & ShownMask);
    QStringList held;
    for (std::size_t r = 0; r < Shown.size(); ++r)
        if (t.held() & capture::ButtonBit(Shown[r]))
            held << buttonName(Shown[r]).toLower();
    side.drawing->setAccessibleName(
        (source == Device ? tr("Urządzenie: wciśnięte przyciski: %1")
                          : tr("Okno: wciśnięte przyciski: %1"))
            .arg(held.isEmpty() ? tr("żaden") : held.join(QStringLiteral(", "))));
    side.drawing->setWheel(moment.litWheel[source]);

    // With no mouse to read, the device's side has measured nothing: its
    // zeros would read as a clean switch.
    if (source == Device && !deviceReadable()) {
        for (Row& row : side.rows)
            for (ui::ValueLabel* cell :
                 {row.presses, row.lastPress, row.minPress, row.minGap, row.chatter, row.hidden})
                cell->setValue(ui::NoMeasurement());
        for (ui::ValueLabel* wheel : {side.wheelUp, side.wheelDown, side.hiRes, side.reversals})
            wheel->setValue(ui::NoMeasurement());
        return;
    }
    const QLocale locale;
    for (std::size_t r = 0; r < Shown.size(); ++r) {
        const analysis::ButtonStats& s = t.button(Shown[r]);
        Row& row = side.rows[r];
        row.presses->setValue(locale.toString(s.presses));
        row.lastPress->setValue(Ms(s.lastPressUs));
        row.minPress->setValue(Ms(s.minPressUs));
        row.minGap->setValue(Ms(s.minGapUs));
        row.chatter->setValue(locale.toString(s.chatter));
        // Only the device's rows have a hidden cell. hiddenByButton is indexed by the button's
        // enum value, not by the row.
        if (row.hidden)
            row.hidden->setValue(locale.toString(moment.hiddenByButton[std::size_t(Shown[r])]));
    }
    const analysis::WheelStats& w = t.wheel();
    side.wheelUp->setValue(locale.toString(w.up));
    side.wheelDown->setValue(locale.toString(w.down));
    // High-resolution wheel units up and down, as "240 / 120" for two notches up and one down at
    // 120 units a notch.
    side.hiRes->setValue(QStringLiteral("%1 / %2").arg(locale.toString(qint64(w.hiResUp)),
                                                       locale.toString(qint64(w.hiResDown))));
    side.reversals->setValue(locale.toString(w.reversals));
}

void ButtonsPage::showLog(const analysis::ButtonsSession::Moment& moment) {
    QStringList rows;
    QList<bool> marked;
    // Builds each log line's text and whether the event was flagged. A flagged press reads as
    // contact chatter, and any other flagged event as a reversal.
    for (const analysis::ButtonsSession::LogLine& line : session_.newestEvents(moment, LogRows)) {
        const ButtonEvent& e = *line.event;
        QString what;
        switch (e.kind) {
        case EventKind::Press:
            what = tr("%1: wciśnięty").arg(buttonName(e.button));
            break;
        case EventKind::Release:
            what = tr("%1: puszczony").arg(buttonName(e.button));
            break;
        case EventKind::WheelUp:
            what = tr("Kółko: w górę ×%1").arg(e.notches);
            break;
        case EventKind::WheelDown:
            // Downward notches arrive negative and are shown negated, so -2 reads ×2.
            what = tr("Kółko: w dół ×%1").arg(-e.notches);
            break;
        }
        QString row = (line.source == Device ? tr("Urządzenie") : tr("Okno")) +
                      QStringLiteral(" · ") + what + QStringLiteral(" · ");
        row += e.sinceUs == Unmeasured ? tr("pierwsze") : tr("po %1 µs").arg(e.sinceUs);
        if (e.flagged)
            row += e.kind == EventKind::Press ? tr(" · drganie styków") : tr(" · odwrócenie");
        if (line.hidden)
            row += tr(" (okno go nie dostało)");
        if (e.afterLoss)
            row += tr(" · po utracie zdarzeń");
        rows << row;
        marked << e.flagged;
    }

    // Leaves the list untouched when every line matches, so it is not cleared and refilled on each
    // frame.
    if (log_->count() == rows.size()) {
        bool same = true;
        for (int i = 0; i < rows.size() && same; ++i)
            same = log_->item(i)->text() == rows[i];
        if (same)
            return;
    }
    log_->clear();
    log_->addItems(rows);
    for (int i = 0; i < rows.size(); ++i)
        if (marked[i])
            log_->item(i)->setForeground(QColor(0xc0, 0x10, 0x10));
}
