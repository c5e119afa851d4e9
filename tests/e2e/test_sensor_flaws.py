"""The sensor tab's five flaw tests read two mice: angle snapping, jitter in
motion, clipping against the field's limit from the HID report descriptor,
the speed reached with a spin-out, and the lag of a second mouse.

Two USB mice are faked by umockdev (tests/e2e/data/two_mice.umockdev), the
HID device above each input node holding a boot mouse's report descriptor:
X and Y relative, 8 bits, -127 to 127. A recording is replayed into each
event node, in two blocks at fixed times after the start:

- the clipping block: mouse A alone makes a fast stroke along X at 1000 Hz,
  speeding up in steps of 8 counts to 120, holding the field's top, 127,
  for 8 reports and slowing down again. The clipping test, started before
  it, must find the field's top from the descriptor, where the run began
  (15 ms after the stroke's first report) and the speed there (127 counts in
  1 ms);
- the snapping block: mouse A alone draws 16 strokes of 120 counts close to
  an axis, from -7.75° to 7.25° off it a degree apart, those within 3° of it
  straightened as a snapping sensor does: 6 at exactly 0°, the smallest
  angle left 3.25°;
- the jitter block: two slow diagonals of 100 reports at 30°, a count a
  report, whose minor axis steps back every eighth report: the reversals a
  100 counts follow from the counts generated;
- the speed block: a fast diagonal at 1000 Hz speeding up to 20 counts a
  millisecond, its report 200 ms in turned back: one spin-out, a flip, at
  the top speed;
- the lag block: both mice follow one hand-like path at 250 Hz for a little
  over five seconds, B exactly 2 ms behind A with the same counts, its
  reports half-way between A's. The lag test, started before it and ended
  after its fifth second closed, must find the 2 ms and a counts ratio of 1.

The tested mouse is A, the first in the tab's device list; the list of
second mice must hold only B. umockdev starts the replay when the program
starts and hands no event over before its recorded time, so the test starts
each test before its block and then waits for the verdict.
"""

import math
import os
import re
import shutil
import sys
import tempfile
import time

from harness import SKIP, Failure, Session, Unavailable, arguments, check, log, wait_for
from test_sensor import process_start

MOUSE_A = "Logitech USB Optical Mouse (/dev/input/event5)"
MOUSE_B = "Microsoft Basic Optical Mouse v2.0 (/dev/input/event6)"
NODES = ("/dev/input/event5", "/dev/input/event6")

# Seconds after the start. The program is up well before the first block even
# on a loaded machine. Ten seconds between blocks leave time to read one
# verdict over AT-SPI and start the next test on a machine busy with a
# parallel build, where four were once not enough.
CLIP_AT = 25.0
SNAP_AT = 35.0
JITTER_AT = 45.0
SPEED_AT = 55.0
LAG_AT = 65.0

LIMIT = 127  # the top of the descriptor's 8-bit field
CLIP_STEP = 8
CLIP_HOLD = 8  # reports at the limit

# umockdev replays each file in a thread of its own that sleeps before every
# event and falls a little further behind with each sleep: on a loaded
# machine one mouse's reports reach the program a few hundred milliseconds
# after the other's, and the lag test takes a mouse that far behind for a
# still one. Measured under three busy loops on two cores: B up to 400 ms
# behind A at 500 Hz, up to 160 ms at 250 Hz.
LAG_RATE = 250
DELAY_US = 2000
# Five whole seconds close while the test runs; the 0.3 s after them are too
# short to count as a second of their own when the test ends.
LAG_SECONDS = 5.3
LAG_CLOSED = 5
# A hand's speed reaches about 20 counts a millisecond.
HAND_SCALE = 0.55

# Debian's umockdev 0.17 stops handing over a replayed file's events after
# 8192 of them (the program's count stops at event 8192).
MAX_EVENTS = 8192


def clip_stroke():
    """The X counts of the clipping block's reports, 1 ms apart."""
    up = list(range(CLIP_STEP, LIMIT, CLIP_STEP))
    return up + [LIMIT] * CLIP_HOLD + up[::-1]


