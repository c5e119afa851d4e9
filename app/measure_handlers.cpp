// The handlers of the three measuring tabs: each hands its event to the
// meter of its tab and shows what the meter says.
#include "app/frm_trevalo.h"

#include "ui/frame_pacer.h"
#include "ui/paint_box.h"
#include "ui/radio_group.h"
#include "ui/rate_list_view.h"

#include <QLabel>

// Each move passes a time stamp and the CPU frequency to the meter, appends the returned rate to
// the log and tells the list that a row was added. When the meter also gives an average, the
// average is held and a frame is requested from the pacer instead of setting the label at once.
void TfrmTrevalo::pnlMouseFRMouseMove(Sender, Shift, int, int) {
    const measure::RateSample sample = rateMeter.sample(timing::ReadTimeStamp(), timing::CpuHz);
    rateLog.append(sample.rate);
    lbxCurrMFR->rowsAppended();
    if (sample.average) {
        pendingAverage_ = *sample.average;
        averageDue_ = true;
        ratePacer_->request();
    }
}

// Setting a label's text costs a text layout; the average changes at up to
// the report rate, so it is shown once per display frame.
void TfrmTrevalo::showRates() {
    // Clearing the flag first means a second call before the next average sets nothing.
    if (averageDue_) {
        averageDue_ = false;
        labMouseAvg->setText(QString::number(pendingAverage_) + QStringLiteral(" Hz"));
    }
}

void TfrmTrevalo::pbxAccAreaMouseDown(Sender, Qt::MouseButton, Shift, int, int) {
    trace.press();
}

void TfrmTrevalo::pbxAccAreaMouseUp(Sender, Qt::MouseButton, Shift, int, int) {
    trace.release();
}

void TfrmTrevalo::pbxAccAreaMouseMove(Sender, Shift, int X, int Y) {
    // A pixel is drawn only while the trace is pressed; the magnifier follows every move, pressed
    // or not.
    if (trace.TracePenDown())
        pbxAccArea->changed(pbxAccArea->surface().setPixel(X, Y, measure::Black));
    Zooming(X, Y);
}

void TfrmTrevalo::Zooming(int X, int Y) {
    pbxAccZoom->changed(trace.Zooming(X, Y, pbxAccArea->surface(), pbxAccZoom->surface()));
}

void TfrmTrevalo::pbxAccAreaPaint(Sender) {
    measure::Surface& s = pbxAccArea->surface();
    // A repaint fills and frames the whole surface and marks the region that call returns as
    // changed.
    pbxAccArea->changed(s.fillAndFrame(s.rect()));
}

void TfrmTrevalo::pbxAccZoomPaint(Sender) {
    measure::Surface& s = pbxAccZoom->surface();
    pbxAccZoom->changed(s.fillAndFrame(s.rect()));
}

void TfrmTrevalo::mitClearClick(Sender) {
    // All three surfaces are cleared together, and the resolution meter's reset labels are then
    // shown.
    const measure::ClearedBoxes cleared =
        measure::clearBoxes(pbxAccArea->surface(), pbxMouseRes->surface(), pbxAccZoom->surface());
    pbxAccArea->changed(cleared.accArea);
    pbxMouseRes->changed(cleared.mouseRes);
    pbxAccZoom->changed(cleared.accZoom);
    showResLabels(resMeter.ResReset());
}

void TfrmTrevalo::pbxMouseResMouseDown(Sender, Qt::MouseButton, Shift, int X, int Y) {
    resMeter.press(X, Y, pbxMouseRes->surface());
}

void TfrmTrevalo::pbxMouseResMouseMove(Sender, Shift, int X, int Y) {
    const measure::ResMove result =
        resMeter.move(X, Y, pbxMouseRes->surface(), gbxResLength->itemIndex());
    pbxMouseRes->changed(result.dirty);
    showResLabels(result.labels);
}

void TfrmTrevalo::pbxMouseResPaint(Sender) {
    measure::Surface& s = pbxMouseRes->surface();
    pbxMouseRes->changed(s.fillAndFrame(s.rect()));
}

void TfrmTrevalo::showResLabels(const measure::ResLabels& labels) {
    // Each label is set only when the meter gives a text for it; the others keep what they show.
    if (labels.x0)
        lblMouseDPIx0->setText(QString::fromStdString(*labels.x0));
    if (labels.x1)
        lblMouseDPIx1->setText(QString::fromStdString(*labels.x1));
    if (labels.dpi)
        lblMouseDPI->setText(QString::fromStdString(*labels.dpi));
}
