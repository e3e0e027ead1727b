#!/usr/bin/env python3
"""Writes the pictures of the sketch material: content/art/sketch_noise.png (smooth noise that
tiles, red and green for the wobble, blue for grain), content/art/sketch_hatch.png (diagonal
pencil strokes that tile, 1 where there is no stroke) and content/art/sketch_ramp.png (the shade
picked by brightness times hatching: dark pencil at 0, clean paper from 0.62 on).

Run from the repository root: tools/make-sketch-textures.py"""

import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")


def write_png(path, width, height, rows):
    """rows: lists of (r, g, b, a) bytes, top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def wave_field(rng, size, waves, max_freq):
    """A smooth field in 0..1 that tiles: a sum of waves with whole frequencies."""
    terms = []
    for _ in range(waves):
        fx = rng.randint(-max_freq, max_freq)
        fy = rng.randint(-max_freq, max_freq)
        if fx == 0 and fy == 0:
            fx = 1
        terms.append((fx, fy, rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0) / math.hypot(fx, fy)))
    total = sum(t[3] for t in terms)

    def at(x, y):
        v = sum(a * math.sin(2 * math.pi * (fx * x + fy * y) / size + p) for fx, fy, p, a in terms)
        return 0.5 + 0.5 * v / total

    return at


def byte(v):
    return max(0, min(255, int(round(v * 255))))


def noise(size=64):
    rng = random.Random(7)
    red, green = wave_field(rng, size, 9, 3), wave_field(rng, size, 9, 3)
    grain = wave_field(rng, size, 24, 12)
    return [[(byte(red(x, y)), byte(green(x, y)), byte(grain(x, y)), 255) for x in range(size)] for y in range(size)]


def hatch(size=64, period=8):
    rng = random.Random(11)
    strength = wave_field(rng, size, 6, 2)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # Distance across the stroke, 0 on its middle line, in pixels.
            d = abs(((x + y) % period) - period / 2) / math.sqrt(2) * 2
            stroke = max(0.0, 1.0 - d / 1.6)
            v = 1.0 - stroke * (0.18 + 0.22 * strength(x, y))
            row.append((byte(v), byte(v), byte(v), 255))
        rows.append(row)
    return rows


def ramp(width=32):
    keys = [(0.0, (0.30, 0.26, 0.24)), (0.3, (0.62, 0.57, 0.52)), (0.5, (0.86, 0.83, 0.78)), (0.62, (1, 1, 1)), (1.0, (1, 1, 1))]
    row = []
    for i in range(width):
        t = i / width
        for (t0, c0), (t1, c1) in zip(keys, keys[1:]):
            if t0 <= t <= t1:
                k = (t - t0) / (t1 - t0)
                row.append(tuple(byte(a + (b - a) * k) for a, b in zip(c0, c1)) + (255,))
                break
    return [row]


if __name__ == "__main__":
    write_png(os.path.join(ROOT, "sketch_noise.png"), 64, 64, noise())
    write_png(os.path.join(ROOT, "sketch_hatch.png"), 64, 64, hatch())
    write_png(os.path.join(ROOT, "sketch_ramp.png"), 32, 1, ramp())
