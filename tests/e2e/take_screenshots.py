"""Screenshots of the tabs for the README, each after some use: moves on
the report-rate panel, a drag on the trace area, a measurement on the
resolution box and the animated emblem; the sensor tab after an accelerated
pass over a mouse faked by umockdev, and its flaws after the clipping and lag
tests over two."""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import test_analysis
from harness import Failure, Session, log, wait_for

SIZE = (1280, 800)
HERE = os.path.dirname(os.path.abspath(__file__))


def refresh_tab(s):
    panel = s.find("pnlMouseFR")
    x, y = s.centre(panel)
    s.inject(f"move {x} {y}", f"move-rate 1000 1500 {x} {y}")
    s.settle(0.5)


def trace_tab(s):
    area = s.open_tab("Interpolacja", "pbxAccArea")
    ax, ay, _, _ = s.extents(area)
    # A spiral drawn faster and faster: the dots part as the speed grows.
    cx, cy = ax + 380, ay + 330
    points, angle, radius = [], 0.0, 20.0
    while radius < 260:
        step = 1.0 + radius / 40
        angle += step / radius
        radius += 0.12 * step
        p = (cx + round(radius * math.cos(angle)), cy + round(radius * math.sin(angle)))
        if not points or p != points[-1]:
            points.append(p)
    flat = " ".join(f"{px} {py}" for px, py in points)
    s.inject(f"move {points[0][0] - 1} {points[0][1]}", "press left", f"path 500 {flat}",
             "release left")
    s.settle(0.5)


def resolution_tab(s):
    box = s.open_tab("Rozdzielczość", "pbxMouseRes")
    bx, by, _, _ = s.extents(box)
    s.inject(f"click {bx + 300} {by + 250} left", f"move {bx + 500} {by + 240}",
             f"click {bx + 700} {by + 262} left", f"move {bx + 705} {by + 262}")
    s.settle(0.5)


def buttons_tab(s):
    area = s.open_tab("Przyciski", "pbxButtonsArea")
    x, y = s.centre(area)
    # A bouncing left switch, clean right clicks, a wheel that turns back
    # once, the thumb buttons.
    s.inject(f"move {x} {y}", "clicks left 4 70 3", "sleep 300", "clicks left 3 90 180",
             "clicks right 3 80 150", "clicks 4 1 1 40", "clicks 5 1 1 15", "clicks 5 2 1 120",
             "clicks 8 2 60 250", "clicks 9 1 70 100")
    s.settle(0.3)


def analysis_tab(s):
    area = s.open_tab("Analiza", "areaAnalysis")
    path = os.path.join(s.tmp, "mouse.evemu")
    test_analysis.write_recording(path)
    test_analysis.open_through_dialog(s, path)
    reports = s.find("lblAnReportsRecording")
    wait_for(lambda: test_analysis.value(s, reports) != "—", 20, "the opened recording")
    s.settle(0.5)
    test_analysis.click(s, s.find("btnAnRecord"))
    x, y = s.centre(area)
    s.inject(f"move {x} {y}", "sleep 1200", f"move-rate 1000 2000 {x} {y}",
             f"move-rate 8000 8000 {x} {y}")
    test_analysis.click(s, s.find("btnAnStop"))
    s.settle(0.5)


def about_tab(s):
    s.open_tab("O programie", "pbxBump")
    # Long enough for the frame-rate readout to show a value.
    time.sleep(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("xinject")
    parser.add_argument("outdir")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    tabs = [("odswiezanie", refresh_tab), ("interpolacja", trace_tab),
            ("rozdzielczosc", resolution_tab), ("analiza", analysis_tab),
            ("przyciski", buttons_tab),
            ("o-programie", about_tab)]
    try:
        with Session(args.program, args.xinject, size=SIZE) as s:
            for name, use in tabs:
                use(s)
                path = os.path.join(args.outdir, f"{name}.png")
                s.save_screenshot(path)
                log(f"wrote {path}")
    except Failure as e:
        log(f"screenshots failed: {e}")
        sys.exit(1)
    sensor_tab(args)
    sensor_flaws_tab(args)


def sensor_tab(args):
    """The sensor tab after an accelerated pass over one mouse."""
    kept_shot(args, "test_sensor.py", [data("edge", "mice.umockdev"), "--accelerated"], "czujnik")


def sensor_flaws_tab(args):
    """The sensor tab's flaws after its five tests, the lag with two mice."""
    kept_shot(args, "test_sensor_flaws.py", [data("e2e", "two_mice.umockdev")], "czujnik-wady")


def data(folder, name):
    return os.path.join(HERE, "..", folder, "data", name)


def kept_shot(args, test, extra, name):
    """The sensor tab needs mice: its end-to-end tests fake them with
    umockdev and keep their last screenshot, named NN-<name>.png. Each runs
    as a process of its own, since AT-SPI's client cannot move to a second
    session's bus."""
    with tempfile.TemporaryDirectory() as keep:
        run = subprocess.run([sys.executable, "-B", os.path.join(HERE, test), args.program,
                              args.xinject, *extra, "--keep", keep],
                             capture_output=True, text=True, timeout=300)
        shots = sorted(f for f in os.listdir(keep) if f.endswith(f"-{name}.png"))
        if run.returncode != 0 or not shots:
            log(f"screenshots failed: {test} ended with {run.returncode}:\n" + run.stdout[-2000:])
            sys.exit(1)
        path = os.path.join(args.outdir, f"{name}.png")
        shutil.copyfile(os.path.join(keep, shots[-1]), path)
        log(f"wrote {path}")


if __name__ == "__main__":
    main()
