#!/usr/bin/env python3
"""Draws the slot machine's decoration atlas and writes the looks it stands for.

    content/textures/DecorationAtlas.png  16 columns x 3 rows of 64 px cells
    content/materials/Looks/<Flavour>.json one material per flavour colour
    content/resources/Decorations.json    the looks data, in wheel order

Rows count from the top: decorations (sprinkles: cubes, balls, pills and
sticks), glitters (sparkling stars) and toppings (iced pastries). Column k
of a row is the picture of entry k of that part's list in Decorations.json,
in flavour k's colour; column 15 is the wheel's last picture, a crossed-out
circle (the machine's `Remove`). Python's standard library only; the output
is the same on every run.
"""

import json
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"
CELL = 64
COLUMNS = 16
ROWS = 3
SAMPLES = 3  # per axis, for smooth edges

# (name, colour) of the 15 flavours, in wheel order.
FLAVOURS = [
    ("Strawberry", (0.96, 0.52, 0.68)),
    ("Chocolate", (0.42, 0.23, 0.11)),
    ("Vanilla", (0.99, 0.95, 0.80)),
    ("Lemon", (0.99, 0.87, 0.25)),
    ("Pistachio", (0.58, 0.80, 0.38)),
    ("Blueberry", (0.38, 0.38, 0.88)),
    ("Orange", (0.99, 0.58, 0.18)),
    ("Mint", (0.50, 0.92, 0.78)),
    ("Cherry", (0.85, 0.10, 0.20)),
    ("Sky", (0.42, 0.74, 0.99)),
    ("Caramel", (0.80, 0.53, 0.22)),
    ("Grape", (0.58, 0.26, 0.70)),
    ("Lime", (0.55, 0.90, 0.22)),
    ("Peach", (0.99, 0.74, 0.58)),
    ("Licorice", (0.20, 0.17, 0.22)),
]
SPRINKLES = ["Cube", "Sphere", "Capsule", "Cylinder"]

PAPER = (0.99, 0.97, 0.91)
FRAME = (0.55, 0.34, 0.18)
DOUGH = (0.90, 0.70, 0.42)
OUTLINE = (0.25, 0.15, 0.08)


# ---- shapes: each is inside(x, y) over the cell's unit square, y up --------


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(cx, cy, hw, hh, angle=0.0, round_=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = c * dx + s * dy, -s * dx + c * dy
        qx, qy = abs(u) - hw + round_, abs(v) - hh + round_
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) <= round_

    return inside


def pill(cx, cy, length, r, angle):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = c * dx + s * dy, -s * dx + c * dy
        u = max(abs(u) - length / 2, 0)
        return u * u + v * v <= r * r

    return inside


def star(cx, cy, r, points=4, inner=0.3):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d > r:
            return False
        a = math.atan2(dy, dx) * points / 2
        # A pinched circle: full radius at the tips, `inner` between them.
        reach = inner + (1 - inner) * abs(math.cos(a)) ** 6
        return d <= r * reach

    return inside


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shade(colour, k):
    return tuple(min(1.0, max(0.0, c * k)) for c in colour)


# ---- the three rows ----------------------------------------------------------


def decoration(k):
    """Sprinkles of one kind in flavour k's colour."""
    colour = FLAVOURS[k][1]
    kind = SPRINKLES[k % len(SPRINKLES)]
    layers = []
    spots = [(0.5, 0.5, 1.0, 0.3), (0.24, 0.76, 0.55, -0.7), (0.77, 0.27, 0.55, 1.1), (0.26, 0.26, 0.45, 2.0),
             (0.76, 0.75, 0.45, -1.6)]
    for cx, cy, size, angle in spots:
        if kind == "Cube":
            shape = box(cx, cy, 0.11 * size, 0.11 * size, angle, 0.02 * size)
        elif kind == "Sphere":
            shape = disc(cx, cy, 0.12 * size)
        elif kind == "Capsule":
            shape = pill(cx, cy, 0.16 * size, 0.07 * size, angle)
        else:
            shape = box(cx, cy, 0.15 * size, 0.04 * size, angle)
        layers.append((shape, shade(colour, 0.6), 0.018))
        layers.append((shape, colour, 0.0))
    return layers


def glitter(k):
    """Sparkling stars in flavour k's colour."""
    colour = FLAVOURS[k][1]
    light = tuple(c + (1 - c) * 0.6 for c in colour)
    layers = []
    for cx, cy, r in [(0.5, 0.52, 0.36), (0.2, 0.2, 0.14), (0.8, 0.8, 0.12), (0.82, 0.22, 0.08)]:
        layers.append((star(cx, cy, r), shade(colour, 0.7), 0.02))
        layers.append((star(cx, cy, r * 0.92), colour, 0.0))
        layers.append((star(cx, cy, r * 0.45), light, 0.0))
    return layers


