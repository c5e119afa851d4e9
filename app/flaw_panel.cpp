/*
 * Hosts five sensor-flaw tests, each in a box with its instruction, a start/stop button, a picture
 * and a verdict, all backed by one FlawSession. Reports go into the session and ask the pacer for
 * a redraw; refresh() merges what arrived once, then redraws each test's picture and verdict.
 * session_.running() holds at most one test. showControls() must follow any change of mouse or
 * running test, because each button's enabled state depends on both. Boxes are indexed by the
 * Test's value.
 */
#include "app/flaw_panel.h"

#include "analysis/sensor_flaws.h"
#include "app/present_devices.h"
#include "edge/device_feed.h"
#include "translations/sensor_verdicts.h"
#include "ui/bar_chart.h"
#include "ui/device_bar.h"
#include "ui/frame_pacer.h"
#include "ui/named.h"
#include "ui/path_plot.h"
#include "ui/trace_plot.h"
#include "ui/value_label.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using Test = FlawPanel::Test;

namespace {

// The names of a test's widgets: btnFlaw<name>, lblFlaw<name>Verdict,
// pltFlaw<name>.
const char* TestName(Test test) {
    switch (test) {
    case Test::Snapping:
        return "Snapping";
    case Test::Jitter:
        return "Jitter";
    case Test::Clipping:
        return "Clipping";
    case Test::Speed:
        return "Speed";
    case Test::Lag:
        return "Lag";
    }
    // Reached only for a value outside the five tests.
    return "";
}

QString WidgetName(const char* prefix, Test test, const char* suffix = "") {
    return QString::fromLatin1(prefix) + QString::fromLatin1(TestName(test)) +
           QString::fromLatin1(suffix);
}

// The order in which showControls walks the boxes.
constexpr Test Tests[] = {Test::Snapping, Test::Jitter, Test::Clipping, Test::Speed, Test::Lag};

// A verdict's words, which follow a name on the command line, as a sentence
// of their own.
QString Sentence(QString words) {
    // Capitalises the first letter and adds a full stop unless one is there, so "no snapping"
    // becomes "No snapping.".
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words.endsWith(QLatin1Char('.')) ? words : words + QLatin1Char('.');
}

// Seconds since `originUs`, for a picture's time axis.
double Seconds(std::int64_t us, std::int64_t originUs) {
    // 1,500,000 µs after the origin gives 1.5 s.
    return double(us - originUs) / 1e6;
}

} // namespace

// makeSecondChooser() runs inside the grid building, before listDevices(), which needs second_ to
// exist.
FlawPanel::FlawPanel(capture::DeviceFeed* feed, QWidget* parent) : QWidget(parent), feed_(feed) {
    setObjectName(QStringLiteral("FlawPanel"));

    angles_ = ui::Named(new ui::BarChart(tr("Kąt pociągnięcia od osi (°)"), this),
                        WidgetName("pltFlaw", Test::Snapping));
    angles_->setAccessibleName(tr("Rozkład kątów pociągnięć blisko osi"));
    std::vector<QString> labels;
    // Each label is its bin's lower edge, i times the step, in degrees.
    for (std::size_t i = 0; i < analysis::SnapHistogramBins; ++i)
        labels.push_back(QStringLiteral("%1°").arg(double(i) * analysis::SnapHistogramStepDeg));
    angles_->setBins(labels, 4);

    path_ = ui::Named(new ui::PathPlot(tr("X (zliczenia)"), tr("Y (zliczenia)"), this),
                      WidgetName("pltFlaw", Test::Jitter));
    path_->setAccessibleName(tr("Droga ostatniego wolnego pociągnięcia po przekątnej"));
    path_->setMinimumHeight(140);

    clipping_ = ui::Named(new ui::TracePlot(tr("Czas (s)"), tr("Największe zliczenie"), this),
                          WidgetName("pltFlaw", Test::Clipping));
    clipping_->setAccessibleName(
        tr("Największe zliczenie jednego raportu w czasie i granica pola raportu"));

    speed_ = ui::Named(new ui::TracePlot(tr("Czas (s)"), tr("zliczenia/s"), this),
                       WidgetName("pltFlaw", Test::Speed));
    speed_->setAccessibleName(tr("Prędkość w czasie i utraty śledzenia"));

    lag_ = ui::Named(new ui::TracePlot(tr("Opóźnienie drugiej myszy (ms)"), tr("Korelacja"), this),
                     WidgetName("pltFlaw", Test::Lag));
    lag_->setAccessibleName(tr("Korelacja prędkości obu myszy przy każdym opóźnieniu"));
    // The lag axis is fixed at ±MaxLagUs in milliseconds so the picture does not rescale as the
    // curve changes.
    const double maxLagMs = double(analysis::LagMeter::MaxLagUs) / 1000;
    lag_->setFixedKeys(QCPRange(-maxLagMs, maxLagMs));

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        makeBox(Test::Snapping, tr("Przyciąganie do osi"),
                tr("Narysuj co najmniej 10 szybkich, długich pociągnięć prawie poziomo i prawie "
                   "pionowo, nie pilnując, by szły równo z osią."),
                angles_),
        0, 0);
    grid->addWidget(
        makeBox(Test::Jitter, tr("Drżenie czujnika w ruchu"),
                tr("Prowadź mysz wolno po przekątnej: kilka pociągnięć po parę centymetrów."),
                path_),
        0, 1);
    grid->addWidget(
        makeBox(Test::Clipping, tr("Obcinanie"),
                tr("Wykonaj kilka najszybszych szarpnięć, na jakie stać rękę, najlepiej przy "
                   "najwyższym CPI myszy."),
                clipping_),
        0, 2);
    grid->addWidget(
        makeBox(Test::Speed, tr("Największa prędkość i utrata śledzenia"),
                tr("Wykonaj najszybsze pociągnięcia, na jakie cię stać, w różnych kierunkach."),
                speed_),
        1, 0);
    grid->addWidget(makeBox(Test::Lag, tr("Wygładzanie: opóźnienie względem drugiej myszy"),
                            tr("Sklej taśmą drugą mysz obok tej, wybierz ją niżej i poruszaj "
                               "obiema naraz przez kilkanaście sekund."),
                            lag_, makeSecondChooser()),
                    1, 1, 1, 2);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);

    pacer_ = new ui::FramePacer(this, [this] { refresh(); });
    if (feed_)
        connect(feed_, &capture::DeviceFeed::devicesChanged, this, [this] { listDevices(); });
    listDevices();
    showControls();
    refresh();
}

