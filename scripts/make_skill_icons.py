#!/usr/bin/python3
"""Draws the HUD's control pictures: the five skills under content/Sprites/Skills and the
on-screen stick's ring and knob under content/Sprites/Ui, as PNG files.

The skill buttons tint their picture (white when ready, black while locked or cooling), so the
pictures are drawn in light colours on a clear ground and read as silhouettes when tinted:
    /usr/bin/python3 scripts/make_skill_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_item_icons import ROOT, Canvas, circle, ring, polygon, rect, union, minus, rgb  # noqa: E402


def shield():
    c = Canvas()
    c.fill(polygon([(0.5, 0.08), (0.86, 0.2), (0.8, 0.58), (0.5, 0.92), (0.2, 0.58), (0.14, 0.2)]),
           rgb("#9fd8ff"))
    c.fill(polygon([(0.5, 0.18), (0.76, 0.27), (0.71, 0.56), (0.5, 0.8)]), rgb("#e8f6ff"))
    return c


def bird():
    c = Canvas()
    # Two swept wings and a small body, flying up and to the right.
    c.fill(polygon([(0.08, 0.46), (0.44, 0.52), (0.5, 0.66), (0.3, 0.64)]), rgb("#ffb35c"))
    c.fill(polygon([(0.92, 0.2), (0.56, 0.5), (0.5, 0.66), (0.64, 0.58)]), rgb("#ffd27a"))
    c.fill(polygon([(0.4, 0.6), (0.62, 0.5), (0.7, 0.56), (0.52, 0.72), (0.36, 0.76)]),
           rgb("#fff0c8"))
    c.fill(polygon([(0.36, 0.76), (0.24, 0.9), (0.44, 0.82)]), rgb("#ffb35c"))
    return c


def whirpool():
    c = Canvas()
    # A spiral of three arms around the centre.
    def arm(phase):
        def inside(x, y):
            dx, dy = x - 0.5, y - 0.5
            r = math.hypot(dx, dy)
            if r < 0.06 or r > 0.44:
                return False
            a = math.atan2(dy, dx) - phase
            # Points on the arm: the angle grows with the radius.
            d = (a - r * 12) % (2 * math.pi)
            return d < 0.9
        return inside
    for k, colour in enumerate(("#a8f0ff", "#d8fbff", "#7fd8f0")):
        c.fill(arm(k * 2 * math.pi / 3), rgb(colour))
    c.fill(circle(0.5, 0.5, 0.07), rgb("#ffffff"))
    return c


def ground():
    c = Canvas()
    c.fill(rect(0.08, 0.7, 0.92, 0.86), rgb("#d9b98a"))
    # Cracks opening upward from the strike.
    for points in ([(0.5, 0.7), (0.42, 0.3), (0.5, 0.44), (0.56, 0.18), (0.58, 0.7)],
                   [(0.3, 0.7), (0.14, 0.46), (0.36, 0.6)],
                   [(0.72, 0.7), (0.9, 0.44), (0.66, 0.6)]):
        c.fill(polygon(points), rgb("#ffe2b0"))
    c.fill(minus(rect(0.08, 0.7, 0.92, 0.86), rect(0.1, 0.72, 0.9, 0.84)), rgb("#a88658"))
    return c


def shock():
    c = Canvas()
    c.fill(ring(0.5, 0.5, 0.36, 0.44), rgb("#fff38a", 0.8))
    c.fill(polygon([(0.58, 0.06), (0.28, 0.52), (0.48, 0.52), (0.38, 0.94), (0.74, 0.42),
                    (0.54, 0.42)]), rgb("#fffbd0"))
    return c


# In the order of the skill buttons.
SKILLS = [("Shield", shield), ("Bird", bird), ("Whirpool", whirpool), ("Ground", ground),
          ("Shock", shock)]


def stick_ring():
    c = Canvas()
    c.fill(circle(0.5, 0.5, 0.48), rgb("#ffffff", 0.12))
    c.fill(ring(0.5, 0.5, 0.44, 0.48), rgb("#ffffff", 0.55))
    return c


def stick_knob():
    c = Canvas()
    c.fill(circle(0.5, 0.5, 0.46), rgb("#ffffff", 0.5))
    c.fill(ring(0.5, 0.5, 0.38, 0.46), rgb("#ffffff", 0.8))
    return c


def main():
    for name, draw in SKILLS:
        draw().save(os.path.join(ROOT, "Sprites", "Skills", name + ".png"))
    stick_ring().save(os.path.join(ROOT, "Sprites", "Ui", "StickRing.png"))
    stick_knob().save(os.path.join(ROOT, "Sprites", "Ui", "StickKnob.png"))


if __name__ == "__main__":
    main()
