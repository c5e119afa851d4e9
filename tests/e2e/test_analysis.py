"""Analysis tab: XTest moves over the measuring area at 1000 and 8000 a
second all become window reports at the injected rate, and a recording
opened through the file dialog shows the numbers `kestovan --analyze --json`
prints for the same file. The compositor's source, which needs Wayland, is
absent with one line saying so."""

import json
import os
import random
import subprocess
import time

from harness import check, log, run_scenario, wait_for

RUNS = [(1000, 2000), (8000, 8000)]
TOLERANCE = 0.05
ATTEMPTS = 4


def value(s, acc):
    """The value a label shows: its accessible name is "<what>: <value>".
    Only the polling grid's value has ": " in it ("siatka 1 ms: 1000 Hz; ...")."""
    name = s.text(acc)
    grid = "siatka odpytywania: "
    return name.split(grid, 1)[1] if grid in name else name.rsplit(": ", 1)[1]


def number(text):
    """The number at the start of a value such as "1000.0 Hz" or "1 234,5 µs"."""
    return float(text.split(" ")[0].replace(",", "."))


def click(s, control):
    x, y = s.centre(control)
    s.inject(f"click {x} {y} left")


def write_recording(path):
    """A 1000 Hz mouse moved unevenly: jittered slots, some skipped, a pause."""
    rnd = random.Random(11)
    lines = ["# EVEMU 1.3", "N: Injected Mouse", "I: 0003 046d c077 0111",
             "P: 00 00 00 00 00 00 00 00", "B: 00 0b 00 00 00 00 00 00 00",
             "B: 02 03 00 00 00 00 00 00 00"]
    t = 1_000_000
    for i in range(4000):
        t += (3_000_000 if i == 2000 else 1000 * rnd.choice((1, 1, 1, 2, 3))) + rnd.randint(-30, 30)
        sec, usec = divmod(t, 1_000_000)
        stamp = f"{sec}.{usec:06d}"
        lines.append(f"E: {stamp} 0002 0000 {rnd.randint(-5, 5) or 1}")
        lines.append(f"E: {stamp} 0002 0001 {rnd.randint(-3, 3)}")
        lines.append(f"E: {stamp} 0000 0000 0")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def one_run(s, area, hz, count, reports, motion, rate, median, bunching):
    """Injects one run after clearing; checks that every move arrived and
    returns whether the window's rate matched the injected one. The X
    server, like the machine under it, now and then holds events back and
    hands them on in a bunch, which stretches a run without any fault of
    the program, so the rate may take another attempt."""
    x, y = s.centre(area)
    click(s, s.find("btnAnClear"))
    s.inject(f"move {x} {y}")
    # Over a second of stillness: the positioning move is a pause, left
    # out of the rate.
    s.settle(1.3)
    before = int(value(s, reports))
    moving = int(value(s, motion))
    sent = s.inject(f"move-rate {hz} {count} {x} {y}")[0]
    wait_for(lambda: int(value(s, reports)) >= before + count, 30,
             f"{before + count} window reports")
    time.sleep(0.3)
    got = int(value(s, reports)) - before
    shown = number(value(s, rate))
    injected = float(sent["rate"])
    log(f"{hz}/s: sent {sent['sent']} at {injected:.1f}/s; window reports {got}, motion "
        f"{value(s, motion)}, rate {value(s, rate)}, median {value(s, median)}, "
        f"bunched {value(s, bunching)}")
    check(got == count, f"{count} moves sent, {got} window reports")
    check(int(value(s, motion)) - moving == count,
          f"{count} moves sent, motion reports went from {moving} to {value(s, motion)}")
    return abs(shown - injected) <= TOLERANCE * injected


def window_runs(s, area):
    reports = s.find("lblAnReportsWindow")
    motion = s.find("lblAnMotionWindow")
    rate = s.find("lblAnRateWindow")
    median = s.find("lblAnMedianWindow")
    bunching = s.find("lblAnBunching")
    click(s, s.find("btnAnRecord"))
    for hz, count in RUNS:
        for attempt in range(1, ATTEMPTS + 1):
            if one_run(s, area, hz, count, reports, motion, rate, median, bunching):
                break
            check(attempt < ATTEMPTS, f"the window rate stayed more than {TOLERANCE:.0%} away "
                                      f"from {hz}/s in {ATTEMPTS} attempts")
            log(f"  attempt {attempt}: more than {TOLERANCE:.0%} away; again")
    click(s, s.find("btnAnStop"))


