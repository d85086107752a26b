#!/usr/bin/env python3
"""Draws the HUD icons (white shapes on transparent pixels, tinted by the UI) into content/sprites.

The icons are the project's own: run this again after changing a shape. Only the standard library
is used, so it runs anywhere Python 3 does.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SUPERSAMPLE = 4


def write_png(path, size, alpha):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend((255, 255, 255, alpha[y * size + x]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def render(inside):
    """inside(x, y) with x, y in [-1, 1] (y up) says whether a point is ink."""
    alpha = []
    n = SUPERSAMPLE
    for py in range(SIZE):
        for px in range(SIZE):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / n) / SIZE) * 2
                    hits += inside(x, y)
            alpha.append(round(255 * hits / (n * n)))
    return alpha


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def gear(x, y):
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    teeth = 8
    # Square-ish teeth: the outline steps out where the angle is near a tooth centre.
    phase = (a * teeth / (2 * math.pi)) % 1.0
    tooth = abs(phase - 0.5) < 0.22
    outer = 0.86 if tooth else 0.66
    return 0.30 < r < outer


def restart(x, y):
    r = math.hypot(x, y)
    a = math.degrees(math.atan2(y, x)) % 360
    # A ring open at the top right, with an arrowhead at its upper end pointing round the ring.
    ring = 0.50 < r < 0.72 and not (20 < a < 80)
    head_tip = (0.88, 0.02)
    ax, ay = 0.61 * math.cos(math.radians(80)), 0.61 * math.sin(math.radians(80))
    # Triangle of the arrowhead: centred on the ring's end, pointing clockwise (to the right).
    p1 = (ax - 0.05, ay + 0.30)
    p2 = (ax - 0.05, ay - 0.30)
    p3 = (ax + 0.34, ay)

    def side(p, q, s):
        return (q[0] - p[0]) * (s[1] - p[1]) - (q[1] - p[1]) * (s[0] - p[0])

    s = (x, y)
    d1, d2, d3 = side(p1, p2, s), side(p2, p3, s), side(p3, p1, s)
    head = (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    del head_tip
    return ring or head


def close(x, y):
    w = 0.13
    return (segment_distance(x, y, -0.6, -0.6, 0.6, 0.6) < w or segment_distance(x, y, -0.6, 0.6, 0.6, -0.6) < w)


def arrow(x, y):
    shaft = -0.75 < x < 0.15 and abs(y) < 0.13
    head = 0.0 <= x < 0.8 and abs(y) < (0.8 - x) * 0.75
    return shaft or head


ICONS = {"icon_arrow": arrow, "icon_settings": gear, "icon_restart": restart, "icon_close": close}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
    if len(sys.argv) > 1:
        folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, shape in ICONS.items():
        write_png(os.path.join(folder, name + ".png"), SIZE, render(shape))
        print(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()
