// The form description: every component with its settings, created before
// FormCreate runs. Sizes marked as placed are overwritten by the layout pass.
#include "about/about_texts.h"
#include "app/analysis_page.h"
#include "app/buttons_page.h"
#include "app/compositor_source.h"
#include "app/frm_trevalo.h"
#include "app/sensor_page.h"
#include "ui/backdrop_label.h"
#include "ui/fonts.h"
#include "ui/mouse_handlers.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/rate_list_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

// A text of the about page in the user's language: the marked ones have a
// translation, the others (names, addresses) come back as written.
QString Text(std::string_view text) {
    return QCoreApplication::translate("about", std::string(text).c_str());
}

template <class W> W* Named(W* component, const char* name) {
    component->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QWidget, W>) {
        component->setAccessibleDescription(QLatin1String(name));
        // A control without handlers of its own keeps the mouse to itself,
        // as the form's controls do: moves over a label never reach the sheet.
        component->setAttribute(Qt::WA_NoMousePropagation);
    }
    return component;
}

template <class W> W* Place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

template <class Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at,
                 const QFont& font, bool autoSize, QSize fixed = {}) {
    auto* label = Named(new Label(caption, parent), name);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    const QFontMetrics metrics(font);
    const QSize text(metrics.horizontalAdvance(caption), metrics.height());
    // A fixed size was chosen for the designer's fonts; where the face at
    // hand is wider (Debian's Tahoma, a fallback for Arial) the label grows
    // so that no text is cut off.
    label->setGeometry(QRect(at, autoSize ? text : fixed.expandedTo({text.width(), 0})));
    return label;
}

