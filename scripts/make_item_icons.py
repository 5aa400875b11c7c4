#!/usr/bin/python3
"""Draws the item, characteristic, menu, star and progress-slider icons under content/Sprites as
small PNG files.

Every picture is built from a few flat shapes, so the output is the same on every run:
    /usr/bin/python3 scripts/make_item_icons.py
"""
import json
import math
import os
from pngfile import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SIZE = 64
SAMPLES = 4  # per axis, for smooth edges


class Canvas:
    def __init__(self):
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def fill(self, inside, color):
        """Paints colour (r, g, b, a in 0..1) where inside(x, y) holds, x and y in 0..1, y down."""
        r, g, b, a = color
        for j in range(SIZE):
            for i in range(SIZE):
                hits = 0
                for sj in range(SAMPLES):
                    for si in range(SAMPLES):
                        x = (i + (si + 0.5) / SAMPLES) / SIZE
                        y = (j + (sj + 0.5) / SAMPLES) / SIZE
                        if inside(x, y):
                            hits += 1
                if not hits:
                    continue
                k = a * hits / (SAMPLES * SAMPLES)
                p = self.px[j * SIZE + i]
                out_a = k + p[3] * (1 - k)
                for c, v in enumerate((r, g, b)):
                    p[c] = (v * k + p[c] * p[3] * (1 - k)) / out_a if out_a else 0
                p[3] = out_a

    def save(self, path):
        rows = []
        for j in range(SIZE):
            row = []
            for i in range(SIZE):
                p = self.px[j * SIZE + i]
                row += [round(max(0, min(1, v)) * 255) for v in p]
            rows.append(row)
        write_png(path, SIZE, SIZE, rows)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for k in range(n):
            (ax, ay), (bx, by) = points[k], points[(k + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def rgb(hexcode, a=1.0):
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def darker(color, k=0.6):
    return (color[0] * k, color[1] * k, color[2] * k, color[3])


# One emblem per characteristic, in the order of the hero's list; artifacts show the emblem of
# the characteristic they raise.
def emblem(kind, c):
    if kind == "fire":
        return [(polygon([(0.5, 0.12), (0.74, 0.48), (0.7, 0.72), (0.5, 0.86), (0.3, 0.72),
                          (0.26, 0.48), (0.4, 0.36), (0.44, 0.52)]), c),
                (polygon([(0.5, 0.5), (0.6, 0.66), (0.5, 0.8), (0.4, 0.66)]), rgb("#ffe27a"))]
    if kind == "ice":
        return [(polygon([(0.5, 0.1), (0.72, 0.5), (0.5, 0.9), (0.28, 0.5)]), c),
                (polygon([(0.5, 0.1), (0.5, 0.9), (0.28, 0.5)]), rgb("#e8f8ff", 0.6))]
    if kind == "electricity":
        return [(polygon([(0.58, 0.08), (0.26, 0.54), (0.46, 0.54), (0.38, 0.92), (0.74, 0.42),
                          (0.54, 0.42)]), c)]
    if kind == "death":
        return [(union(circle(0.5, 0.44, 0.28), rect(0.36, 0.56, 0.64, 0.82)), c),
                (circle(0.4, 0.44, 0.08), rgb("#1a1016")), (circle(0.6, 0.44, 0.08), rgb("#1a1016")),
                (rect(0.42, 0.72, 0.46, 0.82), rgb("#1a1016")), (rect(0.54, 0.72, 0.58, 0.82), rgb("#1a1016"))]
    if kind == "attack":
        return [(polygon([(0.78, 0.14), (0.86, 0.22), (0.4, 0.68), (0.32, 0.6)]), c),
                (polygon([(0.22, 0.58), (0.42, 0.78), (0.38, 0.82), (0.18, 0.62)]), darker(c)),
                (polygon([(0.28, 0.72), (0.32, 0.76), (0.2, 0.88), (0.16, 0.84)]), rgb("#6b4423"))]
    if kind == "helth":
        return [(union(circle(0.36, 0.38, 0.17), circle(0.64, 0.38, 0.17),
                       polygon([(0.2, 0.44), (0.8, 0.44), (0.5, 0.84)])), c)]
    if kind == "armor":
        return [(polygon([(0.5, 0.1), (0.82, 0.22), (0.76, 0.6), (0.5, 0.9), (0.24, 0.6), (0.18, 0.22)]), c),
                (polygon([(0.5, 0.2), (0.72, 0.28), (0.68, 0.58), (0.5, 0.8)]), darker(c, 0.75))]
    if kind == "accurcy":
        return [(ellipse(0.5, 0.5, 0.38, 0.22), rgb("#f2efe6")), (circle(0.5, 0.5, 0.15), c),
                (circle(0.5, 0.5, 0.06), rgb("#101010"))]
    if kind == "miner":
        return [(circle(0.5, 0.5, 0.34), c), (ring(0.5, 0.5, 0.24, 0.28), darker(c)),
                (rect(0.46, 0.34, 0.54, 0.66), darker(c))]
    if kind == "jesus":
        return [(union(rect(0.42, 0.12, 0.58, 0.88), rect(0.2, 0.3, 0.8, 0.46)), c)]
    if kind == "medal":
        return [(polygon([(0.36, 0.08), (0.5, 0.4), (0.64, 0.08)]), rgb("#b03030")),
                (circle(0.5, 0.6, 0.26), c), (circle(0.5, 0.6, 0.16), darker(c, 0.75))]
    if kind == "lucky":
        return [(union(circle(0.5, 0.3, 0.15), circle(0.5, 0.62, 0.15), circle(0.34, 0.46, 0.15),
                       circle(0.66, 0.46, 0.15)), c),
                (polygon([(0.48, 0.6), (0.54, 0.6), (0.62, 0.92), (0.56, 0.92)]), darker(c))]
    raise ValueError(kind)


CHARACTERISTICS = [("fire", "#ff7a2a"), ("ice", "#7fd4ff"), ("electricity", "#ffe14a"),
                   ("death", "#c9b8d8"), ("attack", "#d8dde6"), ("helth", "#e23a4a"),
                   ("armor", "#8fa3b8"), ("accurcy", "#3aa86b"), ("miner", "#f0c040"),
                   ("jesus", "#f4e8c0"), ("medal", "#e8b030"), ("lucky", "#4cc24c")]
COLOURS = dict(CHARACTERISTICS)
RARITY = {"ordinary": "#5a4a3a", "rare": "#3a5a8a", "relic": "#7a3a8a"}
MAGIC = {"none": None, "fire": "#ff7a2a", "ice": "#7fd4ff", "electricity": "#ffe14a",
         "death": "#b070ff"}


def characteristic_icon(kind):
    c = Canvas()
    c.fill(circle(0.5, 0.5, 0.48), rgb("#231c1a"))
    c.fill(ring(0.5, 0.5, 0.44, 0.48), rgb(COLOURS[kind], 0.8))
    for shape, colour in emblem(kind, rgb(COLOURS[kind])):
        c.fill(lambda x, y, s=shape: s((x - 0.5) / 0.72 + 0.5, (y - 0.5) / 0.72 + 0.5), colour)
    return c


def framed(kind_colour, rarity):
    c = Canvas()
    c.fill(polygon([(0.1, 0.02), (0.9, 0.02), (0.98, 0.1), (0.98, 0.9), (0.9, 0.98), (0.1, 0.98),
                    (0.02, 0.9), (0.02, 0.1)]), rgb(RARITY[rarity]))
    c.fill(rect(0.08, 0.08, 0.92, 0.92), rgb("#1c1614"))
    return c


# What the artifact is made as, so two artifacts that raise the same characteristic still look
# apart: a ring, a pendant on its cord, a cut gem, a rune stone, an orb, a crown. The emblem of
# the characteristic stands on it.
def setting(kind, metal):
    if kind == "ring":
        return [(ring(0.5, 0.56, 0.26, 0.36), metal), (ring(0.5, 0.56, 0.3, 0.33), darker(metal, 0.75))]
    if kind == "pendant":
        return [(minus(ring(0.5, 0.36, 0.26, 0.29), rect(0.0, 0.36, 1.0, 1.0)), metal),
                (circle(0.5, 0.6, 0.3), darker(metal, 0.7)), (ring(0.5, 0.6, 0.27, 0.3), metal)]
    if kind == "gem":
        return [(polygon([(0.3, 0.2), (0.7, 0.2), (0.9, 0.42), (0.5, 0.92), (0.1, 0.42)]), darker(metal, 0.7)),
                (polygon([(0.3, 0.2), (0.7, 0.2), (0.62, 0.42), (0.38, 0.42)]), metal)]
    if kind == "stone":
        return [(polygon([(0.24, 0.14), (0.76, 0.1), (0.86, 0.84), (0.5, 0.92), (0.16, 0.82)]), rgb("#5c5650")),
                (ring(0.5, 0.52, 0.3, 0.33), metal)]
    if kind == "orb":
        return [(circle(0.5, 0.46, 0.34), darker(metal, 0.55)), (ring(0.5, 0.46, 0.31, 0.34), metal),
                (rect(0.3, 0.78, 0.7, 0.9), metal)]
    if kind == "crown":
        return [(polygon([(0.12, 0.86), (0.12, 0.3), (0.3, 0.54), (0.5, 0.16), (0.7, 0.54), (0.88, 0.3),
                          (0.88, 0.86)]), metal),
                (rect(0.2, 0.42, 0.8, 0.8), darker(metal, 0.55))]
    raise ValueError(kind)


SETTINGS = ["ring", "pendant", "gem", "stone", "orb", "crown"]
# The setting each artifact is made as, after its name; an artifact not listed takes one by its
# position.
SETTING_OF = {"Artifact1": "ring", "Artifact2": "pendant", "Artifact3": "ring", "Artifact4": "gem",
              "Artifact5": "stone", "Artifact6": "pendant", "Artifact7": "gem", "Artifact8": "gem",
              "Artifact9": "gem", "Artifact10": "orb", "Artifact11": "pendant",
              "Artifact12": "pendant", "Artifact13": "stone", "Artifact14": "gem",
              "Artifact15": "stone", "Artifact16": "stone", "Artifact17": "orb",
              "Artifact18": "pendant", "Artifact19": "crown", "Artifact20": "orb",
              "Artifact21": "gem", "Artifact22": "stone", "Relic1": "ring", "Relic2": "crown",
              "Relic3": "pendant"}
METAL = {"ordinary": "#b07a48", "rare": "#c8ccd4", "relic": "#e8c050"}


def artifact_icon(item, position):
    c = framed(None, item["itemCategory"])
    kind = item["bonus"]
    colour = rgb(COLOURS[kind])
    # Stronger artifacts of the same kind glow more.
    c.fill(circle(0.5, 0.5, 0.3 + min(item["bonusValue"], 100) / 1000), rgb(COLOURS[kind], 0.18))
    shape = SETTING_OF.get(os.path.basename(item["icon"]), SETTINGS[position % len(SETTINGS)])
    for s, col in setting(shape, rgb(METAL[item["itemCategory"]])):
        c.fill(lambda x, y, s=s: s((x - 0.5) / 0.86 + 0.5, (y - 0.5) / 0.86 + 0.5), col)
    # The emblem sits on the setting's face.
    cy = 0.56 if shape in ("ring", "pendant", "stone") else 0.5
    for s, col in emblem(kind, colour):
        c.fill(lambda x, y, s=s: s((x - 0.5) / 0.42 + 0.5, (y - cy) / 0.42 + 0.5), col)
    return c


def sword_icon(item, position):
    c = framed(None, item["itemCategory"])
    glow = MAGIC[item["swordMageType"]]
    length = 0.55 + 0.03 * min(position, 7)
    steel = rgb("#c8ccd4") if not glow else rgb(glow)
    # A blade from the lower left to the upper right.
    tip = (0.5 + length * 0.6, 0.5 - length * 0.6)
    base = (0.34, 0.66)
    w = 0.05 + 0.005 * position
    dx, dy = 0.7071 * w, 0.7071 * w
    if glow:
        c.fill(polygon([(base[0] - 2 * dx, base[1] - 2 * dy), (tip[0] - dx, tip[1] - dy),
                        (tip[0] + dx, tip[1] + dy), (base[0] + 2 * dx, base[1] + 2 * dy)]),
               rgb(glow, 0.3))
    c.fill(polygon([(base[0] - dx, base[1] - dy), (tip[0] - dx * 0.3, tip[1] - dy * 0.3), tip,
                    (tip[0] + dx * 0.3, tip[1] + dy * 0.3), (base[0] + dx, base[1] + dy)]), steel)
    c.fill(polygon([(base[0], base[1]), tip, (base[0] + dx, base[1] + dy)]), darker(steel, 0.8))
    # Guard, grip and pommel.
    c.fill(polygon([(0.2, 0.6), (0.26, 0.54), (0.46, 0.74), (0.4, 0.8)]), rgb("#d4a030"))
    c.fill(polygon([(0.3, 0.7), (0.34, 0.74), (0.2, 0.88), (0.16, 0.84)]), rgb("#5a3a1e"))
    c.fill(circle(0.16, 0.88, 0.05), rgb("#d4a030"))
    return c


def menu_icons():
    # The equip control: an empty hand (take this sword) and a sword in the hand (in use).
    take = Canvas()
    take.fill(circle(0.5, 0.5, 0.46), rgb("#3a2e26"))
    take.fill(ring(0.5, 0.5, 0.4, 0.46), rgb("#d4a030"))
    take.fill(polygon([(0.3, 0.5), (0.44, 0.64), (0.72, 0.34), (0.66, 0.28), (0.44, 0.52), (0.36, 0.44)]),
              rgb("#f2efe6"))
    take.save(os.path.join(ROOT, "Sprites", "Menu", "SwordTake.png"))
    held = Canvas()
    held.fill(circle(0.5, 0.5, 0.46), rgb("#2e4a2a"))
    held.fill(ring(0.5, 0.5, 0.4, 0.46), rgb("#7ad46a"))
    held.fill(polygon([(0.7, 0.22), (0.76, 0.28), (0.42, 0.62), (0.36, 0.56)]), rgb("#f2efe6"))
    held.fill(polygon([(0.3, 0.56), (0.44, 0.7), (0.4, 0.74), (0.26, 0.6)]), rgb("#d4a030"))
    held.fill(polygon([(0.34, 0.66), (0.38, 0.7), (0.28, 0.8), (0.24, 0.76)]), rgb("#5a3a1e"))
    held.save(os.path.join(ROOT, "Sprites", "Menu", "SwordHeld.png"))
    lock = Canvas()
    lock.fill(minus(rect(0.3, 0.12, 0.7, 0.56), rect(0.38, 0.2, 0.62, 0.56)), rgb("#e4dccc"))
    lock.fill(rect(0.22, 0.42, 0.78, 0.9), rgb("#d8c8a0"))
    lock.save(os.path.join(ROOT, "Sprites", "Menu", "Lock.png"))


def star(cx, cy, r0, r1):
    return polygon([(cx + (r1 if k % 2 == 0 else r0) * math.sin(k * math.pi / 5),
                     cy - (r1 if k % 2 == 0 else r0) * math.cos(k * math.pi / 5)) for k in range(10)])


def hud_icons():
    # The star row: an empty star, then bronze, silver and gold for dungeon cycles 1, 2 and 3+.
    empty = Canvas()
    empty.fill(star(0.5, 0.54, 0.2, 0.46), rgb("#d8d0c0"))
    empty.fill(star(0.5, 0.54, 0.15, 0.38), rgb("#2a2420"))
    empty.save(os.path.join(ROOT, "Sprites", "Hero", "StarEmpty.png"))
    for name, colour in (("Star1", "#c07a3a"), ("Star2", "#c8ccd8"), ("Star3", "#f0c020")):
        c = Canvas()
        c.fill(star(0.5, 0.54, 0.2, 0.46), darker(rgb(colour), 0.6))
        c.fill(star(0.5, 0.54, 0.16, 0.39), rgb(colour))
        c.fill(polygon([(0.5, 0.2), (0.56, 0.42), (0.5, 0.5), (0.44, 0.42)]), rgb("#ffffff", 0.35))
        c.save(os.path.join(ROOT, "Sprites", "Hero", name + ".png"))
    # The progress slider's icon: crossed swords for the arena, a crown for a boss, horns for the
    # demon.
    arena = Canvas()
    for flip in (False, True):
        def blade(x, y, f=flip):
            return polygon([(0.16, 0.16), (0.24, 0.12), (0.74, 0.62), (0.66, 0.7)])(1 - x if f else x, y)

        def guard(x, y, f=flip):
            return polygon([(0.58, 0.72), (0.76, 0.54), (0.82, 0.6), (0.64, 0.78)])(1 - x if f else x, y)

        def grip(x, y, f=flip):
            return polygon([(0.72, 0.7), (0.78, 0.66), (0.9, 0.84), (0.84, 0.9)])(1 - x if f else x, y)
        arena.fill(blade, rgb("#e4e8ee"))
        arena.fill(guard, rgb("#d4a030"))
        arena.fill(grip, rgb("#6b4423"))
    arena.save(os.path.join(ROOT, "Sprites", "Dungeon", "Arena.png"))
    boss = Canvas()
    boss.fill(polygon([(0.1, 0.78), (0.1, 0.3), (0.3, 0.52), (0.5, 0.2), (0.7, 0.52), (0.9, 0.3),
                       (0.9, 0.78)]), rgb("#f0c020"))
    boss.fill(rect(0.1, 0.7, 0.9, 0.8), darker(rgb("#f0c020"), 0.7))
    boss.fill(circle(0.5, 0.58, 0.06), rgb("#c02030"))
    boss.save(os.path.join(ROOT, "Sprites", "Dungeon", "Boss.png"))
    demon = Canvas()
    demon.fill(polygon([(0.24, 0.42), (0.08, 0.2), (0.12, 0.06), (0.2, 0.26), (0.36, 0.36)]), rgb("#6a1010"))
    demon.fill(polygon([(0.76, 0.42), (0.92, 0.2), (0.88, 0.06), (0.8, 0.26), (0.64, 0.36)]), rgb("#6a1010"))
    demon.fill(ellipse(0.5, 0.58, 0.3, 0.3), rgb("#c02020"))
    demon.fill(polygon([(0.3, 0.5), (0.46, 0.56), (0.32, 0.6)]), rgb("#ffd040"))
    demon.fill(polygon([(0.7, 0.5), (0.54, 0.56), (0.68, 0.6)]), rgb("#ffd040"))
    demon.fill(polygon([(0.36, 0.72), (0.64, 0.72), (0.5, 0.8)]), rgb("#3a0808"))
    demon.save(os.path.join(ROOT, "Sprites", "Dungeon", "Demon.png"))


def main():
    with open(os.path.join(ROOT, "DataBase", "Items", "ItemData.json"), encoding="utf-8") as f:
        db = json.load(f)
    for position, item in enumerate(db["swords"]):
        sword_icon(item, position).save(os.path.join(ROOT, item["icon"] + ".png"))
    for position, item in enumerate(db["artifactes"] + db["relic"]):
        artifact_icon(item, position).save(os.path.join(ROOT, item["icon"] + ".png"))
    for kind, _ in CHARACTERISTICS:
        characteristic_icon(kind).save(
            os.path.join(ROOT, "Sprites", "Characteristics", kind.capitalize() + ".png"))
    menu_icons()
    hud_icons()


if __name__ == "__main__":
    main()
