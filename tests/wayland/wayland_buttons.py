"""Buttons on Wayland: clicks of every button and wheel notches both ways,
sent through the compositor's virtual pointer, reach the buttons tab, each
press counted on its button's row.

Unlike the X scenario (tests/e2e/test_buttons.py, whose readers this one
uses), nothing here rests on the time between a release and the next press:
headless sway hands a window that repaints on each click its release only
up to 100 ms later, or with the next event, so gaps read about 0 ms there. A
reader of the client's own on the same connection gets the release as late,
and a client that does not repaint gets it on time: it is the compositor's
doing, not the program's or Qt's."""

from wayland_session import run_wayland_scenario
from harness import check, log
from test_buttons import number, wait_value

# (button, presses, the row's label): clean clicks, 150 ms apart.
CLICKS = [("left", 3, "lblWindowLeftPresses"), ("right", 2, "lblWindowRightPresses"),
          ("middle", 1, "lblWindowMiddlePresses"), ("8", 1, "lblWindowBackPresses"),
          ("9", 2, "lblWindowForwardPresses")]


def scenario(s, _args):
    area = s.open_tab("Przyciski", "pbxButtonsArea")
    x, y = s.centre(area)
    s.inject(f"move {x} {y}")
    for button, presses, label in CLICKS:
        s.inject(f"clicks {button} {presses} 40 110")
        wait_value(s, label, str(presses))
    # Each row still has its own count once all were sent: none went to another.
    counted = {label: number(s, label) for _, _, label in CLICKS}
    log(f"presses: {counted}")
    check(counted == {label: presses for _, presses, label in CLICKS}, "presses on other rows")

    # The wheel: two notches up, three down.
    s.inject("clicks 4 2 1 50", "clicks 5 3 1 50")
    wait_value(s, "lblWindowWheelDown", "3")
    wait_value(s, "lblWindowWheelUp", "2")
    log(f"wheel: up {number(s, 'lblWindowWheelUp')}, down {number(s, 'lblWindowWheelDown')}")


if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
