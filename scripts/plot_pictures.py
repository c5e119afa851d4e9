#!/usr/bin/env python3
"""Draws the README's pictures of the plots with `kestovan --plot`, from
crafted recordings, without a display:

  scripts/plot_pictures.py KESTOVAN OUTPUT_DIR

- plot-bunched.png: window events handed on in pairs 2 us apart, a pair
  every 250 us: two bands of intervals, and the histogram's two peaks.
- plot-skipping.png: a 1000 Hz mouse moved slowly, reporting in most
  second polls: bands at 1000 and 2000 us, the denser one darker.
- plot-path.png: the path of the counts going out fast and coming back
  slowly with a little jitter.
"""
import os
import random
import subprocess
import sys
import tempfile


def event(t, kind, code, value):
    return "E: %d.%06d %04x %04x %d\n" % (t // 1_000_000, t % 1_000_000, kind, code, value)


def recording(path, frames):
    with open(path, "w") as out:
        out.write("# EVEMU 1.3\nN: Crafted Mouse\nI: 0003 046d c077 0111\n")
        for t, dx, dy in frames:
            if dx:
                out.write(event(t, 2, 0, dx))
            if dy:
                out.write(event(t, 2, 1, dy))
            out.write(event(t, 0, 0, 0))


def bunched():
    frames, t = [], 1_000_000
    for _ in range(40_000):
        frames += [(t, 1, 0), (t + 2, 1, 1)]
        t += 250
    return frames


def skipping():
    random.seed(1)
    frames, t = [], 1_000_000
    for i in range(20_000):
        t += 1000 if random.random() < 0.3 else 2000
        frames.append((t, 3, -1 if i % 2 else 0))
    return frames


def out_and_back():
    random.seed(2)
    frames, t = [], 1_000_000
    for _ in range(400):
        t += 125
        frames.append((t, 25 + random.randint(-2, 2), -8 + random.randint(-1, 1)))
    for _ in range(10_000):
        t += 125
        frames.append((t, -1, random.choice((0, 0, 1)) - (1 if random.random() < 0.1 else 0)))
    return frames


def main():
    kestovan, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    pictures = [
        ("plot-bunched.png", bunched(), "all", "1600x1000"),
        ("plot-skipping.png", skipping(), "intervals", "1000x400"),
        ("plot-path.png", out_and_back(), "path", "600x600"),
    ]
    with tempfile.TemporaryDirectory() as work:
        for name, frames, what, size in pictures:
            source = os.path.join(work, name + ".evemu")
            recording(source, frames)
            subprocess.run([kestovan, "--plot", source, "--output", os.path.join(out, name),
                            "--what", what, "--size", size], check=True)


if __name__ == "__main__":
    main()