QWidget* FlawPanel::makeBox(Test test, const QString& title, const QString& instruction,
                            QWidget* evidence, QWidget* extra) {
    auto* box = new QGroupBox(title, this);
    auto* how = ui::Named(new QLabel(instruction, box), WidgetName("lblFlaw", test, "Instruction"));
    how->setWordWrap(true);
    how->setAccessibleName(tr("Co zrobić: %1").arg(title));
    // Fills the box's toggle and verdict under the test's index, where showControls and the show*
    // methods find them.
    Box& parts = boxes_[std::size_t(test)];
    parts.toggle = ui::Named(new QPushButton(box), WidgetName("btnFlaw", test));
    parts.toggle->setAccessibleName(tr("Początek lub koniec testu: %1").arg(title));
    parts.verdict = ui::Named(new ui::ValueLabel(tr("Wynik: %1").arg(title), box),
                              WidgetName("lblFlaw", test, "Verdict"));
    parts.verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    parts.verdict->setWordWrap(true);
    parts.verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(parts.toggle, &QPushButton::clicked, this, [this, test] { toggle(test); });

    auto* top = new QHBoxLayout;
    top->addWidget(how, 1);
    top->addWidget(parts.toggle, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(top);
    if (extra)
        layout->addWidget(extra);
    layout->addWidget(evidence, 1);
    layout->addWidget(parts.verdict);
    return box;
}

QWidget* FlawPanel::makeSecondChooser() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    second_ = new ui::DeviceBar(QStringLiteral("FlawSecond"),
                                {tr("Druga mysz:"),
                                 tr("Druga mysz, poruszana razem z badaną"),
                                 tr("Dostęp do drugiej myszy"),
                                 {tr("brak drugiej myszy")}},
                                layout, row);
    // An id the feed does not know gets an empty DeviceInfo. showControls follows because the Lag
    // button depends on the second mouse.
    connect(second_, &ui::DeviceBar::deviceChosen, this, [this](int id) {
        const capture::DeviceInfo* chosen = DeviceInfoOf(feed_, id);
        session_.chooseSecond(id, chosen ? *chosen : capture::DeviceInfo{});
        showControls();
        refresh();
    });
    return row;
}

void FlawPanel::listDevices() {
    // The second mouse is any other than the one tested.
    std::vector<ui::DeviceEntry> others = PresentDevices(feed_);
    // The tested mouse is removed, so it can never be chosen as its own second.
    std::erase_if(others, [this](const ui::DeviceEntry& e) { return e.id == session_.deviceId(); });
    second_->setDevices(others, AccessAdviceOf(feed_));
}

void FlawPanel::chooseDevice(int deviceId) {
    const capture::DeviceInfo* chosen = DeviceInfoOf(feed_, deviceId);
    session_.chooseDevice(deviceId, chosen ? *chosen : capture::DeviceInfo{});
    // Re-lists the second mice because the excluded tested mouse has changed.
    listDevices();
    showControls();
    refresh();
}

