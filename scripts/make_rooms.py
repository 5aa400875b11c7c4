#!/usr/bin/python3
"""Writes the dungeon's room prefabs: content/Prefabs/Dungeon/Room.json and Arena.json.

Every room of the game scene is one instance of Dungeon/Room (the scene sets each room's kind
and difficulty through an override of its SetEnemyRoom); the arena is Dungeon/Arena. The room
code finds its places by child position, so both prefabs keep the same first three children:

  0  EnemyPlaces    ten places, one per enemy place of the scene's EnemyPool
  1  CrystalPlaces  one place per crystal of the scene's CrystalPool
  2  ChestPlaces    one place per chest of the scene's ChestPool

A room is 16 m wide (x) and 18 m deep (z) around its origin; the hero comes in through the
doorway of the wall before it (at z = -9, the wall of the room or hall before) and leaves through
the doorway in its own far wall (z = +9). Rooms stand in a row 18 m apart, so each far wall is the
next room's near wall. The room's trigger volume keeps 1.5 m off the doorways, so a door has
swung shut behind the hero before the next room counts him in.

Change the numbers here, run `/usr/bin/python3 scripts/make_rooms.py`, and commit both the
script and what it wrote.
"""

import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
PREFABS = ROOT / "content" / "Prefabs" / "Dungeon"

HALF_WIDTH = 8.0  # inner half width of a room (walls stand on x = +-8)
HALF_DEPTH = 9.0  # half the distance between two doorways
DOORWAY = 2.6  # the gap a door fills
WALL = 0.6
WALL_HEIGHT = 3.0
VOLUME_INSET = 1.5  # between a doorway and the room's volume

ENEMY_PLACES = [(x, 0, z) for z in (2.0, 5.0) for x in (-6.0, -3.0, 0.0, 3.0, 6.0)]
CRYSTAL_PLACES = [(-4.5, 0, -2.5), (0.0, 0, -0.5), (4.5, 0, -2.5)]
CHEST_PLACES = [((-6.0, 0, -6.5), 45), ((6.0, 0, -6.5), -45)]

WALL_COLOUR = "#3a3d45"
TRIM_COLOUR = "#2c2e35"
CORNICE_COLOUR = "#4a4d56"


def box(name, position, size, colour, collider=True, navigation="obstacle", **extra):
    components = [{"type": "MeshRenderer", "fields": {"mesh": "box", "color": colour,
                                                      "size": list(size), **extra}}]
    if collider:
        components.append({"type": "BoxCollider", "fields": {
            "size": list(size), "isStatic": True, "navigation": navigation}})
    return {"name": name, "transform": {"position": list(position)}, "components": components}


def places(name, points, prefix):
    children = []
    for i, p in enumerate(points):
        if isinstance(p[1], (int, float)) and len(p) == 3:
            children.append({"name": f"{prefix}{i}", "transform": {"position": list(p)}})
        else:
            (x, y, z), yaw = p
            children.append({"name": f"{prefix}{i}",
                             "transform": {"position": [x, y, z], "rotation": [0, yaw, 0]}})
    return {"name": name, "children": children}


def far_wall(z, half_width):
    """The wall across the room at z, with the doorway in its middle."""
    segment = half_width + WALL / 2 - DOORWAY / 2
    centre = DOORWAY / 2 + segment / 2
    y = WALL_HEIGHT / 2
    return [
        box("WallFarL", (-centre, y, z), (segment, WALL_HEIGHT, WALL), WALL_COLOUR),
        box("WallFarR", (centre, y, z), (segment, WALL_HEIGHT, WALL), WALL_COLOUR),
    ]


def torch(name, x, z):
    yaw = 90 if x < 0 else -90
    return {"prefab": "Models/Torch", "name": name,
            "transform": {"position": [x, 2, z], "rotation": [0, yaw, 0]}}


def room():
    depth = 2 * HALF_DEPTH
    y = WALL_HEIGHT / 2
    side = HALF_WIDTH + 0.35  # trims stand just inside the walls
    children = [
        places("EnemyPlaces", ENEMY_PLACES, "Place"),
        places("CrystalPlaces", CRYSTAL_PLACES, "Crystal"),
        places("ChestPlaces", CHEST_PLACES, "Chest"),
        box("Floor", (0, -0.1, 0), (2 * HALF_WIDTH + WALL, 0.2, depth), "#24252b",
            navigation="walkable"),
        box("WallL", (-HALF_WIDTH, y, 0), (WALL, WALL_HEIGHT, depth + WALL), WALL_COLOUR),
        box("WallR", (HALF_WIDTH, y, 0), (WALL, WALL_HEIGHT, depth + WALL), WALL_COLOUR),
        *far_wall(HALF_DEPTH, HALF_WIDTH),
        # Paving: a lighter aisle from doorway to doorway and a ring of slabs where the enemies
        # gather, so the player reads the room at a glance.
        box("Aisle", (0, 0.01, 0), (2.4, 0.02, depth - 0.6), "#34363e", collider=False),
        box("Dais", (0, 0.015, 3.5), (13.5, 0.03, 5.5), "#2e2a2c", collider=False),
        box("DaisEdge", (0, 0.02, 0.7), (13.5, 0.03, 0.12), "#6a5a40", collider=False),
        box("BaseL", (-side + 0.2, 0.15, 0), (0.12, 0.3, depth), TRIM_COLOUR, collider=False),
        box("BaseR", (side - 0.2, 0.15, 0), (0.12, 0.3, depth), TRIM_COLOUR, collider=False),
        box("CorniceL", (-HALF_WIDTH - 0.1, WALL_HEIGHT + 0.05, 0), (0.9, 0.18, depth + 0.4),
            CORNICE_COLOUR, collider=False),
        box("CorniceR", (HALF_WIDTH + 0.1, WALL_HEIGHT + 0.05, 0), (0.9, 0.18, depth + 0.4),
            CORNICE_COLOUR, collider=False),
        torch("Torch0", -HALF_WIDTH + 0.35, -3.0),
        torch("Torch1", HALF_WIDTH - 0.35, 3.0),
    ]
    volume = [2 * HALF_WIDTH - 1.2, 4, depth - 2 * VOLUME_INSET - 0.0]
    return {
        "name": "Room",
        "layer": 9,
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "isStatic": True,
                                               "size": volume, "center": [0, 2, 0]}},
            {"type": "SetEnemyRoom",
             "fields": {"thisLevel": {"levelType": "commonLevel", "currentLevel": 1}}},
        ],
        "children": children,
    }


