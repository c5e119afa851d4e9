/*
 * Declares the main window, a QWidget whose public widget pointers and handler methods carry the
 * form description's names, together with the measuring and about-tab state that those handlers
 * drive for the whole run. FormEnvironment gathers what construction takes from outside: the
 * emblem resource, a calibration factory, a URL opener and the device-feed environment, each of
 * which a test can replace. Each handler takes the sender, modifiers and coordinates and passes
 * them to the meter, trace, resolution meter or animation of its tab. The private helpers turn
 * what those return into label texts and repaints. The rate list reads the log through LogRows,
 * which holds the log by reference.
 */
#pragma once

#include "about/emblem_tables.h"
#include "about/frame_rate.h"
#include "about/light_animation.h"
#include "about/links.h"
#include "edge/device_feed.h"
#include "measure/rate_log.h"
#include "measure/rate_meter.h"
#include "measure/res_meter.h"
#include "measure/surface.h"
#include "measure/trace.h"
#include "timing/calibration.h"
#include "ui/rate_list_view.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>

class ButtonsPage;
class AnalysisPage;
class CompositorSource;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QUrl;
class SensorPage;

namespace capture {
class DeviceFeed;
} // namespace capture

namespace ui {
class FramePacer;
class Panel;
class PaintBox;
class RadioGroup;
} // namespace ui

// What start-up takes from the outside world; tests replace each part.
struct FormEnvironment {
    // A Qt resource path by default; a test may set another.
    QString emblemResource = QStringLiteral(":/res/ID_BUMP_AB.bmp");
    // A factory whose result is handed over in a unique_ptr, so whoever calls it owns the
    // calibration platform.
    std::function<std::unique_ptr<timing::CalibrationPlatform>()> calibration;
    // Called with the URL a link should open.
    std::function<void(const QUrl&)> openUrl;
    // Where the mice come from: udev and the event nodes unless a test says.
    capture::DeviceFeed::Environment devices;
};

// The main window. Its components carry the names of the form description,
// and each handler hands its event to the logic of its tab.
class TfrmTrevalo : public QWidget {
    // Gives the class tr() with TfrmTrevalo as the translation context, without making it a
    // Q_OBJECT.
    Q_DECLARE_TR_FUNCTIONS(TfrmTrevalo)

public:
    using Sender = QObject*;
    using Shift = Qt::KeyboardModifiers;

    // Takes the environment by value. The default one leaves both std::function members empty.
    explicit TfrmTrevalo(FormEnvironment environment = {});
    ~TfrmTrevalo() override;

    QTabWidget* pctrlTrevalo;
    QWidget* tshMouseFR;
    ui::Panel* pnlMouseFR;
    QTimer* tmrMouseFR;
    QGroupBox* gbxMouseFR;
    QLabel* Label4;
    QLabel* labMouseAvg;
    QWidget* tshMouseBA;
    ui::Panel* Panel2;
    ui::PaintBox* pbxAccArea;
    QMenu* pumAccBack;
    QAction* mitClear;
    QWidget* tshMouseDPI;
    ui::Panel* pnlMouseRes;
    ui::PaintBox* pbxMouseRes;
    QGroupBox* gbxResResult;
    QLabel* lblMouseDPI;
    QLabel* lblMouseDPIx1;
    QLabel* lblMouseDPIx0;
    QLabel* lblMsDPIx0;
    QLabel* lblMsDPIx1;
    QLabel* lblMsDPI;
    // The mice read through their event nodes, for the pages that show them.
    capture::DeviceFeed* deviceFeed;
    // The compositor's relative motion; null when not on Wayland.
    CompositorSource* compositorSource;
    QWidget* tshAnalysis;
    AnalysisPage* analysisPage;
    QWidget* tshButtons;
    ButtonsPage* buttonsPage;
    QWidget* tshSensor;
    SensorPage* sensorPage;
    QWidget* tshAbout;
    QTimer* Timer1;
    ui::PaintBox* pbxBump;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* lblEMail;
    ui::PaintBox* pbxAccZoom;
    ui::RateListView* lbxCurrMFR;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QLabel* Label7;
    QLabel* Label10;
    QLabel* Label3;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    ui::RadioGroup* gbxResLength;

