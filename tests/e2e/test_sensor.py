"""The sensor tab tells a flat pointer from an accelerated one.

A USB mouse is faked by umockdev (its description from the capture tests) and
a recording is replayed into its event node: a block of back-and-forth
movement at 1, 3 and 8 counts a millisecond (25, 76 and 203 mm/s at the
1000 CPI entered on the tab), ending in a short straight run. While the device's reports reach the program
through its capture thread, the same steps go to the X server through XTest
relative motion at the recording's pace, so the pointer crosses the tab's
area as the mouse's counts say. Once the steps go through one to one; once
through X's classic acceleration as `xset m 4 1` sets it (a step of
more than one count goes four times as far). Xvfb accelerates no XTest
motion, whatever `xset m` says (measured: 1.000 pixels a count at 4/1), so
the injector applies the scheme itself. The block is one pass on the tab, read
back over AT-SPI: judged flat, or accelerated with --accelerated (two CTest
tests, one program run each). The flat pass's resolution on the tab must be
the one `kestovan --cpi` finds in the recording.

umockdev starts the replay when the program starts, so the block sits at a
fixed time after the start and the injector is started at that time.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import SKIP, Failure, Session, Unavailable, arguments, check, log, wait_for

RATE = 1000
# Counts a report, seconds. Debian's umockdev 0.17 stops handing over a
# replayed file's events after 8192 of them (measured here: the program's
# count stops at event 8192), so a block stays below that.
SEGMENTS = [(1, 1.2), (3, 1.2), (8, 1.2)]
PAUSE = 0.5  # between segments: less than a second, so one pass
LEG = 60  # counts one way before turning back
# A slow straight run ends each block: the pass's count along X reaches its
# end value only with the block's last report, so the test can wait for it.
TAIL = 100
# Seconds after the start. umockdev hands the events over more slowly than
# recorded (two to five times slower on a loaded machine) but keeps their time
# stamps, which the tab pairs with the window's events; the test only has to
# wait for them. So each program run (under a fresh umockdev) plays one block.
BLOCK_AT = 25.0
TRAVEL_CM = 10  # the tab's default travel
ADVERTISED = 1000
NODE = "/dev/input/event5"


def block_steps():
    """The (dx, dy) of every 1 ms slot of one block; (0, 0) is a pause."""
    steps = []
    for i, (counts, seconds) in enumerate(SEGMENTS):
        if i:
            steps += [(0, 0)] * int(PAUSE * RATE)
        per_leg = LEG // counts
        for n in range(int(seconds * RATE)):
            sign = 1 if (n // per_leg) % 2 == 0 else -1
            steps.append((sign * counts, 0))
    running = 0
    highest = 0
    for dx, _ in steps:
        running += dx
        highest = max(highest, running)
    steps += [(0, 0)] * int(PAUSE * RATE) + [(1, 0)] * TAIL
    assert running + TAIL > highest, "the tail must take the count past every earlier one"
    return steps


def event_line(us, type_, code, value):
    return f"E: {us // 1_000_000}.{us % 1_000_000:06d} {type_:04x} {code:04x} {value}\n"


def recording(steps):
    """An evemu recording: an empty frame at 0 s that anchors umockdev's
    timeline, then the block."""
    text = ["# EVEMU 1.3\n", "N: Logitech USB Optical Mouse\n", "I: 0003 046d c077 0111\n",
            event_line(0, 0, 0, 0)]
    for i, (dx, dy) in enumerate(steps):
        if dx == 0 and dy == 0:
            continue
        us = round(BLOCK_AT * 1e6) + i * 1_000_000 // RATE
        text.append(event_line(us, 2, 0, dx))
        text.append(event_line(us, 0, 0, 0))
    return "".join(text)


def process_start(pid):
    """When a process started, on CLOCK_BOOTTIME, to 10 ms."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    ticks = int(stat[stat.rindex(")") + 2 :].split()[19])
    return ticks / os.sysconf("SC_CLK_TCK")


def value(s, name):
    """The value of a value label: its accessible name is "what: value"."""
    return s.text(s.find(name)).rsplit(": ", 1)[-1]


def sentence(s, name, what):
    """The text of a value label that holds a sentence."""
    text = s.text(s.find(name))
    check(text.startswith(what + ": "), f"{name} reads {text!r}")
    return text[len(what) + 2 :]


def ratios(s):
    return {band: value(s, f"lblSensor{band}Ratio") for band in ("Slow", "Medium", "Fast")}


def number(text):
    m = re.match(r"-?\d+(?:[.,]\d+)?", text)
    check(m is not None, f"not a number: {text!r}")
    return float(m.group(0).replace(",", "."))