# The arena: 18 m wide (x), 16 m deep (z), entered from the hall through its east wall (x = +9,
# the hall's own west wall). Its enemies come out of a ring of places round the middle.
ARENA_HALF_WIDTH = 9.0
ARENA_HALF_DEPTH = 8.0


def arena():
    y = WALL_HEIGHT / 2
    w, d = 2 * ARENA_HALF_WIDTH, 2 * ARENA_HALF_DEPTH
    ring = []
    for i in range(10):
        angle = 2 * math.pi * i / 10
        ring.append((round(-1.0 + 5.0 * math.cos(angle), 2), 0, round(5.0 * math.sin(angle), 2)))
    brazier = {
        "name": "Brazier",
        "transform": {"position": [-ARENA_HALF_WIDTH + 1.0, 0, ARENA_HALF_DEPTH - 1.0]},
        "components": [{"type": "CapsuleCollider", "fields": {
            "radius": 0.4, "height": 1.0, "center": [0, 0.5, 0], "isStatic": True,
            "navigation": "obstacle"}}],
        "children": [
            {"name": "Stand", "transform": {"position": [0, 0.45, 0]}, "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#2a2a2e",
                                                    "size": [0.25, 0.45, 0.25]}}]},
            {"name": "Bowl", "transform": {"position": [0, 0.95, 0]}, "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#5a4a38",
                                                    "size": [0.7, 0.12, 0.7]}}]},
            {"name": "Flame", "transform": {"position": [0, 1.1, 0], "rotation": [-90, 0, 0]}, "components": [
                {"type": "ParticleEffect", "fields": {
                    "playOnAwake": True, "duration": 1, "loop": True, "emissionRate": 30,
                    "startLifetime": [0.4, 0.7], "startSpeed": [0.6, 1.2],
                    "startSize": [0.2, 0.35], "startColor": "#ffb040",
                    "endColor": [1, 0.25, 0.05, 0], "shape": {"type": "cone", "radius": 0.25,
                                                              "angle": 12}}},
                {"type": "Light", "fields": {"type": "point", "range": 6,
                                             "color": [1, 0.65, 0.3], "intensity": 1.1}}]},
        ],
    }
    children = [
        places("EnemyPlaces", ring, "Place"),
        {"name": "CrystalPlaces"},
        {"name": "ChestPlaces"},
        box("Floor", (0, -0.1, 0), (w + WALL, 0.2, d + WALL), "#26232a", navigation="walkable"),
        box("WallW", (-ARENA_HALF_WIDTH, y, 0), (WALL, WALL_HEIGHT, d + WALL), WALL_COLOUR),
        box("WallN", (0, y, ARENA_HALF_DEPTH), (w + WALL, WALL_HEIGHT, WALL), WALL_COLOUR),
        # The camera looks in over the south side, so its wall is there for the hero's body and
        # the enemies' paths only: its mesh is the level designer's and the game hides it.
        {"name": "CameraSide", "components": [{"type": "HiddenObject"}], "children": [
            box("WallS", (0, y, -ARENA_HALF_DEPTH - WALL / 2), (w + WALL, WALL_HEIGHT, WALL),
                WALL_COLOUR)]},
        {"name": "Ring", "transform": {"position": [-1.0, 0.01, 0]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#5a1c1c",
                                                "size": [6.2, 0.01, 6.2]}}]},
        {"name": "Sand", "transform": {"position": [-1.0, 0.02, 0]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#3a3026",
                                                "size": [5.6, 0.01, 5.6]}}]},
        box("CorniceN", (0, WALL_HEIGHT + 0.05, ARENA_HALF_DEPTH + 0.1), (w + 0.4, 0.18, 0.9),
            CORNICE_COLOUR, collider=False),
        box("CorniceW", (-ARENA_HALF_WIDTH - 0.1, WALL_HEIGHT + 0.05, 0), (0.9, 0.18, d + 0.4),
            CORNICE_COLOUR, collider=False),
        brazier,
        torch("Torch0", -ARENA_HALF_WIDTH + 0.35, -3.0),
        {"prefab": "Models/Torch", "name": "Torch1",
         "transform": {"position": [-3.0, 2, ARENA_HALF_DEPTH - 0.35], "rotation": [0, 180, 0]}},
    ]
    volume = [w - 3.0, 4, d - 3.0]
    return {
        "name": "Arena",
        "layer": 9,
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "isStatic": True,
                                               "size": volume, "center": [0, 2, 0]}},
            {"type": "SetEnemyRoom",
             "fields": {"thisLevel": {"levelType": "arena", "currentLevel": 4}}},
        ],
        "children": children,
    }


def dump(value, indent=0):
    """JSON with short objects and arrays kept on one line, like the hand-written prefabs."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 100 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2)
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(name, prefab):
    path = PREFABS / f"{name}.json"
    path.write_text(dump(prefab) + "\n", encoding="utf-8")
    print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    write("Room", room())
    write("Arena", arena())