def topping(k):
    """A round pastry iced in flavour k's colour, icing dripping down its sides."""
    colour = FLAVOURS[k][1]

    def icing(x, y):
        if (x - 0.5) ** 2 / 0.38**2 + (y - 0.5) ** 2 / 0.33**2 > 1:
            return False
        edge = 0.45 - 0.06 * math.cos((x - 0.5) * 26)
        return y >= edge

    def shine(x, y):
        return (x - 0.38) ** 2 / 0.09**2 + (y - 0.7) ** 2 / 0.04**2 <= 1

    body = lambda x, y: (x - 0.5) ** 2 / 0.4**2 + (y - 0.47) ** 2 / 0.36**2 <= 1
    return [
        (body, OUTLINE, 0.02),
        (body, DOUGH, 0.0),
        (icing, shade(colour, 0.65), 0.015),
        (icing, colour, 0.0),
        (shine, tuple(c + (1 - c) * 0.7 for c in colour), 0.0),
    ]


def none_sign():
    """The last picture: a crossed-out circle."""
    red = (0.85, 0.15, 0.15)
    return [
        (ring(0.5, 0.5, 0.34, 0.07), red, 0.0),
        (box(0.5, 0.5, 0.3, 0.035, math.pi / 4), red, 0.0),
    ]


def frame():
    return [
        (box(0.5, 0.5, 0.5, 0.5), FRAME, 0.0),
        (box(0.5, 0.5, 0.46, 0.46, 0, 0.06), PAPER, 0.0),
    ]


def inside_grown(shape, grow):
    """`shape` grown by `grow` (an outline drawn below it)."""
    if grow == 0:
        return shape
    offsets = [(math.cos(a) * grow, math.sin(a) * grow) for a in [i * math.pi / 4 for i in range(8)]]
    return lambda x, y: shape(x, y) or any(shape(x + dx, y + dy) for dx, dy in offsets)


def paint(pixels, width, height, column, row, layers):
    """Draws `layers` (shape, colour, outline) into cell (column, row from the top)."""
    layers = [(inside_grown(shape, grow), colour) for shape, colour, grow in frame() + layers]
    top = row * CELL
    for py in range(CELL):
        for px in range(CELL):
            total = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / CELL
                    y = 1 - (py + (sy + 0.5) / SAMPLES) / CELL
                    colour = (0.0, 0.0, 0.0)
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    for i in range(3):
                        total[i] += colour[i]
            n = SAMPLES * SAMPLES
            at = ((top + py) * width + column * CELL + px) * 4
            pixels[at : at + 4] = bytes([round(total[0] / n * 255), round(total[1] / n * 255),
                                         round(total[2] / n * 255), 255])


def write_png(path, width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(rgba[y * width * 4 : (y + 1) * width * 4]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def write_looks():
    folder = ROOT / "materials" / "Looks"
    folder.mkdir(parents=True, exist_ok=True)
    for name, colour in FLAVOURS:
        (folder / f"{name}.json").write_text(
            json.dumps({"shader": "Standard", "color": [round(c, 3) for c in colour]}) + "\n")
    material = lambda k: f"materials/Looks/{FLAVOURS[k][0]}"
    entries = range(len(FLAVOURS))
    decorations = [{"mesh": f"meshes/{SPRINKLES[k % len(SPRINKLES)]}", "material": material(k)} for k in entries]
    glitters = [{"mesh": "meshes/Quad", "material": material(k)} for k in entries]
    toppings = [{"material": material(k)} for k in entries]
    lines = ['{"type": "Oskavel.TumboKruffel.Decorations",', ' "IsDefault": true,']
    for key, items in [("decorations", decorations), ("toppings", toppings), ("glitters", glitters)]:
        body = ",\n   ".join(json.dumps(item) for item in items)
        lines.append(f' "{key}": [\n   {body}]' + ("," if key != "glitters" else "}"))
    (ROOT / "resources" / "Decorations.json").write_text("\n".join(lines) + "\n")


def main():
    width, height = COLUMNS * CELL, ROWS * CELL
    pixels = bytearray(width * height * 4)
    rows = [decoration, glitter, topping]
    for row, picture in enumerate(rows):
        for column in range(COLUMNS - 1):
            paint(pixels, width, height, column, row, picture(column))
        paint(pixels, width, height, COLUMNS - 1, row, none_sign())
    write_png(ROOT / "textures" / "DecorationAtlas.png", width, height, pixels)
    write_looks()


if __name__ == "__main__":
    main()
