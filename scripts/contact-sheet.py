#!/usr/bin/env python3
"""Lays pictures out in a grid on one PNG (standard library only).

    python3 scripts/contact-sheet.py OUT.png COLUMNS A.png B.png ...
"""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos, idat = 8, b''
    width = height = channels = 0
    while pos < len(data):
        n = struct.unpack('>I', data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f'{path}: only 8-bit RGB or RGBA pictures are laid out')
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rgb = bytes(line) if channels == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3)
        rows.append(rgb)
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\0' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    out, columns, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    pictures = [read_png(f) for f in files]
    cell_w = max(p[0] for p in pictures)
    cell_h = max(p[1] for p in pictures)
    gap = 6
    lines = (len(pictures) + columns - 1) // columns
    width = columns * cell_w + (columns + 1) * gap
    height = lines * cell_h + (lines + 1) * gap
    canvas = [bytearray(b'\x30\x24\x2c' * width) for _ in range(height)]
    for k, (w, h, rows) in enumerate(pictures):
        x0 = gap + (k % columns) * (cell_w + gap)
        y0 = gap + (k // columns) * (cell_h + gap)
        for y in range(h):
            canvas[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y]
    write_png(out, width, height, [bytes(r) for r in canvas])


if __name__ == '__main__':
    main()
