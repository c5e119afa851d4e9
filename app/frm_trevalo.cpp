/*
 * Builds and tears down the main form. The constructor fills in the environment's missing hooks,
 * creates the components, wires their events and then runs FormCreate, in that order, because the
 * handlers and FormCreate both reach the components. bindHandlers sends each widget's Qt events,
 * mouse callbacks and timer ticks to the form's named handler methods, with that widget as sender.
 * FormCreate measures the CPU clock through the calibration factory and loads the emblem picture,
 * throwing std::runtime_error when it cannot be read or decoded.
 */
#include "app/frm_trevalo.h"

#include "edge/linux_calibration.h"
#include "ui/event_hook.h"
#include "ui/fonts.h"
#include "ui/frame_pacer.h"
#include "ui/mouse_handlers.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/rate_list_view.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <stdexcept>

TfrmTrevalo::TfrmTrevalo(FormEnvironment environment) : environment_(std::move(environment)) {
    // Without a supplied factory, calibration uses the Linux platform; FormCreate calls the
    // factory once.
    if (!environment_.calibration)
        environment_.calibration = [] {
            return std::make_unique<timing::LinuxCalibrationPlatform>();
        };
    // Without a supplied opener, links go to the desktop's default handler.
    if (!environment_.openUrl)
        environment_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    createComponents();
    emblemFont_ = ui::PixelFont(QStringLiteral("Tahoma"), 11);
    // The frame-rate readout follows the user's locale (a comma in Polish).
    if (const QString point = QLocale().decimalPoint(); point.size() == 1)
        decimalSeparator_ = point[0].toLatin1();
    // Binding needs the components to exist, since ui::On and ui::Mouse are given their pointers
    // at once.
    bindHandlers();
    // Runs last, so the handlers, the emblem font and the decimal separator are ready before its
    // first pctrlTrevaloChange.
    FormCreate(this);
}

TfrmTrevalo::~TfrmTrevalo() {
    FormDestroy(this);
    // The components read the form's state while they go, so they go first.
    delete pctrlTrevalo;
}

void TfrmTrevalo::bindHandlers() {
    using ui::MouseEvent;
    // Resizing and showing both repaint the whole form.
    ui::On(this, QEvent::Resize, [this] { FormPaint(this); });
    ui::On(this, QEvent::Show, [this] { FormPaint(this); });
    ui::Mouse(this).move = [this](const MouseEvent& e) { FormMouseMove(this, e.shift, e.x, e.y); };
    connect(pctrlTrevalo, &QTabWidget::currentChanged, this,
            [this] { pctrlTrevaloChange(pctrlTrevalo); });

    ui::Mouse(tshMouseFR).move = [this](const MouseEvent& e) {
        tshMouseFRMouseMove(tshMouseFR, e.shift, e.x, e.y);
    };
    ui::Mouse(pnlMouseFR).move = [this](const MouseEvent& e) {
        pnlMouseFRMouseMove(pnlMouseFR, e.shift, e.x, e.y);
    };
    ui::On(pnlMouseFR, QEvent::FocusIn, [this] { pnlMouseFREnter(pnlMouseFR); });
    ui::On(pnlMouseFR, QEvent::FocusOut, [this] { pnlMouseFRExit(pnlMouseFR); });
    connect(tmrMouseFR, &QTimer::timeout, this, [this] { tmrMouseFRTimer(tmrMouseFR); });
    // The list view gets a pointer to the form's rateRows_, so the rows it shows are whatever the
    // form holds when it paints.
    lbxCurrMFR->setRows(&rateRows_);
    // showRates runs at the display's frame pace rather than on every incoming move.
    ratePacer_ = new ui::FramePacer(
        this, [this] { showRates(); }, ui::FramePacer::Pacing::Display);

    ui::On(tshMouseBA, QEvent::Show, [this] { tshMouseBAShow(tshMouseBA); });
    auto& area = ui::Mouse(pbxAccArea);
    area.down = [this](const MouseEvent& e) {
        pbxAccAreaMouseDown(pbxAccArea, e.button, e.shift, e.x, e.y);
    };
    area.move = [this](const MouseEvent& e) { pbxAccAreaMouseMove(pbxAccArea, e.shift, e.x, e.y); };
    area.up = [this](const MouseEvent& e) {
        pbxAccAreaMouseUp(pbxAccArea, e.button, e.shift, e.x, e.y);
    };
    // Both paint boxes open the same pumAccBack menu, so its "Czyść" item is reached from either
    // tab.
    area.popupMenu = pumAccBack;
    pbxAccArea->paint = [this] { pbxAccAreaPaint(pbxAccArea); };
    pbxAccZoom->paint = [this] { pbxAccZoomPaint(pbxAccZoom); };
    connect(mitClear, &QAction::triggered, this, [this] { mitClearClick(mitClear); });

    auto& res = ui::Mouse(pbxMouseRes);
    res.down = [this](const MouseEvent& e) {
        pbxMouseResMouseDown(pbxMouseRes, e.button, e.shift, e.x, e.y);
    };
    res.move = [this](const MouseEvent& e) {
        pbxMouseResMouseMove(pbxMouseRes, e.shift, e.x, e.y);
    };
    res.popupMenu = pumAccBack;
    pbxMouseRes->paint = [this] { pbxMouseResPaint(pbxMouseRes); };

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    auto& bump = ui::Mouse(pbxBump);
    bump.click = [this] { pbxBumpClick(pbxBump); };
    bump.move = [this](const MouseEvent& e) { pbxBumpMouseMove(pbxBump, e.shift, e.x, e.y); };
    ui::Mouse(tshAbout).move = [this](const MouseEvent& e) {
        tshAboutMouseMove(tshAbout, e.shift, e.x, e.y);
    };
    // Named gives every widget WA_NoMousePropagation, so moves over the group box would never
    // reach the about sheet; they are routed to the same handler with the box as sender.
    ui::Mouse(GroupBox2).move = [this](const MouseEvent& e) {
        tshAboutMouseMove(GroupBox2, e.shift, e.x, e.y);
    };
    auto& mail = ui::Mouse(lblEMail);
    mail.down = [this](const MouseEvent& e) {
        lblEMailMouseDown(lblEMail, e.button, e.shift, e.x, e.y);
    };
    mail.move = [this](const MouseEvent& e) { lblEMailMouseMove(lblEMail, e.shift, e.x, e.y); };
    mail.up = [this](const MouseEvent& e) {
        lblEMailMouseUp(lblEMail, e.button, e.shift, e.x, e.y);
    };
    mail.click = [this] { lblEMailClick(lblEMail); };
    auto& forum = ui::Mouse(Label12);
    forum.down = [this](const MouseEvent& e) {
        Label12MouseDown(Label12, e.button, e.shift, e.x, e.y);
    };
    forum.move = [this](const MouseEvent& e) { Label12MouseMove(Label12, e.shift, e.x, e.y); };
    forum.up = [this](const MouseEvent& e) {
        Label12MouseUp(Label12, e.button, e.shift, e.x, e.y);
    };
    forum.click = [this] { Label12Click(Label12); };
}

