"""Report rate: every injected move over the panel is one list entry, and the
average after a run matches the injected rate."""

import time

from harness import check, log, parse_hz, run_scenario

# (moves a second, moves in the run): each run long enough for the average of
# the newest 100 samples to cover only moves at the steady rate.
RUNS = [(125, 250), (1000, 2000), (8000, 8000)]
TOLERANCE = 0.02
ATTEMPTS = 4
LOAD_RATE, LOAD_SECONDS = 8000, 10


def percentile(sorted_values, q):
    return sorted_values[round(q * (len(sorted_values) - 1))]


def spread(rates, asked):
    """Median and 1st and 99th percentile of the per-event rates, with the
    interval each stands for, as one line."""
    v = sorted(rates)
    parts = []
    for label, q in (("p1", 0.01), ("median", 0.5), ("p99", 0.99)):
        hz = percentile(v, q)
        us = 1e6 / hz if hz > 0 else float("inf")
        parts.append(f"{label} {hz} Hz ({us:.1f} us)")
    return f"per-event rates against {asked} Hz ({1e6 / asked:.1f} us): " + ", ".join(parts)


def run(s, panel_xy, lst, avg, rate, count, button):
    """Injects `count` moves at `rate` over the panel and checks that each
    one became a list entry. Returns the average the program then shows and
    the rate at which the injector sent the last 100 intervals, the stretch
    that the program's average of its newest 100 samples covers."""
    x, y = panel_xy
    s.inject(f"move {x} {y}")
    s.settle()
    before = s.row_count(lst)
    option = f" --button {button}" if button else ""
    sent = s.inject(f"move-rate {rate} {count} {x} {y}{option}")[0]
    s.wait_rows(lst, before + count)
    received = s.row_count(lst) - before
    average = parse_hz(s.text(avg))
    injected = float(sent["tail_rate"])
    log(f"{rate} Hz, {button or 'no'} button: sent {sent['sent']} at "
        f"{float(sent['rate']):.2f}/s, the last 100 at {injected:.2f}/s (late mean "
        f"{sent['late_mean_us']} us, max {sent['late_max_us']} us); received {received}; "
        f"average {average} Hz ({(average - injected) / injected:+.2%})")
    check(received == count, f"{count} moves sent, {received} list entries added")
    return average, injected, before, float(sent["late_mean_us"])


def measure(s, xy, lst, avg, rate, count, button, counts_only):
    """Runs until the average matches the injected rate, ATTEMPTS times at
    most. The X server, like the machine under it, now and then holds events
    back for milliseconds and hands them over in a bunch; at 8000 Hz the
    newest 100 samples span 12.5 ms, so one such bunch at the end of a run
    moves the average by more than the tolerance without any fault of the
    program. Every attempt is logged, with the spread of its per-event rates."""
    for attempt in range(1, ATTEMPTS + 1):
        average, injected, before, late = run(s, xy, lst, avg, rate, count, button)
        close = abs(average - injected) <= TOLERANCE * injected
        if close or counts_only or attempt == ATTEMPTS:
            # The first entry measures the pause before the run, not the run.
            rates = [parse_hz(t) for t in s.rows(lst, before + 1, before + count)]
            log("  " + spread(rates, rate))
            break
        log(f"  attempt {attempt}: more than {TOLERANCE:.0%} away; again")
    if not counts_only:
        check(close, f"average {average} Hz is more than {TOLERANCE:.0%} away from the "
                     f"injected {injected:.2f} Hz in {ATTEMPTS} attempts (the injector's "
                     f"moves left {late:.0f} us after their deadlines on average; more than "
                     f"about 50 us means other work was competing for the processors)")


def load(s, xy, lst, avg):
    """The program's share of a core while moves arrive at 8000 a second."""
    s.settle()
    x, y = xy
    count = LOAD_RATE * LOAD_SECONDS
    before = s.row_count(lst)
    cpu_before = s.cpu_seconds()
    started = time.monotonic()
    sent = s.inject(f"move-rate {LOAD_RATE} {count} {x} {y}")[0]
    elapsed = time.monotonic() - started
    cpu = s.cpu_seconds() - cpu_before
    s.wait_rows(lst, before + count, timeout=60)
    log(f"load: {sent['sent']} moves in {float(sent['seconds']):.2f} s at "
        f"{float(sent['rate']):.2f}/s, all received; the program used {cpu:.2f} s of CPU "
        f"in {elapsed:.2f} s: {cpu / elapsed:.1%} of a core")
    newest = [parse_hz(t) for t in s.rows(lst, before + count - 8000, before + count)]
    log("  newest 8000 entries: " + spread(newest, LOAD_RATE))
    log(f"  average {parse_hz(s.text(avg))} Hz against {float(sent['tail_rate']):.2f} Hz "
        f"injected over the last 100")


def scenario(s, args):
    panel = s.find("pnlMouseFR")
    lst = s.find("lbxCurrMFR")
    avg = s.find("labMouseAvg")
    xy = s.centre(panel)
    for button in (None, "left"):
        for rate, count in RUNS:
            measure(s, xy, lst, avg, rate, count, button, args.counts_only)
    if not args.counts_only:
        load(s, xy, lst, avg)


if __name__ == "__main__":
    run_scenario(__doc__, scenario, flags=[
        ("--counts-only", "check only that every move arrives (for instrumented builds, "
                          "whose timing says nothing)"),
    ])
