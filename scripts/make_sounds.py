#!/usr/bin/python3
"""Writes the game's sound clips into content/Sounds as small 16-bit mono WAV files.

The clips are synthesised (tones, chirps, filtered noise with envelopes), so they can be remade
byte for byte: the noise comes from a fixed seed. Run from anywhere:

    /usr/bin/python3 scripts/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sounds")


def envelope(i, n, attack=0.01, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    tail = (n - i) / RATE
    r = min(1.0, tail / release) if release > 0 else 1.0
    return a * r


def tone(freqs, seconds, shape="sine", attack=0.005, release=0.1, volume=0.5):
    """Notes in sequence: freqs is a list of (frequency, fraction of the clip)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    bounds = []
    at = 0
    for f, part in freqs:
        length = int(part * n)
        bounds.append((at, at + length, f))
        at += length
    for i in range(n):
        f = next((f for a, b, f in bounds if a <= i < b), bounds[-1][2])
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase)
        out.append(s * envelope(i, n, attack, release) * volume)
    return out


def chirp(f0, f1, seconds, volume=0.5, release=0.1):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * envelope(i, n, 0.003, release) * volume)
    return out


def noise(seconds, cutoff, volume=0.5, attack=0.002, release=0.2, seed=1):
    """White noise through a one-pole low-pass filter at `cutoff` Hz."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    k = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for i in range(n):
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * envelope(i, n, attack, release) * volume * 3)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def music_loop():
    """The game scene's music: four bars in A minor (Am, F, G, Em) of a soft bass, a plucked
    arpeggio and a quiet hand drum. Every note starts and dies inside the loop, so the last
    sample runs into the first without a click when the source loops it."""
    bpm = 100
    beat = 60 / bpm
    bars = [(110.0, [220.0, 261.63, 329.63, 440.0]),   # Am
            (87.31, [174.61, 220.0, 261.63, 349.23]),  # F
            (98.0, [196.0, 246.94, 293.66, 392.0]),    # G
            (82.41, [164.81, 196.0, 246.94, 329.63])]  # Em
    n = int(len(bars) * 4 * beat * RATE)
    out = [0.0] * n
    rng = random.Random(31)

    def add(at, samples):
        for i, v in enumerate(samples):
            if at + i < n:
                out[at + i] += v

    def pluck(f, seconds, volume):
        m = int(seconds * RATE)
        return [volume * math.exp(-4.0 * i / m) * min(1.0, i / 40) * (1 - i / m) *
                (math.sin(2 * math.pi * f * i / RATE) + 0.3 * math.sin(4 * math.pi * f * i / RATE))
                for i in range(m)]

    for b, (root, chord) in enumerate(bars):
        start = int(b * 4 * beat * RATE)
        add(start, tone([(root, 1)], 4 * beat, "triangle", attack=0.08, release=0.5, volume=0.22))
        for k in range(8):  # eighth notes up and down the chord
            f = chord[[0, 1, 2, 3, 2, 1, 2, 3][k]]
            add(start + int(k * beat / 2 * RATE), pluck(f, beat * 0.9, 0.12))
        for k in range(4):  # the drum on every beat, a stronger one on the first
            m = int(0.12 * RATE)
            y, hit = 0.0, []
            for i in range(m):
                y += 0.08 * (rng.uniform(-1, 1) - y)
                loud = 0.9 if k == 0 else 0.5
                hit.append(y * min(1.0, i / 30) * math.exp(-30 * i / RATE) * loud)
            add(start + int(k * beat * RATE), hit)
    return out


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        w.writeframes(frames)


def main():
    os.makedirs(OUT, exist_ok=True)
    clips = {
        # menus
        "ui_click": tone([(1200, 1)], 0.06, release=0.04, volume=0.4),
        "ui_confirm": tone([(660, 0.5), (990, 0.5)], 0.16, release=0.05, volume=0.4),
        "ui_pause": tone([(520, 0.5), (390, 0.5)], 0.18, "triangle", release=0.06),
        "ui_equip": mix(noise(0.12, 4000, 0.3, release=0.08, seed=2),
                        tone([(880, 1)], 0.2, "triangle", release=0.15, volume=0.3)),
        # the hero
        "sword_swing": mix(noise(0.22, 2500, 0.4, attack=0.05, release=0.15, seed=3),
                           chirp(300, 120, 0.22, 0.15)),
        "sword_slash": mix(noise(0.2, 5000, 0.4, attack=0.01, release=0.12, seed=4),
                           chirp(900, 400, 0.2, 0.2)),
        "hero_hurt": mix(chirp(420, 180, 0.25, 0.45), noise(0.1, 1500, 0.2, seed=5)),
        "hero_death": tone([(392, 0.25), (330, 0.25), (262, 0.5)], 0.9, "triangle",
                           release=0.4),
        "footstep": noise(0.08, 600, 0.5, release=0.06, seed=6),
        "dodge": chirp(700, 1400, 0.15, 0.35),
        "skill_cast": mix(chirp(200, 1600, 0.35, 0.3), noise(0.35, 3000, 0.15, seed=7)),
        "resurrect": tone([(523, 0.25), (659, 0.25), (784, 0.5)], 0.6, release=0.3),
        # enemies and the dungeon
        "enemy_hit": mix(noise(0.12, 1800, 0.5, release=0.08, seed=8), chirp(200, 90, 0.12, 0.3)),
        "magic_hit": mix(chirp(1200, 300, 0.3, 0.35), noise(0.3, 6000, 0.2, seed=9)),
        "enemy_shot": chirp(1500, 500, 0.18, 0.35),
        "door_open": mix(noise(0.6, 300, 0.5, attack=0.05, release=0.2, seed=10),
                         chirp(90, 60, 0.6, 0.2)),
        "door_close": mix(noise(0.35, 250, 0.6, release=0.1, seed=11), chirp(80, 50, 0.35, 0.35)),
        "chest_open": mix(noise(0.3, 900, 0.4, release=0.15, seed=12),
                          tone([(440, 1)], 0.3, "triangle", release=0.2, volume=0.2)),
        "coins": mix(*[
            [0.0] * int(k * 0.045 * RATE) + tone([(1800 + 150 * (k % 3), 1)], 0.07, release=0.05,
                                                 volume=0.25)
            for k in range(6)]),
        "crystal": tone([(1568, 0.3), (2093, 0.7)], 0.3, release=0.2, volume=0.35),
        "bat": noise(0.4, 3500, 0.3, attack=0.05, release=0.2, seed=13),
        "teleport": mix(chirp(150, 900, 0.8, 0.35), noise(0.8, 2000, 0.1, seed=14)),
        # tunes
        "level_up": tone([(523, 0.2), (659, 0.2), (784, 0.2), (1047, 0.4)], 0.7, release=0.25),
        "victory": tone([(392, 0.15), (523, 0.15), (659, 0.15), (784, 0.55)], 1.0, "square",
                        release=0.4, volume=0.3),
        "teleport_hum": tone([(110, 1)], 2.0, "triangle", attack=0.0, release=0.0, volume=0.25),
        # second takes of the sounds a bank picks at random, so repeats do not drone
        "enemy_hit_2": mix(noise(0.14, 1400, 0.5, release=0.09, seed=15),
                           chirp(170, 80, 0.14, 0.3)),
        "hero_hurt_2": mix(chirp(360, 150, 0.28, 0.45), noise(0.12, 1200, 0.2, seed=16)),
        "footstep_2": noise(0.09, 450, 0.5, release=0.07, seed=17),
        # enemies and the hero
        "enemy_growl": mix(tone([(85, 1)], 0.45, "square", attack=0.05, release=0.2, volume=0.2),
                           noise(0.45, 400, 0.25, attack=0.05, release=0.2, seed=18)),
        "hero_grunt": mix(chirp(240, 200, 0.15, 0.3), noise(0.15, 800, 0.15, seed=19)),
        # elemental blows landing on an enemy, and the fire on the floor
        "fire_burn": noise(0.4, 1200, 0.4, attack=0.03, release=0.2, seed=20),
        "fire_hit": mix(noise(0.3, 2200, 0.4, release=0.15, seed=21), chirp(500, 200, 0.3, 0.2)),
        "ice_hit": mix(tone([(2637, 0.5), (3136, 0.5)], 0.25, release=0.15, volume=0.25),
                       noise(0.1, 7000, 0.2, seed=22)),
        "shock_hit": mix(tone([(60, 1)], 0.3, "square", release=0.1, volume=0.25),
                         noise(0.3, 8000, 0.25, release=0.1, seed=23)),
        "death_hit": mix(chirp(300, 70, 0.4, 0.35), noise(0.4, 500, 0.2, seed=24)),
        # the sword's elemental slashes
        "slash_fire": mix(noise(0.22, 3000, 0.4, attack=0.01, release=0.12, seed=25),
                          chirp(700, 250, 0.22, 0.2)),
        "slash_ice": mix(noise(0.2, 6000, 0.35, attack=0.01, release=0.12, seed=26),
                         chirp(1800, 1200, 0.2, 0.15)),
        "slash_electricity": mix(noise(0.2, 8000, 0.35, attack=0.01, release=0.1, seed=27),
                                 tone([(120, 1)], 0.2, "square", release=0.1, volume=0.15)),
        "slash_death": mix(noise(0.25, 1500, 0.4, attack=0.01, release=0.15, seed=28),
                           chirp(400, 90, 0.25, 0.25)),
        # the five skills
        "skill_burst": mix(chirp(300, 1200, 0.3, 0.3), noise(0.3, 4000, 0.2, seed=29)),
        "skill_ground": mix(noise(0.7, 250, 0.6, attack=0.02, release=0.4, seed=30),
                            chirp(70, 40, 0.7, 0.35)),
        "skill_bird": mix(chirp(900, 2400, 0.25, 0.25), chirp(2400, 1800, 0.35, 0.2)),
        "skill_shield": tone([(330, 0.3), (440, 0.7)], 0.6, "triangle", attack=0.05,
                             release=0.3, volume=0.35),
        "skill_heal": tone([(659, 0.33), (784, 0.33), (988, 0.34)], 0.6, release=0.3,
                           volume=0.35),
        # tunes
        "demon_victory": tone([(262, 0.15), (392, 0.15), (523, 0.15), (784, 0.15), (1047, 0.4)],
                              1.3, "square", release=0.5, volume=0.3),
        "defeat": tone([(330, 0.3), (311, 0.3), (262, 0.4)], 1.2, "triangle", release=0.5,
                       volume=0.4),
        # music of the game scene, looped by its source
        "music_dungeon": music_loop(),
    }
    for name, samples in clips.items():
        write(name, samples)
    print("make_sounds: wrote %d clips to %s" % (len(clips), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