void FlawPanel::setCpi(std::optional<double> cpi) {
    // An unchanged value redraws nothing. A new one changes the speed scale and the verdicts that
    // use it.
    if (cpi == cpi_)
        return;
    cpi_ = cpi;
    refresh();
}

void FlawPanel::addDeviceReports(int deviceId, std::span<const capture::Report> reports) {
    if (session_.addDeviceReports(deviceId, reports))
        pacer_->request();
}

void FlawPanel::toggle(Test test) {
    // Clicking the running test's button stops it; any other button starts its test through the
    // session. last_ remembers the test started so toggleCurrent can pick it again after a stop.
    if (session_.running() == test) {
        session_.stop();
    } else {
        session_.start(test);
        last_ = test;
    }
    showControls();
    refresh();
}

void FlawPanel::toggleCurrent() {
    // Acts on the running test, or on the last one started. It goes only through an enabled
    // button, so it keeps the same checks the buttons keep.
    const Test test = session_.running().value_or(last_);
    if (boxes_[std::size_t(test)].toggle->isEnabled())
        toggle(test);
}

QString FlawPanel::cannotRun(Test test) const {
    // An empty string means the test can start. The tested mouse is checked before the second one.
    if (!IsReadable(feed_, session_.deviceId()))
        return tr("Nie można zacząć: nie ma myszy do odczytu (powód obok wyboru myszy).");
    if (test == Test::Lag && !IsReadable(feed_, session_.secondId()))
        return tr("Nie można zacząć: ten test porównuje z drugą myszą, a nie ma drugiej myszy "
                  "do odczytu.");
    return {};
}

void FlawPanel::showControls() {
    for (const Test test : Tests) {
        QPushButton* button = boxes_[std::size_t(test)].toggle;
        button->setText(session_.running() == test ? tr("Koniec testu") : tr("Początek testu"));
        // A running test can always be ended.
        const QString why = session_.running() == test ? QString() : cannotRun(test);
        button->setEnabled(why.isEmpty());
        button->setToolTip(why);
    }
}

void FlawPanel::refresh() {
    // Once a frame, after every mouse's reports of the frame came in.
    session_.mergeArrived();
    showSnapping();
    showJitter();
    showClipping();
    showSpeed();
    showLag();
}

std::optional<QString> FlawPanel::notYet(Test test) const {
    // Once the test has seen movement, its verdict shows even if a mouse has since become
    // unreadable.
    if (session_.moved(test))
        return std::nullopt;
    if (!IsReadable(feed_, session_.deviceId()))
        return tr("Nie zbadano: nie ma myszy do odczytu.");
    if (test == Test::Lag && !IsReadable(feed_, session_.secondId()))
        return tr("Nie zbadano: nie ma drugiej myszy do odczytu.");
    return session_.running() == test ? tr("Czekam na ruch myszy.")
                                      : tr("Naciśnij „Początek testu”.");
}

void FlawPanel::showSnapping() {
    const analysis::AngleSnappingResult r = session_.snapping();
    std::vector<std::uint32_t> exact(analysis::SnapHistogramBins, 0);
    // Exact on-axis pulls form a series of their own in bin 0, so they stand apart in red from the
    // off-axis angles.
    exact[0] = std::uint32_t(r.onAxis);
    std::vector<std::uint32_t> off(r.offAxis.begin(), r.offAxis.end());
    angles_->setSeries({{tr("dokładnie na osi"), QColor(200, 40, 40), std::move(exact)},
                        {tr("odchylone od osi"), QColor(30, 90, 200), std::move(off)}});
    const auto waiting = notYet(Test::Snapping);
    boxes_[std::size_t(Test::Snapping)].verdict->setValue(
        waiting ? *waiting : Sentence(translations::SnappingVerdict(r, QLocale())));
}

void FlawPanel::showJitter() {
    std::vector<analysis::PathPoint> points;
    for (const analysis::FlawSession::Point& p : session_.jitterPath())
        points.push_back({double(p.x), double(p.y)});
    path_->setPath(points, QColor(30, 90, 200));
    const auto waiting = notYet(Test::Jitter);
    boxes_[std::size_t(Test::Jitter)].verdict->setValue(
        waiting ? *waiting : Sentence(translations::JitterVerdict(session_.jitter(), QLocale())));
}

