#!/usr/bin/env python3
"""Draws the game's sprites (content/sprites/*.png) and textures (content/textures/*.png).

The sprites are made by this script and nothing else: run it again after changing a shape and
commit the pictures it writes. Only the Python standard library is used. Shapes are signed
distance fields, so every edge is anti-aliased without supersampling.

    python3 scripts/make-sprites.py [--out content/sprites] [--textures content/textures]
"""

import argparse
import math
import os
import struct
import zlib

# ---------------------------------------------------------------------------------------------
# Signed distances (negative inside), in pixels of the picture being drawn.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Scaled circle distance: exact enough for the small, round shapes drawn here.
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        ll = vx * vx + vy * vy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, (px * vx + py * vy) / ll))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polyline(points, r):
    parts = [capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def arc(cx, cy, rad, a0, a1, r, steps=24):
    """A thick arc; angles in degrees, 0 to the right, counter-clockwise on screen (y up)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rad * math.cos(a), cy - rad * math.sin(a)))
    return polyline(pts, r)


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


def heart(cx, cy, s):
    # Two discs on a rotated square: reads as a heart at any size.
    lobe = s * 0.3
    left = circle(cx - s * 0.22, cy - s * 0.12, lobe)
    right = circle(cx + s * 0.22, cy - s * 0.12, lobe)
    def tip(x, y):
        # A downward triangle under the lobes, as a rotated rounded square.
        u = ((x - cx) + (y - cy - s * 0.05)) / math.sqrt(2)
        v = (-(x - cx) + (y - cy - s * 0.05)) / math.sqrt(2)
        h = s * 0.3
        qx, qy = abs(u) - h, abs(v) - h
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return union(left, right, tip)


def tear(cx, cy, s):
    return union(circle(cx, cy + s * 0.25, s * 0.45),
                 polyline([(cx - s * 0.42, cy + s * 0.1), (cx, cy - s * 0.7), (cx + s * 0.42, cy + s * 0.1)], 0.5))


# ---------------------------------------------------------------------------------------------
# Pictures: a list of (shape, RGBA) layers painted in order.


def hexc(text):
    text = text.lstrip('#')
    rgba = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(rgba + [255] * (4 - len(rgba)))


def render(width, height, layers):
    rows = []
    for py in range(height):
        row = bytearray()
        y = py + 0.5
        for px in range(width):
            x = px + 0.5
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = 0.5 - shape(x, y)
                if cover <= 0.0:
                    continue
                cover = min(cover, 1.0) * colour[3] / 255.0
                # Straight-alpha "over".
                na = cover + a * (1.0 - cover)
                if na > 0.0:
                    r = (colour[0] * cover + r * a * (1.0 - cover)) / na
                    g = (colour[1] * cover + g * a * (1.0 - cover)) / na
                    b = (colour[2] * cover + b * a * (1.0 - cover)) / na
                a = na
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\0' + r for r in rows)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
                chunk(b'IEND', b''))


# ---------------------------------------------------------------------------------------------
# The sprites.

INK = hexc('#3A2A1A')
WHITE = hexc('#FFFFFF')
S = 128  # emoji, coin and sign size


def emoji(face_colour, features):
    c = S / 2
    layers = [(circle(c, c, 61), hexc('#C98A12')), (circle(c, c, 57), hexc(face_colour)),
              (ellipse(c - 14, c - 24, 22, 12), hexc('#FFFFFF60'))]
    return layers + features


def dot_eyes(r=7, dy=-8):
    c = S / 2
    return [(ellipse(c - 20, c + dy, r, r * 1.3), INK), (ellipse(c + 20, c + dy, r, r * 1.3), INK)]


def arc_eyes(up=True, dy=-8):
    c = S / 2
    a0, a1 = (20, 160) if up else (200, 340)
    return [(arc(c - 20, c + dy + (6 if up else -6), 10, a0, a1, 3.2), INK),
            (arc(c + 20, c + dy + (6 if up else -6), 10, a0, a1, 3.2), INK)]


def slit_eyes(dy=-8, tilt=0):
    c = S / 2
    return [(capsule(c - 30, c + dy + tilt, c - 10, c + dy - tilt, 3.5), INK),
            (capsule(c + 10, c + dy - tilt, c + 30, c + dy + tilt, 3.5), INK)]


def smile(w=24, dy=14, thick=3.5):
    c = S / 2
    return [(arc(c, c + dy - w * 0.6, w, 215, 325, thick), INK)]


def frown(w=20, dy=30):
    c = S / 2
    return [(arc(c, c + dy + w * 0.6, w, 35, 145, 3.5), INK)]


def open_mouth(w=26, h=20, dy=20):
    c = S / 2
    mouth = subtract(ellipse(c, c + dy, w, h), rounded_rect(c - w - 2, c + dy - h - 2, c + w + 2, c + dy, 1))
    tongue = subtract(ellipse(c, c + dy + h * 0.75, w * 0.55, h * 0.4), grow(lambda x, y: -mouth(x, y), 0))
    return [(mouth, hexc('#7A2E1E')), (tongue, hexc('#F06A7A'))]


def blush():
    c = S / 2
    return [(ellipse(c - 36, c + 10, 11, 7), hexc('#FF7A9A90')), (ellipse(c + 36, c + 10, 11, 7), hexc('#FF7A9A90'))]


def tears(streams=False):
    c = S / 2
    if streams:
        return [(rounded_rect(c - 34, c - 2, c - 22, c + 50, 6), hexc('#4FB3FF')),
                (rounded_rect(c + 22, c - 2, c + 34, c + 50, 6), hexc('#4FB3FF'))]
    return [(tear(c - 38, c + 6, 12), hexc('#4FB3FF')), (tear(c + 38, c + 6, 12), hexc('#4FB3FF'))]


def emoji_sprites():
    c = S / 2
    yellow = '#FFD23F'
    return {
        'emoji/Shy': emoji(yellow, arc_eyes() + blush() + smile(16, 18)),
        'emoji/LipOutFace': emoji(yellow, dot_eyes() + [(ellipse(c, c + 26, 12, 9), hexc('#E0456A')),
                                                         (capsule(c - 6, c + 26, c + 6, c + 26, 1.6), hexc('#9A2040'))]),
        'emoji/HeartEyes': emoji(yellow, [(heart(c - 22, c - 8, 30), hexc('#FF2D55')),
                                          (heart(c + 22, c - 8, 30), hexc('#FF2D55'))] + open_mouth(22, 16, 22)),
        'emoji/GlassFace': emoji(yellow, [(rounded_rect(c - 42, c - 22, c - 4, c + 2, 8), INK),
                                          (rounded_rect(c + 4, c - 22, c + 42, c + 2, 8), INK),
                                          (capsule(c - 8, c - 16, c + 8, c - 16, 3), INK),
                                          (ellipse(c - 30, c - 15, 7, 4), hexc('#FFFFFF70'))] + smile(20, 20)),
        'emoji/SphereEyeLaugh': emoji(yellow, [(circle(c - 20, c - 12, 11), WHITE), (circle(c - 20, c - 12, 6), INK),
                                               (circle(c + 20, c - 12, 11), WHITE), (circle(c + 20, c - 12, 6), INK)] +
                                      open_mouth(28, 22, 18)),
        'emoji/SlitEye': emoji(yellow, slit_eyes() + [(capsule(c - 14, c + 26, c + 14, c + 26, 3.5), INK)]),
        'emoji/CrySmiling': emoji(yellow, arc_eyes() + tears() + open_mouth(24, 18, 22)),
        'emoji/ElipticalEye': emoji(yellow, [(ellipse(c - 18, c - 10, 8, 15), INK), (ellipse(c + 18, c - 10, 8, 15), INK),
                                             (circle(c - 16, c - 16, 3), WHITE), (circle(c + 20, c - 16, 3), WHITE),
                                             (ellipse(c, c + 28, 7, 8), hexc('#7A2E1E'))]),
        'emoji/SlitEye2': emoji(yellow, slit_eyes(tilt=4) + smile(22, 16)),
        'emoji/SweatingFace': emoji(yellow, dot_eyes() + [(tear(c + 40, c - 30, 13), hexc('#4FB3FF'))] +
                                    [(polyline([(c - 18, c + 28), (c - 9, c + 22), (c, c + 28), (c + 9, c + 22),
                                                (c + 18, c + 28)], 3.2), INK)]),
        'emoji/LoudCrying': emoji(yellow, arc_eyes(up=False) + tears(streams=True) +
                                  [(ellipse(c, c + 26, 20, 14), hexc('#7A2E1E'))]),
        'emoji/OneEyeSlit': emoji(yellow, [(ellipse(c - 20, c - 8, 7, 9), INK),
                                           (arc(c + 20, c - 2, 10, 20, 160, 3.2), INK)] + smile(22, 16)),
        'emoji/Muck': emoji(yellow, dot_eyes() + blush() +
                            [(polyline([(c - 4, c + 18), (c + 6, c + 24), (c - 4, c + 30), (c + 6, c + 36)], 3.2), INK),
                             (heart(c + 34, c + 24, 16), hexc('#FF2D55'))]),
        'emoji/RollCrySmiling': emoji(yellow, slit_eyes(tilt=-5) + tears() + open_mouth(26, 20, 20)),
        'emoji/SimpleSmile': emoji(yellow, dot_eyes() + smile(22, 16)),
        'emoji/Sad': emoji(yellow, dot_eyes() + frown()),
    }


def coin():
    c = S / 2
    star = []
    for i in range(10):
        a = math.radians(90 + i * 36)
        rad = 30 if i % 2 == 0 else 13
        star.append((c + rad * math.cos(a), c - rad * math.sin(a)))
    star.append(star[0])

    def star_fill(x, y):
        # Inside test of the star polygon (even-odd), distance to its outline for the edge.
        inside = False
        for (x0, y0), (x1, y1) in zip(star, star[1:]):
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                inside = not inside
        edge = polyline(star, 0.0)(x, y)
        return -edge if inside else edge
    # A pale outer edge round the dark rim: the coin sits on dark pills, where a dark rim alone
    # melts into the pill.
    return [(circle(c, c, 62), hexc('#FFF1C4')), (circle(c, c, 57), hexc('#B8740A')),
            (circle(c, c, 52), hexc('#FFC42E')), (circle(c, c, 44), hexc('#F5A716')),
            (circle(c, c, 40), hexc('#FFD23F')), (star_fill, hexc('#FFF3B0')),
            (arc(c, c, 50, 110, 160, 4), hexc('#FFFFFFB0'))]


def hand():
    # A pointing hand, index finger up, white with a dark outline so any tint reads as skin.
    w, h = 128, 232
    palm = rounded_rect(22, 112, 110, 214, 30)
    finger = capsule(52, 24, 52, 130, 17)
    knuckles = union(capsule(74, 104, 74, 138, 15), capsule(96, 114, 96, 146, 13))
    thumb = capsule(30, 152, 20, 124, 12)
    shape = union(palm, finger, knuckles, thumb)
    cuff = rounded_rect(30, 200, 104, 230, 8)
    return w, h, [(grow(union(shape, cuff), 5), hexc('#3A2A1A')), (shape, WHITE),
                  (cuff, hexc('#4F8DFF')), (ellipse(50, 34, 8, 6), hexc('#FFFFFF')),
                  (capsule(52, 44, 52, 44, 7), hexc('#F2D4D8'))]


def sign(mark):
    # A warning badge: red-outlined yellow disc with a bold mark.
    c = S / 2
    base = [(circle(c, c, 62), hexc('#FFFFFF')), (circle(c, c, 57), hexc('#E8202E')), (circle(c, c, 48), hexc('#FFD23F'))]
    if mark == '?':
        glyph = union(arc(c, c - 14, 20, -60, 200, 9), capsule(c + 10, c + 3, c, c + 14, 9),
                      capsule(c, c + 14, c, c + 18, 9), circle(c, c + 37, 9))
    else:
        glyph = union(capsule(c, c - 30, c, c + 14, 10), circle(c, c + 35, 10))
    return base + [(glyph, hexc('#3A2A1A'))]


def track_tiles():
    """Floor tiles of the walkway, white so the material's colour shows through: three 2 m tiles
    across, two along (the path mesh repeats the picture every 4 m), a soft checker with thin grout
    lines, so that walking shows speed."""
    tile, w, h = 32, 96, 64
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            tx, ty = x // tile, y // tile
            v = 255 if (tx + ty) % 2 == 0 else 236
            gx, gy = x % tile, y % tile
            if gx == 0 or gy == 0:
                v = 205
            elif gx == 1 or gy == 1:
                v = min(v, 228)
            row += bytes((v, v, v, 255))
        rows.append(bytes(row))
    return w, h, rows


def textures():
    return {'TrackTiles': track_tiles()}


def sprites():
    out = {key: (S, S, layers) for key, layers in emoji_sprites().items()}
    out['ui/CoinIcon'] = (S, S, coin())
    out['hand'] = hand()
    out['sign/Question'] = (S, S, sign('?'))
    out['sign/Exclamation'] = (S, S, sign('!'))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--out', default=os.path.join(here, '..', 'content', 'sprites'))
    parser.add_argument('--textures', default=os.path.join(here, '..', 'content', 'textures'))
    parser.add_argument('--only', help='draw just this key')
    args = parser.parse_args()
    for key, (w, h, rows) in sorted(textures().items()):
        if args.only and key != args.only:
            continue
        path = os.path.join(args.textures, key + '.png')
        write_png(path, w, h, rows)
        print(os.path.relpath(path))
    for key, (w, h, layers) in sorted(sprites().items()):
        if args.only and key != args.only:
            continue
        path = os.path.join(args.out, key + '.png')
        write_png(path, w, h, render(w, h, layers))
        print(os.path.relpath(path))


if __name__ == '__main__':
    main()
