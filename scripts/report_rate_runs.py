#!/usr/bin/python3
"""Runs of moves at a high rate over the report-rate tab, on X (Xvfb, XTest)
or natively on Wayland (sway, a virtual pointer), and how far the tab's AVG
lies from the rate at which the newest 100 moves were sent.

    report_rate_runs.py PROGRAM INJECTOR --x11|--wayland [--runs 10]
        [--rate 8000] [--count 16000] [--tolerance 0.01] [--bare BARE_RECEIVER]

Every run checks that each move sent became one entry of the list and logs
the AVG against the sending rate of the newest 100, with the longest spacing
between two listed moves (from the list's per-move rates). With --bare, the
same stream goes after each run to tests/e2e's bare_receiver, a window beside
the program that only stamps its moves: what the display server and the
machine do to the stream without the program's own work. The table at the
end is in Markdown. The exit status is 0 when every move of every run was
listed and every AVG lay within the tolerance.

A measurement, not a test: run it on a machine as idle as can be had, as
root or as a user who may start sway. The folders of PROGRAM and INJECTOR
must be open to others for the Wayland runs (the script goes on as the
tests' own user there).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "wayland"))

from harness import (Failure, Session, Unavailable, check, log, parse_hz, reply_pairs,  # noqa: E402
                     wait_for)
from wayland_session import WaylandSession  # noqa: E402

BARE_TITLE = "bare receiver"


class Bare:
    """The bare receiver, started in the session's display beside the
    program, over the top left of the measuring panel: the moves sent to
    its centre never reach the program, whose moves go to the panel's centre."""

    def __init__(self, session, path, place):
        self.session = session
        x, y, w, h = place
        env = dict(session.env, **session._program_env())
        self.proc = session._spawn([os.path.abspath(path), str(x), str(y), str(w), str(h)],
                                   env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True, bufsize=1)
        if isinstance(session, WaylandSession):
            # A Wayland client cannot place its window: sway floats it there
            # once it has mapped it.
            wait_for(lambda: sway_command(session, f'[title="{BARE_TITLE}"] floating enable, '
                                                   f'resize set {w} {h}, '
                                                   f'move absolute position {x} {y}', check_it=False),
                     30, "sway to map the bare receiver's window", interval=0.2)
        self.centre = (x + w // 2, y + h // 2)
        session.settle(0.5)

    def ask(self, command):
        self.proc.stdin.write(command + "\n")
        line = self.proc.stdout.readline()
        check(line, f"the bare receiver ended: {command!r} unanswered")
        return reply_pairs(line)


def sway_command(session, command, check_it=True):
    """Runs a sway command; whether it succeeded, or a failure if check_it."""
    socket = next(os.path.join(session.tmp, n) for n in os.listdir(session.tmp)
                  if n.startswith("sway-ipc."))
    out = subprocess.run(["swaymsg", "-s", socket, command], env=session.env,
                         capture_output=True, text=True, timeout=30)
    if check_it:
        check(out.returncode == 0, f"swaymsg {command!r}: {out.stdout.strip()} {out.stderr.strip()}")
    return out.returncode == 0


def place(s, xy):
    """Puts the pointer at xy and lets the move be handled."""
    s.inject(f"move {xy[0]} {xy[1]}")
    s.settle()


def send(s, rate, count, xy):
    """Sends `count` moves at `rate` a second at xy; the injector's answer."""
    return s.inject(f"move-rate {rate} {count} {xy[0]} {xy[1]}")[0]


def program_run(s, lst, avg, xy, rate, count):
    place(s, xy)
    before = s.row_count(lst)
    sent = send(s, rate, count, xy)
    s.wait_rows(lst, before + count, timeout=120)
    average = parse_hz(s.text(avg))
    # The run's first entry measures the pause before it, not the run.
    rates = [parse_hz(t) for t in s.rows(lst, before + 1, before + count)]
    return {
        "sent": int(sent["sent"]),
        "listed": s.row_count(lst) - before,
        "avg": average,
        "tail": float(sent["tail_rate"]),
        "late_max_us": float(sent["late_max_us"]),
        "max_gap_us": 1e6 / min(rates) if min(rates) > 0 else float("inf"),
    }


def bare_run(s, bare, rate, count):
    place(s, bare.centre)
    bare.ask("reset")
    sent = send(s, rate, count, bare.centre)
    s.settle(0.3)
    took = bare.ask("take")
    return {
        "sent": int(sent["sent"]),
        "listed": int(took["moves"]),
        "avg": float(took["newest_hz"]),
        "tail": float(sent["tail_rate"]),
        "late_max_us": float(sent["late_max_us"]),
        "max_gap_us": float(took["max_gap_us"]),
    }


def off(r):
    return (r["avg"] - r["tail"]) / r["tail"]


def describe(who, i, r):
    log(f"run {i:2d} {who:8s}: {r['listed']} of {r['sent']} listed; AVG {r['avg']:.0f} Hz against "
        f"{r['tail']:.1f} Hz sent for the newest 100 ({off(r):+.2%}); longest spacing "
        f"{r['max_gap_us']:.0f} us; injector at most {r['late_max_us']:.0f} us late")


def table(title, results, tolerance):
    if not results:
        return
    listed = sum(r["listed"] == r["sent"] for r in results)
    within = sum(abs(off(r)) <= tolerance for r in results)
    log(f"\n{title}: every move listed in {listed} of {len(results)} runs; AVG within "
        f"{tolerance:.0%} in {within} of {len(results)}")
    log("| run | listed | AVG (Hz) | newest 100 sent at (Hz) | off | longest spacing (us) |")
    log("|---|---|---|---|---|---|")
    for i, r in enumerate(results, 1):
        log(f"| {i} | {r['listed']}/{r['sent']} | {r['avg']:.0f} | {r['tail']:.1f} | "
            f"{off(r):+.2%} | {r['max_gap_us']:.0f} |")
    offs = sorted(abs(off(r)) for r in results)
    log(f"median |off| {statistics.median(offs):.2%}, worst {offs[-1]:.2%}")


def measure(s, args):
    panel = s.find("pnlMouseFR")
    lst = s.find("lbxCurrMFR")
    avg = s.find("labMouseAvg")
    px, py, pw, ph = s.extents(panel)
    bare = None
    if args.bare:
        bare = Bare(s, args.bare, (px + 8, py + 8, min(240, pw // 3), min(200, ph // 3)))
    xy = (px + pw // 2, py + ph // 2)
    mine, bares = [], []
    for i in range(1, args.runs + 1):
        mine.append(program_run(s, lst, avg, xy, args.rate, args.count))
        describe("program", i, mine[-1])
        if bare:
            bares.append(bare_run(s, bare, args.rate, args.count))
            describe("bare", i, bares[-1])
    table(f"the program's report-rate tab, {args.count} moves at {args.rate:g}/s",
          mine, args.tolerance)
    table("the bare receiver, the same stream", bares, args.tolerance)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"program": mine, "bare": bares}, f, indent=1)
    return all(r["listed"] == r["sent"] and abs(off(r)) <= args.tolerance for r in mine)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("injector")
    kind = parser.add_mutually_exclusive_group(required=True)
    kind.add_argument("--wayland", action="store_const", dest="kind", const=WaylandSession)
    kind.add_argument("--x11", action="store_const", dest="kind", const=Session)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--rate", type=float, default=8000)
    parser.add_argument("--count", type=int, default=16000)
    parser.add_argument("--tolerance", type=float, default=0.01)
    parser.add_argument("--bare", metavar="BARE_RECEIVER", help="tests/e2e's bare_receiver")
    parser.add_argument("--json", metavar="FILE", help="every run's figures, for later")
    args = parser.parse_args()
    try:
        args.kind.prepare()
        with args.kind(args.program, args.injector, timeout=3600) as s:
            good = measure(s, args)
    except (Failure, Unavailable) as e:
        log(f"{type(e).__name__}: {e}")
        sys.exit(1)
    except Exception as e:
        # AT-SPI's errors when the program is gone: what it said last.
        log(f"{type(e).__name__}: {e}")
        sys.exit(1)
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
