"""Start-up: the window fills the screen on the first tab with the form's texts."""

from harness import check, log, run_scenario

TITLE = "Kestovan ver. 0.0.7a"
TABS = ["Odświeżanie", "Interpolacja", "Rozdzielczość", "Analiza", "Przyciski", "Czujnik",
        "O programie"]
SCREEN = (1280, 800)


def scenario(s, _args):
    log(f"window up {s.startup_seconds:.2f} s after the start")
    check(s.window.name == TITLE, f"window title {s.window.name!r}")

    # No window manager runs here to honour a maximise request, so the
    # program has to fill the screen on its own.
    x, y, w, h = s.extents(s.window)
    log(f"window at {x},{y} size {w}x{h} on a {SCREEN[0]}x{SCREEN[1]} screen")
    check(x <= 0 and y <= 0 and x + w >= SCREEN[0] and y + h >= SCREEN[1],
          "the window does not fill the screen")

    tabs = [s.page_tab(caption) for caption in TABS]
    lefts = [s.extents(t)[0] for t in tabs]
    check(lefts == sorted(lefts), f"tabs out of order: {list(zip(TABS, lefts))}")

    pages = ["pnlMouseFR", "pbxAccArea", "pbxMouseRes", "pbxBump"]
    shown = [name for name in pages if s.showing(s.find(name))]
    check(shown == ["pnlMouseFR"], f"controls on the screen at start: {shown}")

    avg = s.find("labMouseAvg")
    check(s.text(avg) == "pomiar...", f"average reads {s.text(avg)!r}")
    check(any(a.name == "Wynik pomiaru:" for a in s.walk()), "no box titled 'Wynik pomiaru:'")
    rows = s.row_count(s.find("lbxCurrMFR"))
    check(rows == 0, f"the rate list has {rows} rows before any move")
    s.screenshot("startup")


if __name__ == "__main__":
    run_scenario(__doc__, scenario, size=SCREEN)