void FlawPanel::showClipping() {
    analysis::ClippingResult r = session_.clipping();
    const std::int64_t origin = session_.originUs(Test::Clipping);
    // Times since the test began, as the picture shows them.
    r.startUs -= origin;
    QVector<double> keys;
    QVector<double> values;
    for (const analysis::MotionTrace::Bin& bin : session_.clippingTrace().bins()) {
        keys.append(Seconds(bin.startUs, origin));
        values.append(double(bin.largest));
    }
    clipping_->setLine(keys, values);
    // A limit of 0 draws no level line. The mark sits at the clipping start and at the limit only
    // when clipping was detected.
    clipping_->setLevel(r.limit != 0 ? std::optional<double>(r.limit) : std::nullopt);
    clipping_->setMarks(r.detected ? QVector<double>{Seconds(r.startUs, 0)} : QVector<double>{},
                        r.detected ? QVector<double>{double(r.limit)} : QVector<double>{});
    clipping_->refresh();
    const auto waiting = notYet(Test::Clipping);
    boxes_[std::size_t(Test::Clipping)].verdict->setValue(
        waiting ? *waiting : Sentence(translations::ClippingVerdict(r, cpi_, QLocale())));
}

void FlawPanel::showSpeed() {
    const analysis::TrackingSpeedResult& r = session_.speed();
    const std::int64_t origin = session_.originUs(Test::Speed);
    // In m/s once the resolution is known, as the verdict says it.
    const double scale = cpi_ ? analysis::MetresPerSecond(1, *cpi_) : 1;
    speed_->setValueLabel(cpi_ ? tr("m/s") : tr("zliczenia/s"));
    QVector<double> keys;
    QVector<double> values;
    for (const analysis::MotionTrace::Bin& bin : session_.speedTrace().bins()) {
        keys.append(Seconds(bin.startUs, origin));
        values.append(bin.countsPerS() * scale);
    }
    speed_->setLine(keys, values);
    QVector<double> markKeys;
    QVector<double> markValues;
    for (const analysis::SpinOut& o : r.spinOuts) {
        markKeys.append(Seconds(o.timeUs, origin));
        markValues.append(o.countsPerS * scale);
    }
    speed_->setMarks(markKeys, markValues);
    speed_->refresh();
    const QLocale locale;
    QString verdict;
    if (const auto waiting = notYet(Test::Speed)) {
        verdict = *waiting;
    } else {
        verdict = tr("Największa prędkość: %1. Utrata śledzenia: %2.")
                      .arg(translations::SpeedReached(r, cpi_, locale),
                           translations::SpinOutVerdict(r, locale));
        if (!r.spinOuts.empty()) {
            analysis::SpinOut first = r.spinOuts.front();
            // The first spin-out's time is shifted like the picture's keys, so the verdict and the
            // picture agree.
            first.timeUs -= origin;
            verdict += tr(" Pierwsza: %1.").arg(translations::SpinOutLine(first, cpi_, locale));
        }
    }
    boxes_[std::size_t(Test::Speed)].verdict->setValue(verdict);
}

void FlawPanel::showLag() {
    const analysis::LagResult r = session_.lag();
    QVector<double> keys;
    QVector<double> values;
    if (r.measured) {
        const auto curve = session_.lagCorrelations();
        for (std::size_t k = 0; k < curve.size(); ++k) {
            // The k-th correlation belongs to a lag of (k - MaxLagBins) * BinUs µs, shown in ms. k
            // equal to MaxLagBins maps to 0 ms, and each step of k adds BinUs / 1000 ms.
            keys.append(
                double((int(k) - analysis::LagMeter::MaxLagBins) * analysis::LagMeter::BinUs) /
                1000);
            values.append(curve[k]);
        }
    }
    lag_->setLine(keys, values);
    lag_->setMarker(r.measured ? std::optional<double>(r.lagMs) : std::nullopt);
    lag_->refresh();

    const QLocale locale;
    QString verdict;
    // Checks run in order: no second mouse, then clocks that differ, then no movement yet; only
    // then is the measured lag shown.
    if (session_.secondId() == 0)
        verdict = tr("Wybierz drugą mysz.");
    else if (!session_.sameClock())
        verdict = tr("Obie myszy muszą znaczyć raporty tym samym zegarem, a ta para nie: jedna "
                     "z nich ma zegar czasu rzeczywistego. Wybierz inną parę.");
    else if (const auto waiting = notYet(Test::Lag))
        verdict = *waiting;
    else {
        verdict = tr("Opóźnienie drugiej myszy: %1.").arg(translations::LagVerdict(r, locale));
        if (r.measured)
            verdict +=
                tr(" Korelacja prędkości: %1.").arg(translations::CorrelationText(r, locale));
        if (r.countsRatio)
            verdict += tr(" Stosunek zliczeń drugiej do pierwszej (względne CPI): %1.")
                           .arg(translations::CountsRatioText(*r.countsRatio, locale));
    }
    boxes_[std::size_t(Test::Lag)].verdict->setValue(verdict);
}