def run_block(s, started, area, accel, steps):
    """One pass over one block: start it, inject the steps at the block's
    time, end it, and return the verdict and the three band ratios."""
    button = s.find("btnSensorPass")
    bx, by = s.centre(button)
    s.inject(f"click {bx} {by} left")
    ax, ay, aw, ah = s.extents(area)
    log(f"area: {aw} x {ah} at ({ax}, {ay})")
    s.inject(f"move {ax + (aw - 4 * LEG) // 2} {ay + ah // 2}")
    flat = " ".join(f"{dx} {dy}" for dx, dy in steps)
    command = f"relative {RATE} {'--accel 4 1 1 ' if accel else ''}{flat}"
    # The injector waits one interval before its first step.
    wait = started + BLOCK_AT - 1 / RATE - time.clock_gettime(time.CLOCK_BOOTTIME)
    check(wait > 0.5, f"the program took too long to be ready: {-wait:.1f} s late")
    time.sleep(wait)
    log(s.inject(command)[0])
    net = str(sum(dx for dx, _ in steps))
    current = s.find("lblSensorCurrentX")
    try:
        wait_for(lambda: s.text(current).endswith(": " + net), 120,
                 f"the device's reports of the block", interval=0.5)
    except Failure:
        s.screenshot("stalled")
        raise Failure(f"the pass's count along X is {value(s, 'lblSensorCurrentX')}, "
                      f"not {net}, 120 s after the block") from None
    log(f"the device's last report came {time.clock_gettime(time.CLOCK_BOOTTIME) - started:.1f} s "
        f"after the start, its block ended at {BLOCK_AT + len(steps) / RATE:.1f} s")
    s.inject(f"click {bx} {by} left")
    s.settle(0.3)
    verdict = sentence(s, "lblSensorAccelVerdict", "Ocena przyspieszenia")
    found = ratios(s)
    log(f"{'accelerated' if accel else 'flat'}: {found}; {verdict}")
    return verdict, found


def prepare(s):
    s.open_tab("Czujnik", "pbxSensorArea")
    device = s.find("cbxSensorDevice")
    log(f"device: {s.text(device)}; access: {s.text(s.find('lblSensorAccess'))}")
    spin = s.find("spnSensorAdvertised")
    spin.queryValue().currentValue = ADVERTISED
    wait_for(lambda: spin.queryValue().currentValue == ADVERTISED, 5, "the advertised CPI")
    return s.find("pbxSensorArea")


def flat(s, started, events_path, steps):
    verdict, found = run_block(s, started, prepare(s), False, steps)
    check(verdict.startswith("Profil płaski"), f"flat pointer judged: {verdict}")
    for band, text in found.items():
        check(abs(number(text) - 1) < 0.1, f"flat pointer, {band}: {text} pixels a count")

    # The pass's resolution: the net counts along X over the travel, as
    # --cpi finds it in the same recording.
    net = sum(dx for dx, _ in steps)
    tab_cpi = value(s, "lblSensorMeanX")
    out = subprocess.run([s.program, "--cpi", events_path, "--travel", f"{TRAVEL_CM}cm",
                          "--json"], capture_output=True, text=True, timeout=60,
                         env=dict(s.env, QT_QPA_PLATFORM="offscreen"))
    check(out.returncode == 0, f"--cpi failed: {out.stderr.strip()}")
    passes = json.loads(out.stdout)["passes"]
    check(len(passes) == 1, f"--cpi found {len(passes)} passes, not 1")
    log(f"the pass: tab {tab_cpi} CPI, --cpi {passes[0]['cpi']:.2f}, net counts {net}")
    check(passes[0]["counts_x"] == net, f"--cpi counts {passes[0]['counts_x']}, not {net}")
    check(tab_cpi == str(round(passes[0]["cpi"])),
          f"the tab shows {tab_cpi} CPI, --cpi {passes[0]['cpi']}")


def accelerated(s, started, events_path, steps):
    verdict, found = run_block(s, started, prepare(s), True, steps)
    check(verdict.startswith("Przyspieszenie włączone"), f"accelerated pointer judged: {verdict}")
    check(abs(number(found["Slow"]) - 1) < 0.1, f"slow band: {found['Slow']}")
    for band in ("Medium", "Fast"):
        check(abs(number(found[band]) - 4) < 0.4, f"{band} band: {found[band]}")
    check(s.showing(s.find("lblSensorAccelAdvice")), "no advice on what to change")
    # The README's picture, when the run keeps its screenshots.
    s.screenshot("czujnik")


def main(description=__doc__, kind=Session):
    """Runs the scenario in a session of `kind` (tests/wayland has one of its own)."""
    # One program run a process: AT-SPI's client cannot move to a second bus.
    args = arguments(description, extra=(("umockdev", "the mouse's umockdev description"),),
                     flags=(("--accelerated", "inject through X's classic acceleration"),))
    try:
        kind.prepare()
    except Unavailable as e:
        log(f"SKIP: {e}")
        sys.exit(SKIP)
    if shutil.which("umockdev-run") is None:
        log("SKIP: umockdev-run is not installed")
        sys.exit(SKIP)
    body = accelerated if args.accelerated else flat
    tmp = tempfile.mkdtemp(prefix="kestovan-sensor-")
    try:
        steps = block_steps()
        events_path = os.path.join(tmp, "block.events")
        with open(events_path, "w") as f:
            f.write(recording(steps))
        wrapper = ["umockdev-run", "-d", os.path.abspath(args.umockdev), "-e",
                   f"{NODE}={events_path}", "--"]
        session = kind(args.program, args.injector, size=(1280, 800), keep=args.keep,
                       timeout=240, wrapper=wrapper)
        try:
            with session:
                body(session, process_start(session.app_proc.pid), events_path, steps)
        except Unavailable as e:
            log(f"SKIP: {e}")
            sys.exit(SKIP)
        except Failure as e:
            log(f"FAIL: {e}")
            output = session.program_output().strip()
            if output:
                log("the program's output:\n" + "\n".join(output.splitlines()[-40:]))
            sys.exit(1)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    log("PASS")
    sys.exit(0)


if __name__ == "__main__":
    main()