SNAP_BELOW = 3.0
SNAP_ANGLES = [-7.75 + k for k in range(16)]
SNAP_LENGTH = 120
SNAP_STEP = 6  # counts a report


def follow(positions):
    """The (dx, dy) of reports along `positions` (of whole counts), each
    position after its report; the first is where the stroke starts."""
    out = []
    for (x0, y0), (x1, y1) in zip(positions, positions[1:]):
        out.append((x1 - x0, y1 - y0))
    return out


def snap_strokes():
    """Each stroke's reports, 1 ms apart, alternating between the axes and
    the directions."""
    strokes = []
    for n, angle in enumerate(SNAP_ANGLES):
        off = 0 if abs(angle) < SNAP_BELOW else angle
        rad = math.radians(90 * (n % 4) + off)
        steps = math.ceil(SNAP_LENGTH / SNAP_STEP)
        strokes.append(follow([(round(SNAP_STEP * i * math.cos(rad)),
                                round(SNAP_STEP * i * math.sin(rad)))
                               for i in range(steps + 1)]))
    return strokes


JITTER_REPORTS = 100


def jitter_stroke():
    """A slow diagonal at 30°, a count a report, its minor axis two counts
    higher every other four reports: it steps back every eighth."""
    return follow([(round(i * math.cos(math.pi / 6)),
                    round(i * math.sin(math.pi / 6)) + 2 * ((i // 4) % 2))
                   for i in range(JITTER_REPORTS + 1)])


def reversals_per_100(strokes):
    """Sign changes of the minor axis's non-zero counts a 100 counts of
    travel, the figure the jitter test gives."""
    reversals = 0
    travel = 0.0
    for reports in strokes:
        x = sum(dx for dx, _ in reports)
        y = sum(dy for _, dy in reports)
        travel += math.hypot(x, y)
        minor = 0 if abs(x) < abs(y) else 1
        signs = [(r[minor] > 0) - (r[minor] < 0) for r in reports if r[minor]]
        reversals += sum(a != b for a, b in zip(signs, signs[1:]))
    return 100 * reversals / travel


SPEED_TOP = 20  # counts a millisecond
FLIP_MS = 200


def speed_stroke():
    """A stroke along a 3-4-5 diagonal at 1000 Hz: 100 ms speeding up evenly
    to SPEED_TOP, 300 ms at it, 100 ms slowing down; the report FLIP_MS in
    turned back."""
    def distance(ms):
        if ms <= 100:
            return SPEED_TOP * ms * ms / 200
        if ms <= 400:
            return SPEED_TOP * 50 + SPEED_TOP * (ms - 100)
        left = max(0, 500 - ms)
        return SPEED_TOP * 400 - SPEED_TOP * left * left / 200
    reports = follow([(round(distance(i) * 0.8), round(distance(i) * 0.6)) for i in range(501)])
    dx, dy = reports[FLIP_MS - 1]
    reports[FLIP_MS - 1] = (-dx, -dy)
    return reports


def hand(seconds):
    """Where a hand has moved the mice, in counts, after `seconds`: strokes
    back and forth a few times a second."""
    tau = 2 * math.pi
    x = 1800 * math.sin(tau * 1.3 * seconds) + 700 * math.sin(tau * 2.9 * seconds + 1) + \
        300 * math.sin(tau * 4.1 * seconds + 2)
    y = 1200 * math.sin(tau * 0.7 * seconds + 0.5) + 500 * math.sin(tau * 3.3 * seconds + 2.5)
    return HAND_SCALE * x, HAND_SCALE * y


def hand_reports():
    """The (dx, dy) of each report of the lag block: whole counts, the
    rounding carried on so that the sum follows the path."""
    out = []
    px, py = (round(v) for v in hand(0))
    for i in range(1, round(LAG_SECONDS * LAG_RATE) + 1):
        x, y = (round(v) for v in hand(i / LAG_RATE))
        out.append((x - px, y - py))
        px, py = x, y
    return out


def event_line(us, type_, code, value):
    # umockdev 0.17 reads the digits after the point as a C integer literal:
    # with a leading zero they are octal ("002000" is 1024 µs, "008000" 0).
    # Without leading zeros they are the microseconds themselves.
    return f"E: {us // 1_000_000}.{us % 1_000_000} {type_:04x} {code:04x} {value}\n"


def report_lines(us, dx, dy):
    """One report's events; a mouse that counted nothing sends none."""
    if dx == 0 and dy == 0:
        return []
    lines = []
    if dx:
        lines.append(event_line(us, 2, 0, dx))
    if dy:
        lines.append(event_line(us, 2, 1, dy))
    return lines + [event_line(us, 0, 0, 0)]


def recording(mouse):
    """The evemu recording replayed into mouse A's (0) or B's (1) node: an
    empty frame at 0 s that anchors umockdev's timeline, then the blocks."""
    lines = ["# EVEMU 1.3\n", event_line(0, 0, 0, 0)]
    if mouse == 0:
        start = round(CLIP_AT * 1e6)
        for i, dx in enumerate(clip_stroke()):
            lines += report_lines(start + i * 1000, dx, 0)
        # Strokes 1 ms a report, 100 ms apart: a pause ends a stroke.
        at = round(SNAP_AT * 1e6)
        for stroke in snap_strokes():
            for dx, dy in stroke:
                at += 1000
                lines += report_lines(at, dx, dy)
            at += 100_000
        at = round(JITTER_AT * 1e6)
        for _ in range(2):
            for dx, dy in jitter_stroke():
                at += 1000
                lines += report_lines(at, dx, dy)
            at += 100_000
        start = round(SPEED_AT * 1e6)
        for i, (dx, dy) in enumerate(speed_stroke(), 1):
            lines += report_lines(start + i * 1000, dx, dy)
    start = round(LAG_AT * 1e6) + (DELAY_US if mouse == 1 else 0)
    for i, (dx, dy) in enumerate(hand_reports(), 1):
        lines += report_lines(start + i * 1_000_000 // LAG_RATE, dx, dy)
    events = sum(line.startswith("E:") for line in lines)
    assert events < MAX_EVENTS, f"{events} events: umockdev would not hand over the last ones"
    return "".join(lines)


class FlawTest:
    """One test's box on the panel, its controls found once: a walk of the
    whole tree on every look would keep the window thread busy."""

    def __init__(self, s, name, title):
        self.s = s
        self.title = title
        self.button = s.find(f"btnFlaw{name}")
        self.label = s.find(f"lblFlaw{name}Verdict")

    def verdict(self):
        """The verdict label's value: its accessible name is
        "Wynik: <title>: <value>"."""
        text = self.s.text(self.label)
        what = f"Wynik: {self.title}: "
        check(text.startswith(what), f"the verdict of {self.title!r} reads {text!r}")
        # Thousands may be grouped by a no-break space.
        return text[len(what):].replace("\u00a0", " ").replace("\u202f", " ")

    def toggle(self):
        x, y = self.s.centre(self.button)
        self.s.inject(f"click {x} {y} left")

    def start_before(self, started, block_at):
        """Starts the test and checks that it runs before its block comes."""
        self.toggle()
        wait_for(lambda: self.verdict() == "Czekam na ruch myszy.", 10,
                 f"the {self.title!r} test to start")
        left = started + block_at - time.clock_gettime(time.CLOCK_BOOTTIME)
        check(left > 0.5, f"the {self.title!r} test started {-left:.1f} s after its block")

    def run(self, started, block_at, ready, what, pattern, rest=0.0, timeout=60):
        """Starts the test before its block, waits until `ready(verdict)`,
        gives the rest of the block `rest` seconds more (umockdev may hand it
        over slowly), ends the test and returns the verdict's match of
        `pattern`."""
        self.start_before(started, block_at)
        try:
            wait_for(lambda: ready(self.verdict()), timeout, what, interval=0.2)
        except Failure:
            self.s.screenshot("stalled")
            raise Failure(f"{self.title!r} reads {self.verdict()!r} {timeout} s after its "
                          "block") from None
        time.sleep(rest)
        self.toggle()
        self.s.settle(0.3)
        text = self.verdict()
        log(f"{self.title}: {text}")
        m = pattern.fullmatch(text)
        check(m is not None, f"the verdict of {self.title!r} reads {text!r}")
        return m


# The program writes numbers in the desktop's locale: a decimal point or
# comma, thousands grouped by a comma, a point or a space.
DECIMAL = r"-?\d+[.,]\d+"


def number(text):
    return float(text.replace(",", "."))


def whole(text):
    return int(re.sub(r"\D", "", text))


CLIPPED = re.compile(r"Jest, raporty stoją na granicy 127 \(z deskryptora raportu HID\) "
                     rf"od ({DECIMAL}) s, przy (\d[\d., ]*) zliczeń/s\.")


def clipping(s, started):
    found = "Jest, raporty stoją na granicy 127 (z deskryptora raportu HID)"
    m = FlawTest(s, "Clipping", "Obcinanie").run(
        started, CLIP_AT, lambda text: text.startswith(found), "the clipping stroke's verdict",
        CLIPPED)
    # The run began at the stroke's first report at the limit, 1 ms after
    # the one before it.
    begun_ms = clip_stroke().index(LIMIT)
    check(round(number(m.group(1)) * 1000) == begun_ms,
          f"clipping from {m.group(1)} s, not from {begun_ms} ms")
    check(whole(m.group(2)) == LIMIT * 1000, f"clipping at {m.group(2)} counts/s")


SNAPPED = re.compile(rf"Jest, poniżej ({DECIMAL})° \(pociągnięć przy osi: (\d+), dokładnie na "
                     rf"osi: (\d+)\)\.")


def snapping(s, started):
    strokes = len(SNAP_ANGLES)
    m = FlawTest(s, "Snapping", "Przyciąganie do osi").run(
        started, SNAP_AT, lambda text: f"pociągnięć przy osi: {strokes}," in text,
        f"the verdict of all {strokes} strokes", SNAPPED)
    on_axis = sum(abs(a) < SNAP_BELOW for a in SNAP_ANGLES)
    check(int(m.group(3)) == on_axis, f"{m.group(3)} strokes on the axis, not {on_axis}")
    # The smallest angle left is 3.25°, give or take its counts' rounding.
    smallest = min(abs(a) for a in SNAP_ANGLES if abs(a) >= SNAP_BELOW)
    check(abs(number(m.group(1)) - smallest) <= 0.2,
          f"snapped below {m.group(1)}°, not {smallest}°")


JITTERY = re.compile(rf"Są; odchylenie od wygładzonej drogi ({DECIMAL}) zliczenia \(same pełne "
                     rf"zliczenia dają ({DECIMAL})\), zawrócenia osi pobocznej: ({DECIMAL}) na "
                     rf"100 zliczeń \(pociągnięć: (\d+)\)\.")


def jitter(s, started):
    # The second stroke's last reports come a moment after its verdict.
    m = FlawTest(s, "Jitter", "Drżenie czujnika w ruchu").run(
        started, JITTER_AT, lambda text: "(pociągnięć: 2)" in text,
        "the verdict of both diagonals", JITTERY, rest=1)
    expected = reversals_per_100([jitter_stroke()] * 2)
    check(abs(number(m.group(3)) - expected) <= 0.05,
          f"{m.group(3)} reversals a 100 counts, not {expected:.2f}")


SPUN = re.compile(rf"Największa prędkość: (\d[\d., ]*) zliczeń/s\. Utrata śledzenia: 1 raz\. "
                  rf"Pierwsza: ({DECIMAL}) s: odwrócony kierunek przy (\d[\d., ]*) zliczeń/s\.")


def speed(s, started):
    # The rest of the stroke after the spin-out: 300 ms.
    m = FlawTest(s, "Speed", "Największa prędkość i utrata śledzenia").run(
        started, SPEED_AT, lambda text: "Utrata śledzenia: 1 raz" in text, "the spin-out", SPUN,
        rest=1.5)
    top = SPEED_TOP * 1000
    check(abs(whole(m.group(1)) - top) <= top * 0.03, f"the top speed is {m.group(1)}")
    check(abs(whole(m.group(3)) - top) <= top * 0.03, f"the spin-out's speed is {m.group(3)}")
    # The time is from the test's first report with motion; the spin-out is
    # stamped at the last report before the flip.
    first = next(i for i, step in enumerate(speed_stroke(), 1) if step != (0, 0))
    at = (FLIP_MS - 1 - first) / 1000
    check(abs(number(m.group(2)) - at) <= 0.002, f"the spin-out at {m.group(2)} s, not {at} s")


LAG_VERDICT = re.compile(
    rf"Opóźnienie drugiej myszy: ({DECIMAL}) ms ± ({DECIMAL}) ms \(z (\d+) sekund ruchu\)\. "
    rf"Korelacja prędkości: ({DECIMAL})\. "
    rf"Stosunek zliczeń drugiej do pierwszej \(względne CPI\): ({DECIMAL})\.")


def closed_seconds(verdict):
    m = LAG_VERDICT.fullmatch(verdict)
    return int(m.group(3)) if m else 0


def lag(s, started):
    second = s.find("cbxFlawSecondDevice")
    check(s.text(second) == MOUSE_B, f"the second mouse is {s.text(second)!r}")
    choices = s.rows(second.getChildAtIndex(0))
    check(choices == [MOUSE_B], f"the second mouse's list holds {choices}")

    # The rest of the block after its fifth second: a fraction of a second.
    m = FlawTest(s, "Lag", "Wygładzanie: opóźnienie względem drugiej myszy").run(
        started, LAG_AT, lambda text: closed_seconds(text) >= LAG_CLOSED,
        f"{LAG_CLOSED} seconds of motion in the lag verdict", LAG_VERDICT, rest=2, timeout=120)
    lag_ms, spread_ms, seconds, correlation, ratio = m.groups()
    check(abs(number(lag_ms) - DELAY_US / 1000) <= 0.25, f"lag {lag_ms} ms, not 2")
    check(number(spread_ms) <= 0.25, f"the lag's uncertainty is {spread_ms} ms")
    check(int(seconds) == LAG_CLOSED, f"{seconds} seconds of motion, not {LAG_CLOSED}")
    check(number(correlation) > 0.95, f"the correlation is {correlation}")
    check(abs(number(ratio) - 1) <= 0.02, f"counts ratio {ratio}, not 1")
    # The README's picture, when the run keeps its screenshots.
    s.screenshot("czujnik-wady")


def scenario(s, started):
    s.open_tab("Czujnik", "pbxSensorArea")
    device = s.text(s.find("cbxSensorDevice"))
    check(device == MOUSE_A, f"the tab tests {device!r}")
    s.choose_tab("Wady czujnika", "btnFlawClipping")
    clipping(s, started)
    snapping(s, started)
    jitter(s, started)
    speed(s, started)
    lag(s, started)


def main():
    # One program run a process: AT-SPI's client cannot move to a second bus.
    args = arguments(__doc__, extra=(("umockdev", "the two mice's umockdev description"),))
    try:
        Session.prepare()
    except Unavailable as e:
        log(f"SKIP: {e}")
        sys.exit(SKIP)
    if shutil.which("umockdev-run") is None:
        log("SKIP: umockdev-run is not installed")
        sys.exit(SKIP)
    tmp = tempfile.mkdtemp(prefix="kestovan-flaws-")
    try:
        wrapper = ["umockdev-run", "-d", os.path.abspath(args.umockdev)]
        for mouse, node in enumerate(NODES):
            path = os.path.join(tmp, f"mouse{mouse}.events")
            with open(path, "w") as f:
                f.write(recording(mouse))
            wrapper += ["-e", f"{node}={path}"]
        session = Session(args.program, args.injector, size=(1280, 800), keep=args.keep,
                          timeout=240, wrapper=wrapper + ["--"])
        try:
            with session:
                scenario(session, process_start(session.app_proc.pid))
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