def open_through_dialog(s, path):
    """Clicks "Otwórz nagranie…", types the path into Qt's file dialog over
    AT-SPI and accepts it."""
    click(s, s.find("btnAnOpen"))
    pyatspi = s.pyatspi

    def dialog_field():
        s.app.clear_cache()
        for i in range(s.app.childCount):
            win = s.app.getChildAtIndex(i)
            if win is None or win.getRole() != pyatspi.ROLE_DIALOG:
                continue
            for acc in s.walk(win):
                try:
                    if acc.getRole() == pyatspi.ROLE_TEXT and acc.getState().contains(
                            pyatspi.STATE_EDITABLE):
                        acc.queryEditableText()
                        return win, acc
                except NotImplementedError:
                    continue
        return None

    dialog, field = wait_for(dialog_field, 20, "the file dialog")
    field.queryEditableText().setTextContents(path)
    button = None
    for acc in s.walk(dialog):
        if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name in ("Open", "&Open", "Otwórz"):
            button = acc
    check(button is not None, "no Open button in the file dialog")
    button.queryAction().doAction(0)
    wait_for(lambda: not s.showing(dialog), 20, "the file dialog to close")


def recording_matches_analyze(s, args):
    path = os.path.join(s.tmp, "injected.evemu")
    write_recording(path)
    out = subprocess.run([args.program, "--analyze", path, "--json"], capture_output=True,
                         text=True, timeout=60, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    check(out.returncode == 0, f"--analyze failed: {out.stderr.strip()}")
    expected = json.loads(out.stdout)
    reports = s.find("lblAnReportsRecording")
    open_through_dialog(s, path)
    wait_for(lambda: value(s, reports) != "—", 20, "the recording's statistics")
    shown = {name: number(value(s, s.find(f"lblAn{name}Recording")))
             for name in ("Reports", "Motion", "MotionTime", "Rate", "Median", "Mean", "P1",
                          "P99", "Jitter", "MaxGap", "Lost", "CountsX", "CountsY")}
    interval = expected["interval_us"]
    pairs = [("Reports", expected["reports"], 0), ("Motion", expected["motion_reports"], 0),
             ("Lost", expected["lost"], 0), ("CountsX", expected["counts"]["x"], 0),
             ("CountsY", expected["counts"]["y"], 0), ("Rate", expected["rate_hz"], 0.05),
             ("Median", interval["median"], 0.05), ("Mean", interval["mean"], 0.05),
             ("P1", interval["p1"], 0.05), ("P99", interval["p99"], 0.05),
             ("Jitter", interval["stddev"], 0.05), ("MaxGap", interval["max"], 0.5)]
    for name, want, within in pairs:
        log(f"recording {name}: window {shown[name]}, --analyze {want}")
        check(abs(shown[name] - want) <= within, f"{name}: window {shown[name]}, --analyze {want}")
    grid = value(s, s.find("lblAnGridRecording"))
    log(f"recording grid: {grid}; --analyze polling_hz {expected['polling_hz']}, "
        f"slot_use {expected['slot_use']}")
    check(grid.startswith(f"siatka 1 ms: {round(expected['polling_hz'])} Hz"),
          f"grid line {grid!r}")
    check(f"ruch w {round(expected['slot_use'] * 100)} %" in grid, f"grid line {grid!r}")


def scenario(s, args):
    area = s.open_tab("Analiza", "areaAnalysis")
    window_runs(s, area)
    recording_matches_analyze(s, args)


def compositor_absent(s):
    line = s.text(s.find("lblAnCompositor"))
    log(f"compositor line: {line}")
    check("tylko w sesji Wayland" in line, f"no word on the compositor's source: {line!r}")


def x_scenario(s, args):
    compositor_absent(s)
    scenario(s, args)


if __name__ == "__main__":
    run_scenario(__doc__, x_scenario)
