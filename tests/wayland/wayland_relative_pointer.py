"""The relative-pointer source (edge/wayland_relative_pointer.h) on Qt's own
connection, in a probe window under sway: every injected relative move is
one report, the reports' counts add up to the injected deltas, and sway's
whole-millisecond stamps are recognised as such."""

import re

from wayland_session import run_wayland_scenario
from harness import check, log, wait_for

# Steps of every direction and length; 1000 a second, as a common mouse.
STEPS = [(3, -2), (-1, 4), (7, 0), (0, -5), (-6, -6), (1, 1), (-2, 3), (4, -1)] * 50
RATE = 1000


def motions(s):
    return [tuple(int(v) for v in m) for m in
            re.findall(r"^motion time_us=(-?\d+) dx=(-?\d+) dy=(-?\d+)$", s.program_output(), re.M)]


def summary(s):
    """The probe's newest (reports, whole milliseconds) line, or None."""
    lines = re.findall(r"^source reports=(\d+) milliseconds=(\d)$", s.program_output(), re.M)
    return (int(lines[-1][0]), lines[-1][1] == "1") if lines else None


def scenario(s, _args):
    s.inject("move 640 400")
    s.settle()
    before = len(motions(s))
    words = " ".join(f"{dx} {dy}" for dx, dy in STEPS)
    sent = s.inject(f"relative {RATE} {words}")[0]
    log(f"sent {sent['sent']} relative moves at {RATE}/s (late max {sent['late_max_us']} us)")
    try:
        wait_for(lambda: len(motions(s)) >= before + len(STEPS), 20, "every move as a report")
    finally:
        log(f"{len(motions(s)) - before} reports for {len(STEPS)} moves")
    s.settle(0.3)
    got = motions(s)[before:]
    check(len(got) == len(STEPS), f"{len(got)} reports for {len(STEPS)} moves")
    sums = (sum(m[1] for m in got), sum(m[2] for m in got))
    injected = (sum(dx for dx, _ in STEPS), sum(dy for _, dy in STEPS))
    check(sums == injected, f"counts add up to {sums}, {injected} injected")
    check([(m[1], m[2]) for m in got] == STEPS, "the reports' deltas differ from the moves'")
    stamps = [m[0] for m in got]
    check(stamps == sorted(stamps), "stamps out of order")
    check(all(t % 1000 == 0 for t in stamps), "sway's stamps are not whole milliseconds")
    reports, milliseconds = wait_for(
        lambda: (line := summary(s)) and line[0] == before + len(STEPS) and line, 5,
        "the probe's summary of every report")
    log(f"source: {reports} reports, whole milliseconds: {milliseconds}")
    check(milliseconds, "whole-millisecond stamps not recognised")
    span = (stamps[-1] - stamps[0]) / 1e6
    log(f"stamps span {span:.3f} s for {len(STEPS) - 1} intervals at {RATE}/s")


if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario)
