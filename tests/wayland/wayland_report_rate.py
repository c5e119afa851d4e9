"""Report rate on Wayland: every move the compositor delivers at 1000 and
8000 a second is one entry of the list, and the average matches the rate
injected, as under X (tests/e2e/test_report_rate.py, whose checks this
scenario runs)."""

from wayland_session import run_wayland_scenario
from test_report_rate import measure

RUNS = [(1000, 2000), (8000, 8000)]


def scenario(s, args):
    panel = s.find("pnlMouseFR")
    lst = s.find("lbxCurrMFR")
    avg = s.find("labMouseAvg")
    xy = s.centre(panel)
    for rate, count in RUNS:
        measure(s, xy, lst, avg, rate, count, None, args.counts_only)


if __name__ == "__main__":
    run_wayland_scenario(__doc__, scenario, flags=[
        ("--counts-only", "check only that every move arrives (for instrumented builds, "
                          "whose timing says nothing)"),
    ])
