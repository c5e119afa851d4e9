"""Resolution: two clicks a known distance apart and a move show the distance
times the factor of the chosen travel length."""

from harness import check, log, run_scenario

# (radio item, factor, horizontal distance between the clicks in pixels,
# vertical one): leftward and vertical travel included.
CASES = [
    ('1.00 "', 1, 300, 0),
    ('0.50 "', 2, 250, 40),
    ('0.25 "', 4, -200, -30),
]
START = (400, 200)


def checked(s, acc):
    acc.clear_cache()
    return acc.getState().contains(s.pyatspi.STATE_CHECKED)


def scenario(s, _args):
    box = s.open_tab("Rozdzielczość", "pbxMouseRes")
    x0_label, x1_label, dpi_label = (s.find(n) for n in
                                     ("lblMouseDPIx0", "lblMouseDPIx1", "lblMouseDPI"))
    items = {}
    for caption, *_ in CASES:
        items[caption] = s.find_named(s.pyatspi.ROLE_RADIO_BUTTON, caption)
        check(items[caption] is not None, f"no travel length item {caption!r}")
    selected = [c for c, item in items.items() if checked(s, item)]
    check(selected == ['0.50 "'], f"selected at start: {selected}")

    bx, by, _bw, _bh = s.extents(box)
    for caption, factor, dx, dy in CASES:
        cx, cy = s.centre(items[caption])
        s.inject(f"click {cx} {cy} left")
        s.settle()
        check(checked(s, items[caption]), f"{caption!r} not selected after a click on it")

        sx, sy = bx + START[0], by + START[1]
        ex, ey = sx + dx, sy + dy
        s.inject(f"click {sx} {sy} left", f"move {sx + dx // 2} {sy + dy // 2 + 7}")
        s.settle()
        measuring = [s.text(x0_label), s.text(x1_label), s.text(dpi_label)]
        check(measuring == [str(START[0]), "0", "0"], f"while measuring: {measuring}")

        s.inject(f"click {ex} {ey} left", f"move {ex + 3} {ey + 3}")
        s.settle()
        readout = [s.text(x0_label), s.text(x1_label), s.text(dpi_label)]
        expected = [str(START[0]), str(START[0] + dx), str(factor * abs(dx))]
        log(f"{caption}: clicks {dx:+d} px across, {dy:+d} down: readout {readout}, "
            f"expected {expected}")
        check(readout == expected, f"readout {readout}, expected {expected}")


if __name__ == "__main__":
    run_scenario(__doc__, scenario)
