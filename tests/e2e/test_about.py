"""About: the emblem animates, a click stops it, and the pointer over the
stopped emblem gives exactly the frame of a white light standing there."""

import subprocess
import time

from harness import Image, check, log, run_scenario

SIZE = (309, 402)
# The scenario's own arguments, after the program and the injector.
EXTRA = [
    ("emblem_frame", "the emblem_frame reference renderer"),
    ("picture", "the height picture the program is built with"),
]
# The frame-rate readout is drawn into this corner of every frame: from 25
# pixels left of the edge, or further left for a wider readout ("977.0" at a
# thousand frames a second), which then ends at the edge. 40 pixels hold
# "9999.9" in the emblem's 11-pixel face.
READOUT = (SIZE[0] - 40, SIZE[1] - 15)


def visible_part(s, bump):
    """The part of the emblem on the screen, in its own pixels: (x, y, w, h).
    The layout may push the emblem past its sheet's edge on a small screen."""
    bx, by, bw, bh = s.extents(bump)
    sx, sy, sw, sh = s.extents(s.find("tshAbout"))
    left, top = max(bx, sx), max(by, sy)
    right, bottom = min(bx + bw, sx + sw), min(by + bh, sy + sh)
    return (left - bx, top - by, right - left, bottom - top)


def emblem(s, bump, name):
    """The emblem's pixels as the screen shows them, the hidden part black."""
    bx, by, bw, bh = s.extents(bump)
    vx, vy, vw, vh = visible_part(s, bump)
    shot = s.screenshot(name).crop(bx + vx, by + vy, vw, vh)
    return Image(bw, bh, bytes(paste(shot, bw, bh, vx, vy)))


def paste(img, width, height, x, y):
    out = bytearray(width * height * 3)
    for row in range(img.height):
        at = ((y + row) * width + x) * 3
        out[at : at + img.width * 3] = img.rgb[row * img.width * 3 : (row + 1) * img.width * 3]
    return out


def differing(a, b, part):
    """Pixels of the visible part at which two emblem pictures differ,
    the readout corner left out: (x, y, a's, b's)."""
    px, py, pw, ph = part
    out = []
    for y in range(py, py + ph):
        ra = a.rgb[(y * a.width + px) * 3 : (y * a.width + px + pw) * 3]
        rb = b.rgb[(y * b.width + px) * 3 : (y * b.width + px + pw) * 3]
        if ra == rb:
            continue
        for x in range(px, px + pw):
            if x >= READOUT[0] and y >= READOUT[1]:
                continue
            i = (x - px) * 3
            if ra[i : i + 3] != rb[i : i + 3]:
                out.append((x, y, tuple(ra[i : i + 3]), tuple(rb[i : i + 3])))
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
    return len(differing(first, second, visible_part(s, bump)))


def scenario(s, args):
    bump = s.open_tab("O programie", "pbxBump")
    x, y, w, h = s.extents(bump)
    check((w, h) == SIZE, f"the emblem is {w}x{h}")
    part = visible_part(s, bump)
    log(f"emblem at {x},{y}; visible part {part}")

    changed = animating(s, bump, "animating")
    log(f"animating: {changed} pixels changed between two screenshots 0.3 s apart")
    check(changed > 0, "the emblem does not change while animating")

    s.inject(f"click {x + 150} {y + 200} left")
    s.settle(0.3)
    changed = animating(s, bump, "stopped")
    log(f"after a click: {changed} pixels changed")
    check(changed == 0, "the emblem still changes after a click on it")

    # The white light in the upper middle, near the readout, and on the
    # emblem's top-left visible pixel.
    lights = [(100, 50), (250, 330), part[:2]]
    for lx, ly in lights:
        s.inject(f"move {x + lx} {y + ly}")
        s.settle(0.3)
        shown = emblem(s, bump, f"light-{lx}-{ly}")
        expected = reference(args, lx, ly)
        check((expected.width, expected.height) == SIZE,
              f"the reference frame is {expected.width}x{expected.height}")
        wrong = differing(shown, expected, part)
        log(f"white light at ({lx}, {ly}): {len(wrong)} of {part[2] * part[3]} pixels differ "
            f"from the reference frame (readout corner left out)")
        check(not wrong, f"{len(wrong)} pixels differ, first (x, y, shown, expected): {wrong[:3]}")

    s.inject(f"click {x + lights[-1][0]} {y + lights[-1][1]} left")
    s.settle(0.3)
    changed = animating(s, bump, "restarted")
    log(f"after a second click: {changed} pixels changed")
    check(changed > 0, "a second click does not start the animation again")


if __name__ == "__main__":
    run_scenario(__doc__, scenario, extra=EXTRA)
