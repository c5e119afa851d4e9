"""Path trace: a left-button drag leaves one black pixel at every injected
position and nowhere else; "Czyść" from the context menu empties both
drawing boxes."""

import math

from harness import check, log, run_scenario

BLACK = (0, 0, 0)


def black_pixels(img, rect, holes=()):
    """Black pixels inside rect (x, y, w, h) without its 1-pixel frame, the
    rectangles in holes left out."""
    x0, y0, w, h = rect
    found = set()
    for y in range(y0 + 1, y0 + h - 1):
        row = img.rgb[(y * img.width + x0 + 1) * 3 : (y * img.width + x0 + w - 1) * 3]
        start = 0
        while True:
            i = row.find(b"\0\0\0", start)
            if i < 0:
                break
            if i % 3 == 0:
                x = x0 + 1 + i // 3
                if not any(hx <= x < hx + hw and hy <= y < hy + hh for hx, hy, hw, hh in holes):
                    found.add((x, y))
                start = i + 3
            else:
                start = i + 1
    return found


def drag_path(origin):
    """Screen positions of a drag that starts at origin: 30 moves of one
    pixel, which plot a continuous line, then 80 jumps of 7 pixels across
    and a wave up and down, which plot separate dots."""
    ox, oy = origin
    points = [(ox + i, oy) for i in range(1, 31)]
    for i in range(1, 81):
        points.append((ox + 30 + 7 * i, oy + round(60 * math.sin(i / 6))))
    return points


def drag(s, area, zoom):
    """Drags over the trace area and checks the plotted pixels exactly."""
    rect = s.extents(area)
    hole = s.extents(zoom)
    ax, ay, aw, ah = rect
    origin = (ax + 40, ay + 100)
    points = drag_path(origin)
    inside = [p for p in points if ax < p[0] < ax + aw - 1 and ay < p[1] < ay + ah - 1]
    check(len(inside) == len(points), f"the trace area {rect} is too small for the drag")
    check(not any(hole[0] <= x < hole[0] + hole[2] and hole[1] <= y < hole[1] + hole[3]
                  for x, y in points), "the drag would cross the magnifier")

    s.settle()
    before = black_pixels(s.screenshot("trace-before"), rect, [hole])
    check(not before, f"{len(before)} black pixels in the trace area before the drag")

    flat = " ".join(f"{x} {y}" for x, y in points)
    s.inject(f"move {origin[0]} {origin[1]}", "press left")
    sent = s.inject(f"path 1000 {flat}")[0]
    s.inject("release left")
    s.settle(0.3)
    img = s.screenshot("trace-drag")
    plotted = black_pixels(img, rect, [hole])
    expected = set(points)
    log(f"drag: {sent['sent']} moves at {float(sent['rate']):.1f}/s; {len(plotted)} black pixels, "
        f"{len(expected & plotted)} of {len(expected)} injected positions among them")
    missing = sorted(expected - plotted)
    extra = sorted(plotted - expected)
    check(not missing, f"{len(missing)} injected positions not plotted, first {missing[:5]}")
    check(not extra, f"{len(extra)} black pixels away from the injected positions, "
                     f"first {extra[:5]}")
    magnified = black_pixels(img, hole)
    check(magnified, "the magnifier shows nothing of the trace around the pointer")
    return rect, hole


def clear_from_menu(s, x, y):
    menu = s.popup_menu(x, y)
    cx, cy = s.centre(s.menu_item(menu, "Czyść"))
    s.inject(f"click {cx} {cy} left")
    s.settle(0.3)


def scenario(s, _args):
    area = s.open_tab("Interpolacja", "pbxAccArea")
    zoom = s.find("pbxAccZoom")
    drag(s, area, zoom)

    # A drawing on the resolution box, cleared from its own menu.
    box = s.open_tab("Rozdzielczość", "pbxMouseRes")
    labels = [s.find(n) for n in ("lblMouseDPIx0", "lblMouseDPIx1", "lblMouseDPI")]
    bx, by, _, _ = rect = s.extents(box)
    s.inject(f"click {bx + 100} {by + 100} left", f"move {bx + 300} {by + 160}")
    s.settle()
    drawn = black_pixels(s.screenshot("resolution-band"), rect)
    check(drawn, "no rubber band on the resolution box")
    check(s.text(labels[0]) == "100", f"start x reads {s.text(labels[0])!r}")
    clear_from_menu(s, bx + 20, by + 20)
    left = black_pixels(s.screenshot("resolution-cleared"), rect)
    texts = [s.text(label) for label in labels]
    log(f"resolution box: {len(drawn)} black pixels before 'Czyść', {len(left)} after; "
        f"readout {texts}")
    check(not left, f"{len(left)} black pixels left on the resolution box, "
                    f"first {sorted(left)[:5]}")
    check(texts == ["0", "0", "0"], f"readout after 'Czyść': {texts}")

    # The trace and the magnifier, cleared from the trace area's menu.
    area = s.open_tab("Interpolacja", "pbxAccArea")
    rect, hole = drag(s, area, zoom)
    # Top left: the magnifier sits in the lower right corner and has no menu.
    clear_from_menu(s, rect[0] + 20, rect[1] + 20)
    img = s.screenshot("trace-cleared")
    left = black_pixels(img, rect, [hole])
    magnified = black_pixels(img, hole)
    log(f"trace area after 'Czyść': {len(left)} black pixels, magnifier {len(magnified)}")
    check(not left, f"{len(left)} black pixels left on the trace area, first {sorted(left)[:5]}")
    check(not magnified, f"{len(magnified)} black pixels left in the magnifier")


if __name__ == "__main__":
    run_scenario(__doc__, scenario)
