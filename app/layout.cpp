// The layout pass on the real widgets: reads their sizes, lets the
// toolkit-free pass compute every bound, and moves only what changed.
#include "app/frm_trevalo.h"

#include "app/layout_pass.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/radio_group.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

app::Bounds BoundsOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

// Setting a bound to the value it has must change nothing and cause no
// repaint, so that a pass with unchanged sizes ends there.
void Apply(QWidget* w, const app::Bounds& b) {
    const QRect target(b.left, b.top, b.width, b.height);
    if (w->geometry() != target)
        w->setGeometry(target);
}

} // namespace

void TfrmTrevalo::FormPaint(Sender) {
    // The tab strip and page frame come from the style; they are known once
    // the page control has laid out its sheets, which it does when shown,
    // and then only for the sheet on top.
    if (!pctrlTrevalo->isVisible())
        return;
    const QSize inset = pctrlTrevalo->size() - pctrlTrevalo->currentWidget()->size();

    app::LayoutInput in;
    in.formClientWidth = width();
    in.formClientHeight = height();
    in.pageInsetWidth = inset.width();
    in.pageInsetHeight = inset.height();
    in.panelBevel = 2;

    const std::pair<app::Bounds app::LayoutBounds::*, QWidget*> controls[] = {
        {&app::LayoutBounds::pctrlTrevalo, pctrlTrevalo},
        {&app::LayoutBounds::pnlMouseFR, pnlMouseFR},
        {&app::LayoutBounds::gbxMouseFR, gbxMouseFR},
        {&app::LayoutBounds::lbxCurrMFR, lbxCurrMFR},
        {&app::LayoutBounds::Label4, Label4},
        {&app::LayoutBounds::labMouseAvg, labMouseAvg},
        {&app::LayoutBounds::pnlMouseRes, pnlMouseRes},
        {&app::LayoutBounds::Panel2, Panel2},
        {&app::LayoutBounds::pbxAccArea, pbxAccArea},
        {&app::LayoutBounds::pbxMouseRes, pbxMouseRes},
        {&app::LayoutBounds::pbxAccZoom, pbxAccZoom},
        {&app::LayoutBounds::gbxResResult, gbxResResult},
        {&app::LayoutBounds::gbxResLength, gbxResLength},
        {&app::LayoutBounds::pbxBump, pbxBump},
        {&app::LayoutBounds::Label5, Label5},
        {&app::LayoutBounds::Label6, Label6},
        {&app::LayoutBounds::Label8, Label8},
        {&app::LayoutBounds::Label1, Label1},
        {&app::LayoutBounds::Label9, Label9},
        {&app::LayoutBounds::lblEMail, lblEMail},
        {&app::LayoutBounds::GroupBox2, GroupBox2},
    };
    for (const auto& [field, widget] : controls)
        in.controls.*field = BoundsOf(widget);

    const app::LayoutBounds out = app::LayoutPass(in);
    for (const auto& [field, widget] : controls)
        Apply(widget, out.*field);
}

void TfrmTrevalo::tshMouseBAShow(Sender) {
    FormPaint(this);
}
