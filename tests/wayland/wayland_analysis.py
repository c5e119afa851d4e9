"""Analysis on Wayland: moves through the compositor's virtual pointer at
1000 and 8000 a second all become window reports at the injected rate, and
a recording opened through Qt's file dialog (a window of its own, found and
filled over AT-SPI) shows the numbers `kestovan --analyze --json` prints for
the same file: the X scenario (tests/e2e/test_analysis.py) in a sway
session. Then the source only Wayland has: the compositor's relative motion
counts every injected relative move, its counts add up to the injected
deltas, and sway's whole-millisecond stamps are said to be such."""

from wayland_session import run_wayland_scenario
from harness import check, log, wait_for
from test_analysis import click, scenario, value

# Steps of every direction and length, 150 counts right and up in all; the
# run at the other rate goes the same way back.
OUT = [(3, -2), (-1, 4), (7, 0), (0, -5), (-6, -6), (1, 1), (-2, 3), (4, -1)] * 25
BACK = [(-dx, -dy) for dx, dy in reversed(OUT)]


def compositor_counts_every_move(s, hz, steps):
    area = s.find("areaAnalysis")
    motion = s.find("lblAnMotionCompositor")
    counts = (s.find("lblAnCountsXCompositor"), s.find("lblAnCountsYCompositor"))
    click(s, s.find("btnAnClear"))
    x, y = s.centre(area)
    s.inject(f"move {x} {y}")
    s.settle(0.5)
    before = int(value(s, motion))
    before_counts = [int(value(s, c)) for c in counts]
    words = " ".join(f"{dx} {dy}" for dx, dy in steps)
    sent = s.inject(f"relative {hz} {words}")[0]
    log(f"{hz}/s: sent {sent['sent']} relative moves (late max {sent['late_max_us']} us)")
    wait_for(lambda: int(value(s, motion)) >= before + len(steps), 30,
             f"{len(steps)} compositor motion reports")
    s.settle(0.3)
    got = int(value(s, motion)) - before
    sums = [int(value(s, c)) - b for c, b in zip(counts, before_counts)]
    injected = [sum(dx for dx, _ in steps), sum(dy for _, dy in steps)]
    log(f"compositor: {got} motion reports, counts {sums}, grid "
        f"{value(s, s.find('lblAnGridCompositor'))}")
    check(got == len(steps), f"{len(steps)} relative moves, {got} compositor reports")
    check(sums == injected, f"the counts add up to {sums}, the moves to {injected}")


def compositor_source(s, args):
    click(s, s.find("btnAnRecord"))
    compositor_counts_every_move(s, 1000, OUT)
    compositor_counts_every_move(s, 8000, BACK)
    click(s, s.find("btnAnStop"))
    line = s.text(s.find("lblAnCompositor"))
    log(f"compositor line: {line}")
    check("pełnych milisekundach" in line, f"whole-millisecond stamps not said: {line!r}")


def wayland_scenario(s, args):
    scenario(s, args)
    compositor_source(s, args)


if __name__ == "__main__":
    run_wayland_scenario(__doc__, wayland_scenario)
