#!/usr/bin/python3
"""Writes the gem shop's pictures into content/Sprites/Shop as 64x64 PNGs (the characteristic
icons come from make_item_icons.py).

Each icon is a tinted round tile with a light emblem drawn from a few shapes (polygons, discs,
rings), sampled 4x4 per pixel for smooth edges, so the files can be remade byte for byte:

    /usr/bin/python3 scripts/make_icons.py
"""

import os
from pngfile import write_png

SIZE = 64
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites")


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def poly(*points):
    return lambda x, y: inside_polygon(x, y, points)


# Coordinates in 0..1 of the tile, y down. Each emblem: shapes drawn light, minus cut-outs.
EMBLEMS = {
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
    "Crystal": (120, 110, 240), "GemsSmall": (120, 110, 240), "GemsMedium": (150, 100, 240),
    "GemsLarge": (190, 90, 230),
}

FOLDERS = {name: "Shop" for name in EMBLEMS}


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
        write_png(os.path.join(out, name + ".png"), SIZE, SIZE, icon(name))


if __name__ == "__main__":
    main()
