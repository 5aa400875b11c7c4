#!/usr/bin/python3
"""Writes the loading screen's picture, content/Sprites/Loading/Background.png (960x540).

A stone wall of the dungeon seen head on: rows of rough blocks, an arched doorway in the middle
with the warm light of the halls beyond, a torch on either side and flagstones running off into
the dark, darkened towards the edges so the title and the bar stand out. Every block's shade
comes from a fixed-seed generator, so the file can be remade byte for byte:

    /usr/bin/python3 scripts/make_loading.py
"""

import math
import os
from pngfile import write_png

WIDTH, HEIGHT = 960, 540
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites",
                   "Loading", "Background.png")

HORIZON = 0.70       # where the wall meets the floor, as a share of the height
DOOR_HALF = 0.085    # half the doorway's width, as a share of the width
DOOR_TOP = 0.30      # where the arch starts, as a share of the height
TORCHES = [(0.25, 0.40), (0.75, 0.40)]


def shade(ix, iy, salt):
    """A stable pseudo-random number in [0, 1) for a block."""
    h = (ix * 73856093) ^ (iy * 19349663) ^ (salt * 83492791)
    h = (h * 2654435761) & 0xFFFFFFFF
    h ^= h >> 15
    h = (h * 2246822519) & 0xFFFFFFFF
    h ^= h >> 13
    return (h & 0xFFFF) / 65536.0


def inside_door(u, v):
    """Whether (u, v) (shares of width and height) is in the doorway's opening."""
    dx = abs(u - 0.5) * WIDTH / HEIGHT
    half = DOOR_HALF * WIDTH / HEIGHT
    if v > HORIZON or dx > half:
        return False
    if v >= DOOR_TOP:
        return True
    return dx * dx + ((DOOR_TOP - v) * 1.2) ** 2 <= half * half


def wall(u, v):
    """The stone blocks: rows of staggered blocks with dark mortar between them."""
    rows = 16
    y = v / HORIZON * rows
    iy = int(y)
    x = u * 12 + (0.5 if iy % 2 else 0.0)
    ix = int(x)
    fx, fy = x - ix, y - iy
    mortar = min(fx, 1 - fx) * 2.2 < 0.08 or min(fy, 1 - fy) < 0.07
    s = shade(ix, iy, 1)
    base = 0.13 + 0.07 * s
    if mortar:
        base *= 0.45
    # A little grain inside each block.
    grain = shade(int(u * WIDTH / 3), int(v * HEIGHT / 3), 2) * 0.04
    g = base + grain
    return (g * 0.95, g * 0.93, g * 1.05)


def floor(u, v):
    """Flagstones in perspective: lines running to the doorway, rows closer together far off."""
    depth = (v - HORIZON) / (1 - HORIZON)  # 0 at the wall, 1 at the bottom edge
    z = 1.0 / max(depth, 0.02)
    across = (u - 0.5) * z
    ix, iz = math.floor(across * 2.2), math.floor(z * 1.5)
    fx, fz = across * 2.2 - ix, z * 1.5 - iz
    joint = min(fx, 1 - fx) < 0.04 * z or min(fz, 1 - fz) < 0.05 * z * 0.5
    s = shade(ix, iz, 3)
    g = (0.13 + 0.07 * s) * (0.55 + 0.45 * depth)
    if joint:
        g *= 0.5
    return (g, g * 0.97, g * 1.02)


def glow(u, v, cu, cv, radius):
    du = (u - cu) * WIDTH / HEIGHT
    dv = v - cv
    d2 = (du * du + dv * dv) / (radius * radius)
    return math.exp(-d2)


def pixel(u, v):
    if inside_door(u, v):
        # The halls beyond: dark at the top, warm light coming up the steps.
        t = (v - 0.18) / (HORIZON - 0.18)
        light = 0.10 + 0.55 * max(0.0, t) ** 1.6
        r, g, b = light * 1.0, light * 0.55, light * 0.22
    elif v < HORIZON:
        r, g, b = wall(u, v)
    else:
        r, g, b = floor(u, v)
    # Light from the doorway spills onto the floor in front of it and the stones round it.
    spill = glow(u, v, 0.5, HORIZON + 0.05, 0.25) * 1.2
    warm = spill
    for tu, tv in TORCHES:
        warm += glow(u, v, tu, tv, 0.18) * 1.1
        flame = glow(u, v, tu, tv - 0.015, 0.025)
        r, g, b = r + flame * 1.2, g + flame * 0.85, b + flame * 0.35
        # The torch's iron bracket under its flame.
        if abs(u - tu) * WIDTH < 4 and tv + 0.01 < v < tv + 0.09:
            r, g, b = 0.08, 0.07, 0.07
    r, g, b = r * (1 + warm * 1.6), g * (1 + warm * 1.0), b * (1 + warm * 0.35)
    # Vignette: the corners sink into the dark.
    du, dv = (u - 0.5) * 1.6, (v - 0.5) * 1.9
    vignette = max(0.0, 1 - (du * du + dv * dv) * 0.8)
    r, g, b = r * vignette, g * vignette, b * vignette
    return tuple(max(0, min(255, int(c * 255 + 0.5))) for c in (r, g, b))


def main():
    rows = []
    for y in range(HEIGHT):
        row = []
        v = (y + 0.5) / HEIGHT
        for x in range(WIDTH):
            row.extend(pixel((x + 0.5) / WIDTH, v))
        rows.append(row)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, WIDTH, HEIGHT, rows, alpha=False)


if __name__ == "__main__":
    main()
