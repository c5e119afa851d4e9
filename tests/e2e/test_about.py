"""About: the emblem animates, a click stops it, and the pointer over the
stopped emblem gives exactly the frame of a white light standing there."""

import subprocess
import time

from harness import Image, check, log, run_scenario

SIZE = (309, 402)
# The frame-rate readout is drawn into this corner of every frame.
READOUT = (SIZE[0] - 25, SIZE[1] - 15)
# Pointer positions over the emblem for the white light: one in the middle,
# one near the readout, one at the top-left edge.
LIGHTS = [(100, 50), (250, 330), (0, 0)]


def emblem(s, bump, name):
    x, y, w, h = s.extents(bump)
    return s.screenshot(name).crop(x, y, w, h)


def differing(a, b, skip_readout=True):
    """Pixels at which two emblem pictures differ: (x, y, ours, theirs)."""
    out = []
    for y in range(a.height):
        ra = a.rgb[y * a.width * 3 : (y + 1) * a.width * 3]
        rb = b.rgb[y * b.width * 3 : (y + 1) * b.width * 3]
        if ra == rb:
            continue
        for x in range(a.width):
            if skip_readout and x >= READOUT[0] and y >= READOUT[1]:
                continue
            pa, pb = ra[x * 3 : x * 3 + 3], rb[x * 3 : x * 3 + 3]
            if pa != pb:
                out.append((x, y, tuple(pa), tuple(pb)))
    return out


def reference(args, x, y):
    """The frame the renderer computes with all three lights at (x, y)."""
    lights = [str(v) for _ in range(3) for v in (4 * x, y)]
    ppm = subprocess.run([args.emblem_frame, args.picture, *lights], capture_output=True,
                         check=True, timeout=60).stdout
    magic, w, h, depth, pixels = ppm.split(maxsplit=4)
    check(magic == b"P6" and depth == b"255", "emblem_frame wrote no binary PPM")
    return Image(int(w), int(h), pixels)


def animating(s, bump, name):
    first = emblem(s, bump, name + "-1")
    time.sleep(0.3)
    second = emblem(s, bump, name + "-2")
    return len(differing(first, second))


def scenario(s, args):
    bump = s.open_tab("O programie", "pbxBump")
    x, y, w, h = s.extents(bump)
    check((w, h) == SIZE, f"the emblem is {w}x{h}")

    changed = animating(s, bump, "animating")
    log(f"animating: {changed} pixels changed between two screenshots 0.3 s apart")
    check(changed > 0, "the emblem does not change while animating")

    s.inject(f"click {x + 150} {y + 200} left")
    s.settle(0.3)
    changed = animating(s, bump, "stopped")
    log(f"after a click: {changed} pixels changed")
    check(changed == 0, "the emblem still changes after a click on it")

    for lx, ly in LIGHTS:
        s.inject(f"move {x + lx} {y + ly}")
        s.settle(0.3)
        shown = emblem(s, bump, f"light-{lx}-{ly}")
        expected = reference(args, lx, ly)
        check((expected.width, expected.height) == SIZE,
              f"the reference frame is {expected.width}x{expected.height}")
        wrong = differing(shown, expected)
        log(f"white light at ({lx}, {ly}): {len(wrong)} pixels differ from the reference "
            f"frame outside the readout corner")
        check(not wrong, f"{len(wrong)} pixels differ, first (x, y, shown, expected): {wrong[:3]}")

    s.inject(f"click {x + LIGHTS[-1][0]} {y + LIGHTS[-1][1]} left")
    s.settle(0.3)
    changed = animating(s, bump, "restarted")
    log(f"after a second click: {changed} pixels changed")
    check(changed > 0, "a second click does not start the animation again")


if __name__ == "__main__":
    run_scenario(__doc__, scenario, extra=[
        ("emblem_frame", "the emblem_frame reference renderer"),
        ("picture", "the height picture the program is built with"),
    ])