void SetColor(QLabel* label, Qt::GlobalColor color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

void TfrmTrevalo::createComponents() {
    const QFont regular = ui::PixelFont(Tahoma, 11);
    const QFont bold = ui::PixelFont(Tahoma, 11, ui::Bold);

    setObjectName(QStringLiteral("frmTrevalo"));
    setWindowTitle(QStringLiteral("Kestovan ver. 0.0.7a"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(2, 0, 790, 523);
    setFont(regular);

    deviceFeed = new capture::DeviceFeed(this, environment_.devices);
    pctrlTrevalo = Place(Named(new QTabWidget(this), "pctrlTrevalo"), 0, 0, 1024, 749);
    pctrlTrevalo->setFont(regular);
    pctrlTrevalo->setFocusPolicy(Qt::TabFocus);
    auto sheet = [&](const char* name, const QString& caption) {
        auto* page = Named(new QWidget, name);
        pctrlTrevalo->addTab(page, caption);
        return page;
    };
    tshMouseFR = sheet("tshMouseFR", tr("Odświeżanie"));
    tshMouseBA = sheet("tshMouseBA", tr("Interpolacja"));
    tshMouseDPI = sheet("tshMouseDPI", tr("Rozdzielczość"));
    // The device's own reports: timing beside the desktop's delivery, the
    // buttons and wheel, the sensor. Each sheet holds one tab widget.
    tshAnalysis = sheet("tshAnalysis", tr("Analiza"));
    tshButtons = sheet("tshButtons", tr("Przyciski"));
    tshSensor = sheet("tshSensor", tr("Czujnik"));
    tshAbout = sheet("tshAbout", tr("O programie"));

    // "Analiza": the mouse's own timing beside the window's, live and recorded.
    analysisPage = new AnalysisPage(*deviceFeed, tshAnalysis);
    (new QVBoxLayout(tshAnalysis))->addWidget(analysisPage);
    // On Wayland, the compositor's own stream of the mouse's motion too.
    QString noCompositor;
    compositorSource = CompositorSource::Open(this, noCompositor);
    analysisPage->setCompositor(compositorSource, noCompositor);

    // "Przyciski": button and wheel timing, from the window and from the mouse.
    buttonsPage = new ButtonsPage(deviceFeed, tshButtons);
    (new QVBoxLayout(tshButtons))->addWidget(buttonsPage);
    // Its test area's events join the analysis tab's recordings of the window.
    connect(buttonsPage, &ButtonsPage::windowReport, analysisPage, &AnalysisPage::areaReport);

    // "Czujnik": the resolution from the mouse's counts, acceleration, noise.
    sensorPage = new SensorPage(deviceFeed, tshSensor);
    (new QVBoxLayout(tshSensor))->addWidget(sensorPage);
    // One maker's CPI for the program, entered on either tab: the sensor
    // tab's verdicts and the analysis tab's speeds in m/s use the same.
    connect(sensorPage, &SensorPage::makerCpiChanged, analysisPage, &AnalysisPage::setMakerCpi);
    connect(analysisPage, &AnalysisPage::makerCpiChanged, sensorPage, &SensorPage::setMakerCpi);

    // "Odświeżanie": the report-rate meter.
    pnlMouseFR = Place(Named(new ui::Panel(tr("Pole pomiaru częstotliwości pobierania "
                                              "danych z myszki"),
                                           tshMouseFR),
                             "pnlMouseFR"),
                       0, 0, 600, 721);
    tmrMouseFR = Named(new QTimer(this), "tmrMouseFR");
    tmrMouseFR->setInterval(500);
    gbxMouseFR = Place(Named(new QGroupBox(tr("Wynik pomiaru:"), tshMouseFR), "gbxMouseFR"), 927, 0,
                       89, 721);
    Label4 = MakeLabel(gbxMouseFR, "Label4", QStringLiteral("AVG:"), {5, 472}, bold, true);
    // The average changes on every frame while moves arrive; its new texts
    // must not repaint the group box beneath it.
    labMouseAvg = MakeLabel<ui::BackdropLabel>(gbxMouseFR, "labMouseAvg", tr("pomiar..."),
                                               {35, 472}, bold, false, {50, 13});

    // "Interpolacja": the path trace and its magnifier.
    Panel2 = Place(Named(new ui::Panel(QStringLiteral("Panel2"), tshMouseBA), "Panel2"), 0, 0, 1016,
                   721);
    pbxAccArea = Place(Named(new ui::PaintBox(Qt::white, Panel2), "pbxAccArea"), 2, 2, 1012, 717);
    pumAccBack = Named(new QMenu(this), "pumAccBack");
    mitClear = pumAccBack->addAction(tr("Czyść"));
    mitClear->setObjectName(QStringLiteral("mitClear"));

    // "Rozdzielczość": the resolution meter.
    pnlMouseRes = Place(Named(new ui::Panel(QStringLiteral("Panel2"), tshMouseDPI), "pnlMouseRes"),
                        0, 0, 1016, 591);
    pbxMouseRes =
        Place(Named(new ui::PaintBox(Qt::white, pnlMouseRes), "pbxMouseRes"), 2, 2, 1012, 587);
    gbxResResult = Place(
        Named(new QGroupBox(tr("Wynik pomiaru rozdzielczości:"), tshMouseDPI), "gbxResResult"), 416,
        592, 201, 89);
    auto number = [&](const char* name, int top, const QFont& font) {
        auto* label =
            MakeLabel(gbxResResult, name, QStringLiteral("0"), {130, top}, font, false, {38, 13});
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setLayoutDirection(Qt::LeftToRight);
        return label;
    };
    lblMouseDPI = number("lblMouseDPI", 64, bold);
    lblMouseDPIx1 = number("lblMouseDPIx1", 40, regular);
    lblMouseDPIx0 = number("lblMouseDPIx0", 24, regular);
    lblMsDPIx0 =
        MakeLabel(gbxResResult, "lblMsDPIx0", tr("Punkt początkowy:"), {24, 24}, regular, true);
    lblMsDPIx1 =
        MakeLabel(gbxResResult, "lblMsDPIx1", tr("Punkt końcowy:"), {24, 40}, regular, true);
    lblMsDPI = MakeLabel(gbxResResult, "lblMsDPI", tr("Zmierzone DPI:"), {24, 64}, bold, true);

    // "O programie": the emblem, the texts and the links.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1);
    Timer1->start();
    pbxBump = Place(Named(new ui::PaintBox(Qt::black, tshAbout), "pbxBump"), 8, 8, 309, 402);
    using namespace about::texts;
    Label1 = MakeLabel(tshAbout, "Label1", Text(Maker), {368, 136},
                       ui::PixelFont(Tahoma, 27, ui::Bold | ui::Italic), false, {393, 41});
    Label5 = MakeLabel(tshAbout, "Label5", Text(Title), {320, 24},
                       ui::PixelFont(QStringLiteral("Arial"), 48, ui::Bold | ui::Italic), false,
                       {473, 55});
    Label6 = MakeLabel(tshAbout, "Label6", Text(Version), {728, 72}, regular, true);
    Label8 = MakeLabel(tshAbout, "Label8", Text(By), {544, 96}, ui::PixelFont(Tahoma, 21), true);
    Label9 = MakeLabel(tshAbout, "Label9", Text(EMailCaption), {464, 192}, regular, true);
    lblEMail = MakeLabel(tshAbout, "lblEMail", Text(EMailAddress), {512, 192}, regular, true);
    SetColor(lblEMail, Qt::blue);
    pbxAccZoom =
        Place(Named(new ui::PaintBox(palette().color(QPalette::Button), Panel2), "pbxAccZoom"), 600,
              476, 205, 205);
    lbxCurrMFR = Place(Named(new ui::RateListView(gbxMouseFR), "lbxCurrMFR"), 8, 16, 73, 449);
    lbxCurrMFR->setSuffix(QStringLiteral(" Hz"));
    GroupBox2 = Place(Named(new QGroupBox(tshAbout), "GroupBox2"), 344, 240, 441, 89);

    // The thanks line: each label starts where the one before ends.
    const QFont thanks = ui::PixelFont(Tahoma, 16);
    const QFont thanksBold = ui::PixelFont(Tahoma, 16, ui::Bold);
    QPoint at(25, 21);
    auto thanksLabel = [&](const char* name, std::string_view caption, const QFont& font) {
        QLabel* label = MakeLabel(GroupBox2, name, Text(caption), at, font, true);
        at.rx() += label->width();
        return label;
    };
    Label2 = thanksLabel("Label2", ThanksTo, thanks);
    Label7 = thanksLabel("Label7", FirstThanked, thanksBold);
    Label10 = thanksLabel("Label10", And, thanks);
    Label3 = thanksLabel("Label3", SecondThanked, thanksBold);
    Label11 = thanksLabel("Label11", FromForum, thanks);
    Label12 = thanksLabel("Label12", ForumName, thanksBold);
    SetColor(Label12, Qt::blue);
    // Where the faces at hand make the line wider than the box, it moves
    // left, as far as the box's edge, so that the forum's name stays whole.
    const int overflow = at.x() - (GroupBox2->width() - 8);
    if (overflow > 0)
        for (QLabel* label : {Label2, Label7, Label10, Label3, Label11, Label12})
            label->move(label->x() - std::min(overflow, 25 - 8), label->y());
    Label13 = MakeLabel(GroupBox2, "Label13", Text(ForTheIdea), {116, 53}, thanks, true);

    gbxResLength =
        Place(Named(new ui::RadioGroup(tr("Długość przesunięcia myszki:"),
                                       {QStringLiteral("1.00 \""), QStringLiteral("0.50 \""),
                                        QStringLiteral("0.25 \"")},
                                       tshMouseDPI),
                    "gbxResLength"),
              632, 592, 169, 89);
    gbxResLength->setItemIndex(1);
}
