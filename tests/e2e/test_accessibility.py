"""Accessibility: the program chosen, pressed and read over AT-SPI's D-Bus
interfaces alone. Every page tab is chosen by its action and shows its page,
whose every shown label says what it is; the travel items of the resolution
tab are checked by their actions; the chatter threshold is set and read back
as a value; the buttons tab's clearing and the trace's "Czyść" menu item
work as actions. Pointer input only makes something to clear."""

from harness import check, log, run_scenario, wait_for
from test_buttons import value, wait_value
from test_resolution import checked

# Each page tab and a control on its page (the sensor tab's second part
# among them).
PAGES = [("Odświeżanie", "pnlMouseFR"), ("Interpolacja", "pbxAccArea"),
         ("Rozdzielczość", "pbxMouseRes"), ("Analiza", "areaAnalysis"),
         ("Przyciski", "pbxButtonsArea"), ("Czujnik", "pbxSensorArea"),
         ("Wady czujnika", "btnFlawSnapping"), ("O programie", "pbxBump")]
TRAVEL = ['1.00 "', '0.50 "', '0.25 "']


def nameless_labels(s):
    """Shown labels whose accessible name is empty: a value nobody can tell
    the meaning of."""
    out = []
    for acc in s.walk():
        if acc.getRole() == s.pyatspi.ROLE_LABEL and not acc.name and s.showing(acc):
            out.append(acc.description or "(no component name)")
    return out


def pages(s):
    controls = {}
    for caption, shows in PAGES:
        controls[caption] = s.choose_tab(caption, shows)
        others = [c for c, acc in controls.items() if c != caption and s.showing(acc)]
        check(not others, f"with {caption!r} chosen, pages of {others} still show")
        nameless = nameless_labels(s)
        log(f"{caption}: shown, {len(nameless)} nameless labels")
        check(not nameless, f"labels without a name on {caption!r}: {nameless}")


def travel_items(s):
    s.choose_tab("Rozdzielczość", "pbxMouseRes")
    items = {c: s.find_named(s.pyatspi.ROLE_RADIO_BUTTON, c) for c in TRAVEL}
    check(all(items.values()), f"travel items: {items}")
    for caption in TRAVEL + TRAVEL[:1]:
        s.act(items[caption], "Toggle", "Press")
        wait_for(lambda: checked(s, items[caption]), 5, f"{caption!r} to be checked")
        others = [c for c, item in items.items() if c != caption and checked(s, item)]
        check(not others, f"{others} checked beside {caption!r}")
    log(f"travel items checked in turn by their actions: {TRAVEL + TRAVEL[:1]}")


def buttons(s):
    area = s.choose_tab("Przyciski", "pbxButtonsArea")
    x, y = s.centre(area)
    s.inject(f"move {x} {y}", "clicks left 2 40 150")
    wait_value(s, "lblWindowLeftPresses", "2")
    spin = s.find("spnButtonsChatter").queryValue()
    for threshold in (45.0, 30.0):
        spin.currentValue = threshold
        wait_for(lambda: spin.currentValue == threshold, 5, f"the threshold to read {threshold}")
    s.act(s.find("btnButtonsClear"), "Press")
    wait_value(s, "lblWindowLeftPresses", "0")
    log(f"buttons: 2 clicks counted, threshold set and read back, cleared by its action: "
        f"{value(s, 'lblWindowLeftPresses')} presses")


def clear_by_menu_action(s):
    box = s.choose_tab("Rozdzielczość", "pbxMouseRes")
    bx, by, _, _ = s.extents(box)
    s.inject(f"click {bx + 100} {by + 100} left", f"move {bx + 140} {by + 100}")
    x0 = s.find("lblMouseDPIx0")
    wait_for(lambda: s.text(x0) == "100", 5, f"the start x to read 100 ({s.text(x0)!r})")
    menu = s.popup_menu(bx + 20, by + 20)
    s.act(s.menu_item(menu, "Czyść"), "Press")
    wait_for(lambda: s.text(x0) == "0", 5, f"the start x to read 0 ({s.text(x0)!r})")
    # Qt's press action of a menu item triggers it and leaves the menu open,
    # as a screen reader's user would then close it: nothing to check there.
    log("'Czyść' chosen by its action: the readout is back at 0")


def scenario(s, _args):
    pages(s)
    travel_items(s)
    buttons(s)
    # Last: the menu stays open.
    clear_by_menu_action(s)


if __name__ == "__main__":
    run_scenario(__doc__, scenario)