void TfrmTrevalo::FormCreate(Sender) {
    resMeter = measure::ResMeter{};

    auto calibration = environment_.calibration();
    // The calibration gives MHz; for example 3400 MHz is stored as 3.4e9 Hz.
    timing::CpuHz = timing::MeasureCpuMHz(*calibration) * 1000000;

    // The desktop font replaces the form's own; every control inside the
    // tabs keeps the font it was given.
    setFont(QApplication::font());

    // Qt paints every widget through an off-screen buffer already, so the
    // double buffering of the form, Panel2 and the list needs no switch.
    QFile resource(environment_.emblemResource);
    // An unreadable emblem aborts construction, since FormCreate runs inside the constructor.
    if (!resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("The emblem picture " + environment_.emblemResource.toStdString() +
                                 " cannot be read: " + resource.errorString().toStdString());
    const QByteArray bytes = resource.readAll();
    // The bytes are passed as a span of uint8 over the QByteArray's own buffer, which stays alive
    // for the call.
    const about::HeightPicture picture = about::LoadHeightPicture(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    if (!picture.loaded())
        throw std::runtime_error("The emblem picture is damaged: " + picture.error);
    // The bitmap takes the picture's size and starts black; the tables built next are derived from
    // the same picture.
    EmblemBitmap = measure::Surface(picture.width, picture.height, measure::Black);
    emblem = about::BuildEmblemTables(picture);

    // Runs the tab-change handler once with the form as sender, so the startup tab gets the same
    // setup as a switch.
    pctrlTrevaloChange(this);
}

void TfrmTrevalo::FormDestroy(Sender) {
    Timer1->stop();
    // The emblem's bitmap, then the resolution meter's snapshot.
    EmblemBitmap = {};
    // Cleared after the emblem bitmap, matching the order FormDestroy's comment states.
    resMeter = {};
}

// These handlers are bound in bindHandlers but have empty bodies, so their events change nothing.
void TfrmTrevalo::tmrMouseFRTimer(Sender) {}
void TfrmTrevalo::FormMouseMove(Sender, Shift, int, int) {}
void TfrmTrevalo::tshMouseFRMouseMove(Sender, Shift, int, int) {}
void TfrmTrevalo::pnlMouseFREnter(Sender) {}
void TfrmTrevalo::pnlMouseFRExit(Sender) {}
