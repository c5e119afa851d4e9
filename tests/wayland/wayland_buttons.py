"""Buttons on Wayland: clicks of every button and wheel notches both ways,
sent through the compositor's virtual pointer, reach the buttons tab, each
press counted on its button's row.

Unlike the X scenario (tests/e2e/test_buttons.py, whose readers this one
uses), nothing here rests on the time between a release and the next press,
because a button event can reach the tab late. Measured with WAYLAND_DEBUG
on both sides over eight runs under sway (six of the X scenario, two of
plain clicks; 248 button events): sway sent each on to the program 0.7 ms
(median; at most 8.4 ms) after the injector's request, and the program took
it from its queue 0.3 ms (median) after that, but at most 97 ms. The wait
is in the program's own process: when its window flushes twice within one
display frame (two updates of parts of the buttons tab, about 1 ms apart),
sway still holds both of Qt's shared-memory buffers, Qt makes a new
1280x800 one and paints the whole window into it on the main thread. That
paint took 15 to 121 ms (four new buffers in each scenario run, two at
start-up); pointer events that come meanwhile wait in the queue and are
handed over together when it ends. In three of the eight runs it fell among
clicks: a release 28 ms late; a release 20 ms late with the next press 18
ms late; two releases 97 and 31 ms late with a press 92 ms late between
them, so the tab read a gap of 0 ms. Presses and releases are delayed
alike; the order is kept, so counts stay exact."""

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