    // Samples one report rate per move over the panel; the position is not used.
    void pnlMouseFRMouseMove(Sender, Shift, int X, int Y);
    void Bump(const std::int32_t* lightX, const std::int32_t* lightY);
    void Zooming(int X, int Y);
    void tmrMouseFRTimer(Sender);
    void FormMouseMove(Sender, Shift, int X, int Y);
    void FormCreate(Sender);
    void tshMouseFRMouseMove(Sender, Shift, int X, int Y);
    void pbxAccAreaMouseDown(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void pbxAccAreaMouseUp(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void pbxAccAreaMouseMove(Sender, Shift, int X, int Y);
    void mitClearClick(Sender);
    void pbxAccAreaPaint(Sender);
    void pbxMouseResMouseDown(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void pbxMouseResPaint(Sender);
    void pbxMouseResMouseMove(Sender, Shift, int X, int Y);
    void Timer1Timer(Sender);
    void pbxBumpClick(Sender);
    void pbxBumpMouseMove(Sender, Shift, int X, int Y);
    void pctrlTrevaloChange(Sender);
    void lblEMailMouseMove(Sender, Shift, int X, int Y);
    void tshAboutMouseMove(Sender, Shift, int X, int Y);
    void lblEMailMouseDown(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void lblEMailMouseUp(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void pbxAccZoomPaint(Sender);
    void lblEMailClick(Sender);
    void FormPaint(Sender);
    void tshMouseBAShow(Sender);
    void FormDestroy(Sender);
    void Label12Click(Sender);
    void Label12MouseDown(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void Label12MouseMove(Sender, Shift, int X, int Y);
    void Label12MouseUp(Sender, Qt::MouseButton Button, Shift, int X, int Y);
    void pnlMouseFREnter(Sender);
    void pnlMouseFRExit(Sender);

    // The state of each tab, alive for the whole run.
    measure::RateMeter rateMeter;
    // Grows by one entry for each move over the rate panel and is never trimmed in the shown
    // handlers.
    measure::RateLog rateLog;
    measure::Trace trace;
    measure::ResMeter resMeter;
    about::EmblemTables emblem;
    about::FrameRate frameRate;
    about::LightAnimation lights;
    measure::Surface EmblemBitmap;

private:
    void createComponents();
    void bindHandlers();
    void showRates();
    void setLinkStyle(QLabel* link, about::FontStyle style);
    // The about tab's label of `link`.
    QLabel* linkLabel(about::Link link) const;
    void restyleLink(about::Link link, about::LinkEvent event);
    void openLink(about::Link link);
    void showResLabels(const measure::ResLabels& labels);

    // The list reads the log's entries through this.
    struct LogRows final : ui::IntRows {
        // A reference, so LogRows neither copies nor owns the log; size() and at() forward
        // straight to it.
        const measure::RateLog& log;
        explicit LogRows(const measure::RateLog& l) : log(l) {}
        std::size_t size() const override { return log.size(); }
        std::int32_t at(std::size_t row) const override { return log.at(row); }
    };

    FormEnvironment environment_;
    // Members are built in declaration order, and rateLog comes before this line, so the reference
    // is bound to a log that is already constructed.
    LogRows rateRows_{rateLog};
    // Starts null, and pnlMouseFRMouseMove calls request() on it without a check, so it must be
    // set before the first move reaches that handler.
    ui::FramePacer* ratePacer_ = nullptr;
    QFont emblemFont_;
    char decimalSeparator_ = '.';
    // The latest average waiting for showRates. averageDue_ marks it unshown and is cleared once
    // the label is set.
    std::int32_t pendingAverage_ = 0;
    bool averageDue_ = false;
};
