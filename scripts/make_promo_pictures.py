#!/usr/bin/env python3
"""Draws the demo promotion's pictures (content/promo/<bundle>/*.png): the
stamp, and one icon per promoted item. Plain shapes, computed here."""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "promo")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(4))


def stamp(x, y, size=128):
    # A postage stamp: perforated edge, a sun over hills.
    cx, cy = x - size / 2, y - size / 2
    edge = min(x, y, size - 1 - x, size - 1 - y)
    if edge < 6 and (((x if edge in (y, size - 1 - y) else y) // 8) % 2 == 0) and edge < 3:
        return (0, 0, 0, 0)
    if edge < 10:
        return (250, 246, 232, 255)
    if math.hypot(cx + 14, cy + 18) < 18:
        return (255, 196, 40, 255)
    hill = 30 + 14 * math.sin(x / 14.0)
    if size - y < hill:
        return (70, 160, 80, 255)
    return mix((120, 190, 240, 255), (220, 240, 255, 255), y / size)


def icon(colour, shape):
    def pixel(x, y, size=96):
        cx, cy = x - size / 2 + 0.5, y - size / 2 + 0.5
        r = math.hypot(cx, cy)
        corner = max(abs(cx), abs(cy))
        if corner > 46:
            return (0, 0, 0, 0)
        background = mix((255, 255, 255, 255), colour, 0.35 + 0.25 * (y / size))
        inside = {
            "circle": r < 28,
            "star": r < 16 + 14 * abs(math.cos(2.5 * math.atan2(cy, cx))),
            "drop": (r < 22 and cy > -6) or (abs(cx) < 22 - (-cy - 6) * 0.8 and -36 < cy <= -6),
        }[shape]
        return colour if inside else background

    return pixel


def main():
    write_png(os.path.join(ROOT, "timbre", "stamp.png"), 128, 128, stamp)
    items = {
        "item1": ((230, 80, 70, 255), "circle"),
        "item2": ((70, 120, 220, 255), "star"),
        "item3": ((60, 170, 90, 255), "drop"),
        "item4": ((240, 170, 40, 255), "star"),
    }
    for name, (colour, shape) in items.items():
        write_png(os.path.join(ROOT, name, "icon.png"), 96, 96, icon(colour, shape))
    return 0


if __name__ == "__main__":
    sys.exit(main())
