"""Buttons: bouncing clicks injected through XTest are flagged as chatter on
the tab, clean fast clicks are not, the threshold and clearing work, and the
wheel's notches and reversals are counted."""

import re

from harness import check, log, run_scenario, wait_for


def value(s, name):
    """The value a label shows: its accessible name ends with it."""
    text = s.text(s.find(name))
    return text.rsplit(": ", 1)[-1]


def number(s, name):
    return int(value(s, name))


def millis(s, name):
    text = value(s, name)
    m = re.fullmatch(r"(\d+)[.,](\d) ms", text)
    check(m is not None, f"{name} is not a duration: {text!r}")
    return float(f"{m.group(1)}.{m.group(2)}")


def wait_value(s, name, expected, timeout=10):
    wait_for(lambda: value(s, name) == expected, timeout,
             f"{name} to read {expected!r} (it reads {value(s, name)!r})")


def scenario(s, _args):
    area = s.open_tab("Przyciski", "pbxButtonsArea")
    x, y = s.centre(area)
    clear = s.centre(s.find("btnButtonsClear"))
    check(value(s, "lblWindowLeftPresses") == "0", "presses before any click")

    # A bouncing switch: three contacts 60 ms long, 5 ms apart.
    sent = s.inject(f"move {x} {y}", "clicks left 3 60 5")[-1]
    log(f"bouncing clicks: {sent}")
    wait_value(s, "lblWindowLeftPresses", "3")
    chatter = number(s, "lblWindowLeftChatter")
    gap = millis(s, "lblWindowLeftMinGap")
    log(f"window: 3 presses, chatter {chatter}, shortest gap {gap} ms")
    check(chatter == 2, f"5 ms gaps: {chatter} flagged, 2 expected")
    check(gap < 30, f"shortest gap {gap} ms for 5 ms gaps")
    rows = s.rows(s.find("lbxButtonsLog"))
    check(sum("drganie styków" in r for r in rows) == 2, f"log flags: {rows}")

    # Clean fast clicks: 200 ms apart is a person, not a switch.
    s.inject(f"click {clear[0]} {clear[1]} left")
    wait_value(s, "lblWindowLeftPresses", "0")
    s.inject(f"move {x} {y}", "clicks left 3 60 200")
    wait_value(s, "lblWindowLeftPresses", "3")
    gap = millis(s, "lblWindowLeftMinGap")
    log(f"clean clicks: chatter {number(s, 'lblWindowLeftChatter')}, shortest gap {gap} ms")
    check(number(s, "lblWindowLeftChatter") == 0, "200 ms gaps flagged as chatter")
    check(gap >= 150, f"shortest gap {gap} ms for 200 ms gaps")

    # A threshold set later applies to what was measured: quick deliberate
    # clicks 65 ms apart pass at 30 ms and are flagged at 100 ms.
    s.inject(f"click {clear[0]} {clear[1]} left")
    wait_value(s, "lblWindowLeftPresses", "0")
    s.inject(f"move {x} {y}", "clicks left 3 60 65")
    wait_value(s, "lblWindowLeftPresses", "3")
    check(number(s, "lblWindowLeftChatter") == 0, "65 ms gaps flagged at 30 ms")
    spin = s.find("spnButtonsChatter").queryValue()
    spin.currentValue = 100.0
    wait_value(s, "lblWindowLeftChatter", "2")
    spin.currentValue = 30.0
    wait_value(s, "lblWindowLeftChatter", "0")

    # The right button and the thumb buttons have rows of their own.
    s.inject(f"move {x} {y}", "clicks right 2 40 4", "clicks 8 1 40 10", "clicks 9 1 40 10")
    wait_value(s, "lblWindowRightPresses", "2")
    check(number(s, "lblWindowRightChatter") == 1, "right button's 4 ms gap not flagged")
    wait_value(s, "lblWindowBackPresses", "1")
    wait_value(s, "lblWindowForwardPresses", "1")
    check(number(s, "lblWindowLeftPresses") == 3, "other buttons counted as left")
    check(number(s, "lblWindowMiddlePresses") == 0, "other buttons counted as middle")

    # The wheel: up, then straight back down (a reversal), then down later.
    s.inject(f"move {x} {y}", "clicks 4 1 1 10", "clicks 5 1 1 10", "sleep 300",
             "clicks 5 1 1 10")
    wait_value(s, "lblWindowWheelDown", "2")
    up, reversals = number(s, "lblWindowWheelUp"), number(s, "lblWindowWheelReversals")
    log(f"wheel: up {up}, down 2, reversals {reversals}")
    check(up == 1 and reversals == 1, f"wheel up {up}, reversals {reversals}")


if __name__ == "__main__":
    run_scenario(__doc__, scenario)
