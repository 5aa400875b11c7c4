#!/usr/bin/python3
"""Writes the icons of the upgrade page and the gem shop into content/Sprites as 64x64 PNGs.

Each icon is a tinted round tile with a light emblem drawn from a few shapes (polygons, discs,
rings), sampled 4x4 per pixel for smooth edges, so the files can be remade byte for byte:

    /usr/bin/python3 scripts/make_icons.py
"""

import math
import os
import struct
import zlib

SIZE = 64
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def poly(*points):
    return lambda x, y: inside_polygon(x, y, points)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def star(cx, cy, r0, r1, n=5):
    points = []
    for k in range(2 * n):
        a = math.pi / n * k - math.pi / 2
        r = r1 if k % 2 == 0 else r0
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*points)


# Coordinates in 0..1 of the tile, y down. Each emblem: shapes drawn light, minus cut-outs.
EMBLEMS = {
    "Fire": ([poly((0.5, 0.16), (0.72, 0.5), (0.68, 0.74), (0.5, 0.84), (0.32, 0.74), (0.28, 0.52),
                   (0.4, 0.58), (0.42, 0.36))], []),
    "Ice": ([poly((0.5, 0.14), (0.76, 0.5), (0.5, 0.86), (0.24, 0.5))],
            [poly((0.5, 0.3), (0.62, 0.5), (0.5, 0.7), (0.38, 0.5))]),
    "Electricity": ([poly((0.58, 0.12), (0.3, 0.54), (0.48, 0.54), (0.4, 0.88), (0.72, 0.42),
                          (0.53, 0.42))], []),
    "Death": ([disc(0.5, 0.44, 0.26), rect(0.38, 0.58, 0.62, 0.8)],
              [disc(0.4, 0.44, 0.07), disc(0.6, 0.44, 0.07), rect(0.47, 0.68, 0.53, 0.8)]),
    "Attack": ([poly((0.47, 0.12), (0.53, 0.12), (0.55, 0.64), (0.45, 0.64)),
                rect(0.3, 0.62, 0.7, 0.68), rect(0.46, 0.68, 0.54, 0.86)], []),
    "Helth": ([disc(0.37, 0.4, 0.15), disc(0.63, 0.4, 0.15),
               poly((0.23, 0.46), (0.77, 0.46), (0.5, 0.82))], []),
    "Armor": ([poly((0.24, 0.2), (0.76, 0.2), (0.74, 0.56), (0.5, 0.86), (0.26, 0.56))],
              [poly((0.34, 0.3), (0.66, 0.3), (0.64, 0.54), (0.5, 0.74), (0.36, 0.54))]),
    "Accurcy": ([ring(0.5, 0.5, 0.26, 0.34), ring(0.5, 0.5, 0.1, 0.18), disc(0.5, 0.5, 0.04)], []),
    "Miner": ([disc(0.5, 0.5, 0.32)], [ring(0.5, 0.5, 0.22, 0.26), rect(0.46, 0.34, 0.54, 0.66)]),
    "Jesus": ([ring(0.5, 0.3, 0.08, 0.15), rect(0.46, 0.42, 0.54, 0.86), rect(0.28, 0.5, 0.72, 0.58)],
              []),
    "Medal": ([star(0.5, 0.52, 0.15, 0.36)], []),
    "Lucky": ([disc(0.5, 0.32, 0.14), disc(0.5, 0.62, 0.14), disc(0.35, 0.47, 0.14),
               disc(0.65, 0.47, 0.14), rect(0.48, 0.6, 0.53, 0.88)], []),
    # The gem shop's pictures: a crystal, and piles of two, three and four.
    "Crystal": ([poly((0.5, 0.12), (0.72, 0.36), (0.5, 0.88), (0.28, 0.36))], []),
    "GemsSmall": ([poly((0.36, 0.2), (0.54, 0.4), (0.36, 0.82), (0.18, 0.4)),
                   poly((0.66, 0.26), (0.82, 0.44), (0.66, 0.8), (0.5, 0.44))], []),
    "GemsMedium": ([poly((0.5, 0.1), (0.66, 0.3), (0.5, 0.62), (0.34, 0.3)),
                    poly((0.3, 0.42), (0.44, 0.58), (0.3, 0.88), (0.16, 0.58)),
                    poly((0.7, 0.42), (0.84, 0.58), (0.7, 0.88), (0.56, 0.58))], []),
    "GemsLarge": ([poly((0.3, 0.1), (0.44, 0.26), (0.3, 0.5), (0.16, 0.26)),
                   poly((0.7, 0.1), (0.84, 0.26), (0.7, 0.5), (0.56, 0.26)),
                   poly((0.3, 0.5), (0.44, 0.66), (0.3, 0.9), (0.16, 0.66)),
                   poly((0.7, 0.5), (0.84, 0.66), (0.7, 0.9), (0.56, 0.66))], []),
}

TINTS = {
    "Fire": (224, 88, 42), "Ice": (108, 198, 240), "Electricity": (240, 224, 90),
    "Death": (130, 90, 170), "Attack": (200, 70, 60), "Helth": (210, 50, 80),
    "Armor": (140, 150, 165), "Accurcy": (90, 180, 110), "Miner": (220, 170, 60),
    "Jesus": (240, 220, 160), "Medal": (230, 150, 40), "Lucky": (80, 208, 192),
    "Crystal": (120, 110, 240), "GemsSmall": (120, 110, 240), "GemsMedium": (150, 100, 240),
    "GemsLarge": (190, 90, 230),
}

FOLDERS = {name: "Characteristics" for name in list(EMBLEMS)[:12]}
FOLDERS.update({name: "Shop" for name in ("Crystal", "GemsSmall", "GemsMedium", "GemsLarge")})


def icon(name):
    shapes, cuts = EMBLEMS[name]
    tint = TINTS[name]
    rows = []
    n = 4
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            tile = emblem = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / SIZE
                    y = (py + (sy + 0.5) / n) / SIZE
                    if (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.47 ** 2:
                        tile += 1
                        if any(s(x, y) for s in shapes) and not any(c(x, y) for c in cuts):
                            emblem += 1
            cover = tile / (n * n)
            mix = emblem / max(tile, 1)
            shade = 0.55 + 0.45 * (1 - py / SIZE)  # lit from above
            base = [c * 0.45 * shade for c in tint]
            light = [255 - (255 - c) * 0.25 for c in tint]
            colour = [round(b + (l - b) * mix) for b, l in zip(base, light)]
            row += colour + [round(255 * cover)]
        rows.append(row)
    return rows


def main():
    for name, folder in FOLDERS.items():
        out = os.path.join(ROOT, folder)
        os.makedirs(out, exist_ok=True)
        png(os.path.join(out, name + ".png"), icon(name))


if __name__ == "__main__":
    main()
