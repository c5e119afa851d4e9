"""What the window path costs: the processor time the program and its display
server spend on each move listed on the report-rate tab, natively on Wayland
(sway, wlinject) or on X11 (Xvfb, XTest), for the same stream of moves.

    window_cost.py PROGRAM INJECTOR --wayland|--x11 [--rate R] [--count N]

A measurement, not a test: it prints the figures and checks only that every
move was listed. Run it on an otherwise idle machine.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wayland_session import WaylandSession  # noqa: E402
from harness import Failure, Session, Unavailable, log  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2 :].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(s, rate, count):
    lst = s.find("lbxCurrMFR")
    x, y = s.centre(s.find("pnlMouseFR"))
    s.inject(f"move {x} {y}")
    s.settle()
    server = s.procs[0].pid
    before = s.row_count(lst)
    program_cpu, server_cpu = s.cpu_seconds(), cpu_seconds(server)
    sent = s.inject(f"move-rate {rate} {count} {x} {y}")[0]
    s.wait_rows(lst, before + count, timeout=120)
    program_cpu = s.cpu_seconds() - program_cpu
    server_cpu = cpu_seconds(server) - server_cpu
    listed = s.row_count(lst) - before
    log(f"{listed} of {sent['sent']} moves listed, sent at {float(sent['rate']):.1f}/s "
        f"(late mean {sent['late_mean_us']} us)")
    log(f"program: {program_cpu:.2f} s CPU, {program_cpu / listed * 1e6:.1f} us a move; "
        f"display server: {server_cpu:.2f} s, {server_cpu / listed * 1e6:.1f} us a move")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("injector")
    kind = parser.add_mutually_exclusive_group(required=True)
    kind.add_argument("--wayland", action="store_const", dest="kind", const=WaylandSession)
    kind.add_argument("--x11", action="store_const", dest="kind", const=Session)
    parser.add_argument("--rate", type=float, default=8000)
    parser.add_argument("--count", type=int, default=20000)
    args = parser.parse_args()
    try:
        args.kind.prepare()
        with args.kind(args.program, args.injector) as s:
            measure(s, args.rate, args.count)
    except (Failure, Unavailable) as e:
        log(f"{type(e).__name__}: {e}")
        sys.exit(1)


if __name__ == "__main__":
    main()
