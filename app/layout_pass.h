#pragma once

namespace app {

// A control's position in its parent's client area and its outer size.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// The controls the layout pass places, and those that automatic alignment
// places when the pass resizes their parents.
struct LayoutBounds {
    Bounds pctrlTrevalo;
    Bounds pnlMouseFR;
    Bounds gbxMouseFR;
    Bounds lbxCurrMFR;
    Bounds Label4;
    Bounds labMouseAvg;
    Bounds pnlMouseRes;
    Bounds Panel2;
    Bounds pbxAccArea;
    Bounds pbxMouseRes;
    Bounds pbxAccZoom;
    Bounds gbxResResult;
    Bounds gbxResLength;
    Bounds pbxBump;
    Bounds Label5;
    Bounds Label6;
    Bounds Label8;
    Bounds Label1;
    Bounds Label9;
    Bounds lblEMail;
    Bounds GroupBox2;
    bool operator==(const LayoutBounds&) const = default;
};

struct LayoutInput {
    // The inside of the window.
    int formClientWidth = 0;
    int formClientHeight = 0;
    // The page control's size less a sheet's size: the tab strip and the
    // page frame, as the toolkit draws them.
    int pageInsetWidth = 0;
    int pageInsetHeight = 0;
    // Bevel pixels on each side inside pnlMouseRes and Panel2.
    int panelBevel = 2;
    // The controls as they stand. The pass reads the sizes it does not set
    // (labels sized to their text included) and keeps every bound it does
    // not set; the bounds that alignment gives are recomputed.
    LayoutBounds controls;
};

// Sizes and places the controls of the four sheets for the current client
// size. Each step takes effect at once, with the alignment it implies, and
// later steps read the values as they stand after the earlier ones. The
// result depends only on sizes the pass does not set, so a second pass over
// its own result gives the same bounds.
LayoutBounds LayoutPass(const LayoutInput& input);

} // namespace app
