"""Start-up on Wayland: with only WAYLAND_DISPLAY set the program opens its
window natively, through Qt's Wayland platform, tiled over the whole output,
on the first tab with the form's texts."""

from wayland_session import run_wayland_scenario
from harness import check, log

TITLE = "Kestovan ver. 0.0.7a"
TABS = ["Odświeżanie", "Interpolacja", "Rozdzielczość", "Analiza", "Przyciski", "Czujnik",
        "O programie"]
OUTPUT = (1280, 800)


def scenario(s, _args):
    log(f"window up {s.startup_seconds:.2f} s after the start")
    plugins = s.platform_plugins()
    log(f"platform plugins loaded: {plugins}")
    check(any("wayland" in p for p in plugins) and not any("xcb" in p for p in plugins),
          f"not on Qt's Wayland platform: {plugins}")
    output = s.program_output()
    check("nie można połączyć się z Waylandem" not in output, f"fallback line: {output!r}")
    check(s.window.name == TITLE, f"window title {s.window.name!r}")

    # A Wayland client never learns where its window is: the place comes
    # from sway's tree, where the one window is tiled over the whole output.
    x, y, w, h = s.extents(s.window)
    log(f"window at {x},{y} size {w}x{h} on a {OUTPUT[0]}x{OUTPUT[1]} output")
    check((x, y, w, h) == (0, 0, *OUTPUT), "the window does not fill the output")

    tabs = [s.page_tab(caption) for caption in TABS]
    lefts = [s.extents(t)[0] for t in tabs]
    check(lefts == sorted(lefts), f"tabs out of order: {list(zip(TABS, lefts))}")
    check(s.text(s.find("labMouseAvg")) == "pomiar...", "the average before any move")

    # The form's grey face, where sway would show its black background.
    shot = s.screenshot("startup")
    check((shot.width, shot.height) == OUTPUT, f"screenshot {shot.width}x{shot.height}")
    corner = shot.pixel(OUTPUT[0] - 5, OUTPUT[1] - 5)
    check(min(corner) > 150, f"pixel near the bottom right corner {corner}: no window there")


if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario, size=OUTPUT)
