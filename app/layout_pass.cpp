#include "app/layout_pass.h"

namespace app {

namespace {

// Halving truncates toward zero, as signed division does: half(-7) is -3.
int half(int x) {
    return x / 2;
}

Bounds insideBevel(const Bounds& panel, int bevel) {
    return {bevel, bevel, panel.width - 2 * bevel, panel.height - 2 * bevel};
}

} // namespace

LayoutBounds LayoutPass(const LayoutInput& in) {
    LayoutBounds c = in.controls;
    // Every sheet fills the page control's display area, and with it the
    // controls aligned inside a sheet follow.
    const auto sheetWidth = [&] { return c.pctrlTrevalo.width - in.pageInsetWidth; };
    const auto sheetHeight = [&] { return c.pctrlTrevalo.height - in.pageInsetHeight; };
    const auto alignSheets = [&] {
        c.gbxMouseFR.left = sheetWidth() - c.gbxMouseFR.width;
        c.gbxMouseFR.top = 0;
        c.gbxMouseFR.height = sheetHeight();
        c.Panel2 = {0, 0, sheetWidth(), sheetHeight()};
        c.pbxAccArea = insideBevel(c.Panel2, in.panelBevel);
    };
    const auto alignResBox = [&] { c.pbxMouseRes = insideBevel(c.pnlMouseRes, in.panelBevel); };

    // The page control leaves a strip of bare form along the bottom.
    c.pctrlTrevalo.width = in.formClientWidth;
    alignSheets();
    c.pctrlTrevalo.height = in.formClientHeight - 30;
    alignSheets();

    // "Odświeżanie": the panel fills the sheet but for the result box.
    c.pnlMouseFR.width = sheetWidth() - (c.gbxMouseFR.width + 5);
    c.pnlMouseFR.height = sheetHeight();
    c.gbxMouseFR.left = c.pnlMouseFR.width + 5;
    c.lbxCurrMFR.height = c.gbxMouseFR.height - (c.Label4.height + 30);
    c.Label4.top = c.gbxMouseFR.height - (c.Label4.height + 10);
    c.labMouseAvg.top = c.gbxMouseFR.height - (c.Label4.height + 10);

    // "Rozdzielczość": the panel spans its sheet's width. As wide as the
    // whole page control, it would reach past the sheet by the page frame
    // and lose its right border there.
    c.pnlMouseRes.width = sheetWidth();
    alignResBox();
    c.pnlMouseRes.height = c.pctrlTrevalo.height - (c.gbxResResult.height + 40);
    alignResBox();

    // "Interpolacja": the magnifier goes to the trace area's lower right
    // corner, in Panel2's coordinates.
    c.pbxAccZoom.left = c.pbxAccArea.width - c.pbxAccZoom.width;
    c.pbxAccZoom.top = c.pbxAccArea.height - c.pbxAccZoom.height;

    // "Rozdzielczość": the two result boxes, centred as a pair under the panel.
    c.gbxResResult.top = c.pnlMouseRes.height + 5;
    c.gbxResResult.left = half(sheetWidth() - (c.gbxResResult.width + c.gbxResLength.width + 10));
    c.gbxResLength.top = c.gbxResResult.top;
    c.gbxResLength.left = c.gbxResResult.left + c.gbxResResult.width + 10;

    // "O programie": emblem and title in a row, the texts centred under the
    // title.
    c.pbxBump.top = half(sheetHeight()) - half(c.pbxBump.height);
    c.pbxBump.left = half(sheetWidth() - (c.pbxBump.width + c.Label5.width + 10));
    c.Label5.top = c.pbxBump.top + 20;
    c.Label5.left = c.pbxBump.left + c.pbxBump.width + 10;
    c.Label6.top = c.Label5.top + c.Label5.height - 10;
    c.Label6.left = c.Label5.left + c.Label5.width - (c.Label6.width + 15);
    c.Label8.top = c.Label5.top + c.Label5.height + 20;
    c.Label8.left = half(c.Label5.width - c.Label8.width) + c.Label5.left;
    c.Label1.top = c.Label8.top + c.Label8.height + 20;
    c.Label1.left = half(c.Label5.width - c.Label1.width) + c.Label5.left;
    c.Label9.top = c.Label1.top + c.Label1.height + 20;
    c.Label9.left = half(c.Label5.width - (c.Label9.width + c.lblEMail.width + 10)) + c.Label5.left;
    c.lblEMail.top = c.Label1.top + c.Label1.height + 20;
    c.lblEMail.left = half(c.Label5.width + c.Label9.width + 10 - c.lblEMail.width) + c.Label5.left;
    c.GroupBox2.top = c.lblEMail.top + c.lblEMail.height + 30;
    c.GroupBox2.left = half(c.Label5.width - c.GroupBox2.width) + c.Label5.left;
    return c;
}

} // namespace app
