#!/usr/bin/env python3
"""Draws the built-in brush patterns, blurring textures and paper textures into data/ and
lists them in tools/brushtextures/manifest.tsv (kind, index, file name, MD5 of the file, mean
alpha to three decimals, side, colour) for the brush table generator.

Every picture comes from fixed rules and a seed taken from its file name, so two runs give
the same bytes. Grey patterns are grey+alpha PNGs whose grey is the inverse of their alpha
(the interface registry reads some tips from their alpha and some from their inverted red);
colour patterns (".dat") are RGBA PNGs; papers are opaque grey PNGs whose darkness is the
grain.

    python3 tools/brushtextures/generate_brush_textures.py <source folder>
"""
import hashlib
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pattern_names import BRUSH_PATTERNS, BLURRING_TEXTURES, PAPER_TEXTURES  # noqa: E402

# Mean alphas the tables quote for a few pictures; the picture is scaled to meet them.
TARGET_ALPHA = {
    "brush_pen01.png": 0.689,
    "brush_pen02.png": 0.695,
    "brush_circle02.png": 0.005,
    "brush_flat_five_lines.png": 0.004,
    "brush_net_speed.png": 0.004,
    "brush_color_beads.dat": 0.692,
}
LOWEST_ALPHA = 0.0045
HIGHEST_ALPHA = 0.99


def png_bytes(width, height, rows, color_type, title):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    channels = {0: 1, 4: 2, 6: 4}[color_type]
    raw = bytearray()
    for row in rows:
        raw.append(1)  # sub filter: the pictures are smooth, so differences compress well
        prev = [0] * channels
        for i, value in enumerate(row):
            c = i % channels
            raw.append((value - prev[c]) & 0xFF)
            prev[c] = value
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    # The title keeps every picture's bytes, and so its key, its own even where two patterns
    # look alike.
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"tEXt", b"Title\x00" + title.encode()) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def clamp01(x):
    return 0.0 if x < 0.0 else (1.0 if x > 1.0 else x)


def smooth(edge, d):
    """Coverage of a soft edge: 1 inside by more than edge, 0 outside."""
    return clamp01(0.5 - d / edge) if edge > 0 else (1.0 if d <= 0 else 0.0)


class Noise:
    def __init__(self, rng, cells):
        self.cells = cells
        self.grid = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]
        for row in self.grid:
            row[cells] = row[0]
        self.grid[cells] = list(self.grid[0])

    def at(self, u, v):
        """Tileable value noise, u and v in [0, 1)."""
        x = (u % 1.0) * self.cells
        y = (v % 1.0) * self.cells
        i, j = int(x), int(y)
        fx, fy = x - i, y - j
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[j][i] + (g[j][i + 1] - g[j][i]) * fx
        b = g[j + 1][i] + (g[j + 1][i + 1] - g[j + 1][i]) * fx
        return a + (b - a) * fy


def polar_shape(radius_of_angle, edge):
    def cov(x, y):
        d = math.hypot(x, y)
        return smooth(edge, d - radius_of_angle(math.atan2(y, x)))
    return cov


def star(points, outer, inner, edge, turn=0.0):
    step = math.pi / points

    def radius(t):
        t = (t - turn + math.pi / 2) % (2 * step)
        f = abs(t - step) / step
        return inner + (outer - inner) * f
    return polar_shape(radius, edge)


def polygon(sides, r, edge, turn=0.0):
    def radius(t):
        seg = 2 * math.pi / sides
        a = (t - turn + math.pi / 2) % seg - seg / 2
        return r * math.cos(math.pi / sides) / math.cos(a)
    return polar_shape(radius, edge)


def heart(scale, edge):
    def cov(x, y):
        x, y = x / scale, -y / scale + 0.15
        v = (x * x + y * y - 0.55) ** 3 - x * x * y ** 3
        return smooth(edge * 4, v * 6)
    return cov


def flower(petals, r, depth, edge):
    return polar_shape(lambda t: r * (1 - depth + depth * abs(math.cos(petals * t / 2))), edge)


def leaf(length, width, edge, turn):
    c, s = math.cos(turn), math.sin(turn)

    def cov(x, y):
        u = (x * c + y * s) / length
        v = (-x * s + y * c) / width
        d = abs(v) - (1 - u * u) if abs(u) < 1 else 1
        vein = 0.25 if abs(v) < 0.05 and abs(u) < 0.9 else 0.0
        return clamp01(smooth(edge * 3, d) - vein)
    return cov


def drop(r, edge):
    return polar_shape(lambda t: r * (0.55 + 0.45 * ((1 - math.sin(t)) / 2) ** 0.7), edge)


def ring(shape, width):
    """Outline of a shape: its coverage minus a copy shrunk by width."""
    def cov(x, y):
        inner = shape(x * (1 + width), y * (1 + width))
        return clamp01(shape(x, y) - inner)
    return cov


def disc(r, edge):
    return lambda x, y: smooth(edge, math.hypot(x, y) - r)


def gaussian(sigma):
    return lambda x, y: math.exp(-(x * x + y * y) / (2 * sigma * sigma))


def particles(rng, count, size, spread):
    dots = []
    for _ in range(count):
        a = rng.random() * 2 * math.pi
        d = spread * math.sqrt(rng.random())
        dots.append((d * math.cos(a), d * math.sin(a), size * (0.4 + rng.random())))

    def cov(x, y):
        best = 0.0
        for px, py, pr in dots:
            dx, dy = x - px, y - py
            if abs(dx) < pr * 1.5 and abs(dy) < pr * 1.5:
                best = max(best, smooth(pr * 0.5, math.hypot(dx, dy) - pr))
        return best
    return cov


def noisy(shape, noise, amount, scale=1.0):
    return lambda x, y: clamp01(shape(x, y) * (1 - amount + amount * noise.at(x * 0.5 * scale + 0.5, y * 0.5 * scale + 0.5)))


def stripes(count, width, vertical=False):
    def cov(x, y):
        t = (x if vertical else y) * count / 2
        return smooth(0.08, abs(t - round(t)) - width / 2)
    return cov


def grass(rng, blades):
    lines = [(rng.uniform(-0.6, 0.6), rng.uniform(-0.4, 0.4), rng.uniform(0.5, 0.95)) for _ in range(blades)]

    def cov(x, y):
        best = 0.0
        for base, bend, height in lines:
            t = (0.9 - y) / (2 * height)
            if 0 <= t <= 1:
                cx = base + bend * t * t
                w = 0.06 * (1 - t)
                best = max(best, smooth(0.03, abs(x - cx) - w))
        return best
    return cov


def chain_link(outline):
    link = lambda x, y: smooth(0.04, abs(math.hypot(x / 0.9, y / 0.55) - 0.75) - 0.16)
    return ring(link, 0.15) if outline else link


def braid(strands):
    def cov(x, y):
        best = 0.0
        for k in range(strands):
            phase = 2 * math.pi * k / strands
            cx = 0.55 * math.sin(y * math.pi * 1.5 + phase)
            best = max(best, smooth(0.05, abs(x - cx) - 0.17))
        return best
    return cov


def grey_shape(name, rng):
    n = name.rsplit(".", 1)[0]
    outline = n.endswith("o") and n[-2:-1].isdigit() or n.endswith("_o")
    noise = Noise(rng, 8)
    fine = Noise(rng, 32)
    if n == "brush_pen01":
        return disc(0.92, 0.12)
    if n == "brush_pen02":
        return disc(0.94, 0.02)
    if n.startswith("brush_air"):
        if "particle" in n:
            return particles(rng, 90 if n.endswith("2") else 60, 0.03, 0.9)
        k = int(n[-1]) if n[-1].isdigit() else 1
        return gaussian(0.18 + 0.07 * k)
    if n.startswith("brush_circle"):
        if "particle" in n:
            return particles(rng, 40, 0.06, 0.85)
        if "real" in n or "rough" in n:
            return noisy(disc(0.85, 0.1), fine, 0.7 if "rough" in n else 0.4, 6)
        k = int(n[-1])
        return ring(disc(0.9, 0.05), 0.06 * k)
    if n.startswith("brush_flat"):
        if "five_lines" in n:
            return lambda x, y: stripes(5, 0.25, True)(x, y) * smooth(0.05, abs(y) - 0.9) * smooth(0.05, abs(x) - 0.9)
        if "line" in n:
            return lambda x, y: smooth(0.03, abs(y) - 0.08) * smooth(0.05, abs(x) - 0.9)
        if "rect" in n:
            return lambda x, y: smooth(0.03, max(abs(x) - 0.9, abs(y) - 0.3))
        if "calligraphy" in n:
            return lambda x, y: smooth(0.04, math.hypot(x / 0.95, (y - 0.3 * x) / 0.2) - 1)
        if "real" in n:
            return noisy(lambda x, y: smooth(0.05, math.hypot(x / 0.95, y / 0.35) - 1), fine, 0.6, 8)
        k = int(n[-1])
        return lambda x, y: smooth(0.06, math.hypot(x / 0.95, y / (0.12 + 0.08 * k)) - 1)
    if n.startswith("brush_pen"):
        if "fade" in n:
            return lambda x, y: disc(0.9, 0.05)(x, y) * clamp01(0.5 + x * 0.6)
        return noisy(disc(0.85, 0.25), noise, 0.5)
    if n.startswith("brush_water"):
        edge = lambda x, y: disc(0.85, 0.06)(x, y) * (0.35 + 0.65 * clamp01((math.hypot(x, y) - 0.45) / 0.4))
        if "point" in n:
            return noisy(gaussian(0.35), noise, 0.5)
        if "bleed" in n:
            return noisy(disc(0.8, 0.3), noise, 0.8, 2)
        return noisy(edge, noise, 0.5, 2)
    if n.startswith("brush_net") or "rope" in n or "gauze" in n or "sputtering" in n:
        if "speed" in n:
            return lambda x, y: smooth(0.02, abs(y - 0.02 * round(x * 10)) - 0.004) * clamp01(1 - abs(x))
        if "chain" in n:
            return chain_link(False)
        if "lace" in n:
            return ring(flower(8, 0.9, 0.3, 0.04), 0.2)
        if "rope" in n:
            return braid(2)
        if "flash" in n:
            return star(16, 0.95, 0.1, 0.03)
        if "wedge" in n:
            return lambda x, y: smooth(0.03, abs(y) - 0.25 * clamp01((x + 1) / 2))
        if "sputtering" in n:
            return particles(rng, 140, 0.02, 0.95)
        return noisy(particles(rng, 70, 0.05, 0.9), noise, 0.3)
    if "pencil" in n or "chalk" in n or "crayon" in n or "charcoal" in n:
        grain = 0.8 if "charcoal" in n or "crayon" in n else 0.6
        return noisy(disc(0.85, 0.2), fine, grain, 10)
    if n.startswith("brush_oil") or "hair" in n or "fur" in n:
        return lambda x, y: disc(0.9, 0.1)(x, y) * (0.4 + 0.6 * fine.at(0.5, y * 2 + 0.5 + 0.1 * x))
    if "oriental" in n:
        return noisy(lambda x, y: smooth(0.1, math.hypot(x / 0.9, y / 0.6) - 1), fine, 0.7, 6)
    if "points" in n:
        return particles(rng, 25 + 10 * int(n[-1]), 0.05, 0.9)
    if "clouds" in n:
        return noisy(gaussian(0.45), noise, 0.8, 2)
    if "light" in n:
        return lambda x, y: gaussian(0.25)(x, y) + 0.4 * star(4, 0.9, 0.05, 0.02)(x, y)
    if "pierced" in n:
        return lambda x, y: clamp01(disc(0.9, 0.04)(x, y) - particles(random.Random(7), 6, 0.15, 0.5)(x, y))
    if "stamp" in n or n.startswith("brush_"):
        return stamp_shape(n, rng, outline)
    return disc(0.8, 0.1)


def stamp_shape(n, rng, outline):
    base = n.replace("brush_stamp_", "")
    for suffix in ("_o", "o"):
        if outline and base.endswith(suffix):
            base = base[: -len(suffix)]
            break
    width = 0.18
    digits = "".join(ch for ch in base if ch.isdigit())
    k = int(digits) if digits else 1
    if base.startswith("splash"):
        shape = noisy(star(11, 0.95, 0.45, 0.04), Noise(rng, 6), 0.4)
    elif base.startswith("circle"):
        shape = disc(0.9, 0.03)
    elif base.startswith("flare"):
        shape = lambda x, y: clamp01(gaussian(0.2)(x, y) + star(8, 0.95, 0.03, 0.02)(x, y))
    elif base.startswith("kira_diamond"):
        shape = star(4, 0.95, 0.25, 0.03)
    elif base.startswith("kira"):
        shape = star(k, 0.95, 0.18, 0.03)
    elif base.startswith("heart") or base.startswith("glitter_heart"):
        shape = heart(0.95, 0.03)
    elif base.startswith("star_r"):
        shape = star(5, 0.95, 0.5, 0.08)
    elif base.startswith("star"):
        shape = star(5, 0.95, 0.4, 0.03)
    elif base.startswith("poly3b"):
        shape = polygon(3, 0.9, 0.03, math.pi)
    elif base.startswith("poly"):
        shape = polygon(k, 0.9, 0.03)
    elif base.startswith("pcir"):
        shape = ring(disc(0.9, 0.03), 0.15) if base.endswith("_i") else ring(disc(0.9, 0.03), 0.05)
    elif base.startswith("ppoly5"):
        shape = ring(polygon(5, 0.9, 0.03), 0.15 if base.endswith("_i") else 0.05)
    elif "note" in base:
        head = lambda x, y: smooth(0.03, math.hypot((x + 0.3) / 0.3, (y - 0.55) / 0.22) - 1)
        stem = lambda x, y: smooth(0.02, max(abs(x + 0.02) - 0.04, abs(y + 0.05) - 0.6))
        shape = lambda x, y: max(head(x, y), stem(x, y), head(x - 0.6, y) if "doublet" in base else 0.0)
    elif base.startswith("snow"):
        shape = lambda x, y: max(star(6, 0.95, 0.08, 0.02)(x, y), ring(disc(0.35, 0.02), 0.3)(x, y))
    elif base.startswith("flower") or "lace" in base:
        shape = flower(4 + k, 0.92, 0.45, 0.03)
    elif base.startswith("leaf") or base.startswith("leaves") or base.startswith("feather"):
        shape = leaf(0.95, 0.45 if "feather" not in base else 0.25, 0.03, 0.6 * k)
    elif base.startswith("swallowtail"):
        shape = lambda x, y: max(leaf(0.8, 0.5, 0.03, 0.9)(x, y), leaf(0.8, 0.5, 0.03, -0.9)(x, y))
    elif base.startswith("dragonfly"):
        shape = lambda x, y: max(leaf(0.9, 0.2, 0.03, 0.3)(x, y), leaf(0.9, 0.2, 0.03, -0.3)(x, y),
                                 smooth(0.02, max(abs(x) - 0.05, abs(y) - 0.9)))
    elif base.startswith("spider_net"):
        shape = lambda x, y: max(ring(polygon(8, 0.9, 0.02), 0.03)(x, y), ring(polygon(8, 0.55, 0.02), 0.05)(x, y),
                                 star(8, 0.9, 0.01, 0.01)(x, y))
    elif base.startswith("waterwheel") or base.startswith("gear_wheel") or base.startswith("pinwheel"):
        teeth = 8 + 4 * (k % 3)
        shape = lambda x, y: clamp01(star(teeth, 0.95, 0.75, 0.04)(x, y) - disc(0.25, 0.02)(x, y))
    elif base.startswith("square"):
        shape = polygon(4, 0.9, 0.02, math.pi / 4)
    elif base.startswith("pentagram"):
        shape = ring(star(5, 0.95, 0.38, 0.02), 0.05 * k)
    elif base.startswith("hexagram"):
        shape = ring(star(6, 0.95, 0.55, 0.02), 0.05 * k)
    elif base.startswith("diamond"):
        shape = polygon(6 if "top" in base else 4, 0.9, 0.02)
    elif "crown" in base:
        shape = lambda x, y: smooth(0.03, max(abs(x) - 0.8, -y - 0.6, y - 0.2 - 0.5 * abs(math.cos(x * 3.9))))
    elif base.startswith("drop"):
        shape = drop(0.95, 0.03)
    elif base.startswith("grass"):
        shape = grass(rng, 5 + k)
    elif "footprint" in base:
        pad = lambda ox, oy: (lambda x, y: max(disc(0.35, 0.03)(x - ox, y - oy - 0.2),
                                                max(disc(0.12, 0.02)(x - ox + dx, y - oy + 0.25) for dx in (-0.3, -0.1, 0.1, 0.3))))
        shape = pad(0, 0) if "one" in base else (lambda x, y: max(pad(-0.45, 0.2)(x, y), pad(0.45, -0.2)(x, y)))
    else:
        shape = disc(0.85, 0.08)
    return ring(shape, width) if outline else shape


def colour_shape(name, rng):
    n = name.rsplit(".", 1)[0].replace("brush_color_", "")
    outline = n.endswith("o") and n[-2:-1].isdigit() or n.endswith("_o")
    hue = rng.random()
    digits = "".join(ch for ch in n if ch.isdigit())
    shade = 0.07 * (int(digits) if digits else 0)
    if n.startswith("chain"):
        shape = chain_link(outline)
        paint = lambda x, y: hsv(0.12 + shade, 0.35, 0.5 + 0.45 * clamp01(0.5 - y))
    elif n.startswith("beads"):
        shape = disc(0.97, 0.02)
        paint = lambda x, y: hsv(0.95, 0.5, 0.45 + 0.55 * clamp01(1 - math.hypot(x + 0.3, y + 0.3)))
    elif n.startswith("rainbow") or n.startswith("prism"):
        shape = disc(0.9, 0.05) if n.startswith("prism") else (lambda x, y: smooth(0.05, abs(y) - 0.6))
        paint = lambda x, y: hsv((y + 1) / 2.2, 0.8, 1.0)
    elif n.startswith("grass") or n.startswith("leaf") or n.startswith("tree"):
        shape = grass(rng, 8) if n.startswith("grass") else flower(7, 0.92, 0.3, 0.04)
        paint = lambda x, y: hsv(0.25 + 0.1 * hue, 0.7, 0.35 + 0.4 * clamp01(0.5 - y))
    elif n.startswith("trunk") or n.startswith("bone"):
        shape = lambda x, y: smooth(0.04, abs(x) - 0.3 - 0.05 * math.sin(y * 9))
        paint = lambda x, y: hsv(0.08, 0.5 if n.startswith("trunk") else 0.05, 0.3 + 0.5 * clamp01(0.5 - x))
    elif n.startswith("glitter") or n.startswith("light"):
        shape = star(4, 0.95, 0.2, 0.03) if "heart" not in n else heart(0.95, 0.03)
        paint = lambda x, y: hsv(hue, 0.5, 1.0 - 0.3 * math.hypot(x, y))
    elif n.startswith("braid") or "strand" in n or n.startswith("knitting") or n.startswith("net_rope"):
        shape = braid(3 if "three" in n or n.startswith("braid") else 4 if "four" in n else 2)
        if outline:
            shape = ring(shape, 0.2)
        paint = lambda x, y: hsv(hue, 0.45, 0.6 + 0.35 * clamp01(0.5 - x))
    elif n.startswith("stitch") or n.startswith("outline"):
        shape = (lambda x, y: smooth(0.03, abs(y) - 0.12) * smooth(0.05, abs(x % 0.5 - 0.25) - 0.18)) \
            if n.startswith("stitch") else (lambda x, y: smooth(0.03, abs(y) - 0.4))
        paint = lambda x, y: hsv(hue, 0.6, 0.9) if abs(y) < 0.25 else hsv(hue, 0.2, 0.3)
    elif n.startswith("pasta") or n.startswith("fastener") or n.startswith("cube"):
        shape = polygon(4, 0.85, 0.03, math.pi / 4 + hue)
        paint = lambda x, y: hsv(0.1 + 0.05 * hue, 0.55, 0.6 + 0.4 * clamp01(0.5 - x - y))
    else:
        noise = Noise(rng, 6)
        shape = noisy(disc(0.88, 0.1), noise, 0.5)
        paint = lambda x, y: hsv(hue + 0.15 * x, 0.6, 0.55 + 0.4 * clamp01(0.5 - y))
    return shape, paint


def hsv(h, s, v):
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return int(round(r * 255)), int(round(g * 255)), int(round(b * 255))


def sample(shape, size):
    half = size / 2.0
    return [[shape((i + 0.5 - half) / half, (j + 0.5 - half) / half) for i in range(size)] for j in range(size)]


def alphas_for(coverage, gain):
    return [[min(255, int(round(255 * clamp01(c) * gain))) for c in row] for row in coverage]


def mean_alpha(alphas):
    total = sum(sum(row) for row in alphas)
    return total / (len(alphas) * len(alphas[0]) * 255.0)


def fit_alpha(coverage, name):
    """Alpha rows whose mean meets the quoted value, or stays within the usual bounds."""
    alphas = alphas_for(coverage, 1.0)
    mean = mean_alpha(alphas)
    target = TARGET_ALPHA.get(name)
    if target is None:
        if LOWEST_ALPHA <= mean <= HIGHEST_ALPHA:
            return alphas
        target = LOWEST_ALPHA if mean < LOWEST_ALPHA else HIGHEST_ALPHA
    low, high = 0.0, 256.0
    for _ in range(40):
        gain = (low + high) / 2
        alphas = alphas_for(coverage, gain)
        if mean_alpha(alphas) < target:
            low = gain
        else:
            high = gain
    # The gain moves the mean in steps; the rest is taken up one grey level at a time on the
    # soft edge pixels, first to last.
    missing = int(round(target * len(alphas) * len(alphas[0]) * 255)) - sum(sum(row) for row in alphas)
    step = 1 if missing > 0 else -1
    while missing != 0:
        moved = False
        for row in alphas:
            for i, a in enumerate(row):
                if missing != 0 and 0 < a < 255 and 0 < a + step < 255:
                    row[i] = a + step
                    missing -= step
                    moved = True
        if not moved:
            raise SystemExit("cannot reach mean alpha %.3f for %s" % (target, name))
    return alphas


def seed_of(name):
    return int(hashlib.md5(name.encode()).hexdigest()[:8], 16)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
    return hashlib.md5(data).hexdigest()


def brush_pattern(folder, index, name, size):
    rng = random.Random(seed_of(name))
    if name == "one_dot.png":
        data = png_bytes(1, 1, [[0, 255]], 4, name)
        return write(folder, name, data), 1.0, False
    if name.endswith(".dat"):
        shape, paint = colour_shape(name, rng)
        coverage = sample(shape, size)
        alphas = fit_alpha(coverage, name)
        half = size / 2.0
        rows = []
        for j, arow in enumerate(alphas):
            row = []
            for i, a in enumerate(arow):
                r, g, b = paint((i + 0.5 - half) / half, (j + 0.5 - half) / half) if a else (0, 0, 0)
                row += [r, g, b, a]
            rows.append(row)
        return write(folder, name, png_bytes(size, size, rows, 6, name)), mean_alpha(alphas), True
    coverage = sample(grey_shape(name, rng), size)
    alphas = fit_alpha(coverage, name)
    rows = [[v for a in arow for v in (255 - a, a)] for arow in alphas]
    return write(folder, name, png_bytes(size, size, rows, 4, name)), mean_alpha(alphas), False


def blurring_texture(folder, name, size):
    rng = random.Random(seed_of(name))
    n = name.rsplit(".", 1)[0]
    k = int(n[-2:])
    noise = Noise(rng, 4 + k % 5)
    if "circle" in n:
        shape = ring(disc(0.9, 0.2), 0.1 * k)
    elif "wave" in n:
        shape = lambda x, y: 0.5 + 0.5 * math.sin((y + 0.2 * math.sin(x * 3 * k)) * 6)
    elif "cross" in n:
        shape = lambda x, y: max(smooth(0.3, abs(x) - 0.1 * k), smooth(0.3, abs(y) - 0.1 * k))
    elif "radial" in n:
        shape = lambda x, y: 0.5 + 0.5 * math.cos(math.atan2(y, x) * (4 + 4 * k))
    else:
        shape = noisy(gaussian(0.3 + 0.02 * k), noise, 0.3 + 0.03 * k, 1 + k % 4)
    alphas = alphas_for(sample(shape, size), 1.0)
    rows = [[v for a in arow for v in (255 - a, a)] for arow in alphas]
    return write(folder, name, png_bytes(size, size, rows, 4, name))


def paper_texture(folder, index, name, size):
    rng = random.Random(seed_of(name))
    n = name.rsplit(".", 1)[0]
    k = int(n[-2:])
    if n.startswith("paper_digital_04"):
        # Dot screens of growing dots.
        cells = 8 + 4 * (k % 4)
        radius = 0.1 + 0.02 * k
        grain = lambda u, v: smooth(0.08, math.hypot((u * cells) % 1 - 0.5, (v * cells) % 1 - 0.5) - radius)
    elif n.startswith("paper_digital_05") or n.startswith("paper_digital_07"):
        cells = 16 if n.startswith("paper_digital_05") else 12
        grain = lambda u, v: smooth(0.1, abs((u * cells + v * cells) % 1 - 0.5) - 0.2)
    elif n.startswith("paper_digital_06"):
        # Line screens, horizontal, vertical and crossed.
        cells = 8 + 4 * (k % 3)
        width = 0.1 + 0.04 * (k % 5)
        kind = k % 3
        line = lambda t: smooth(0.08, abs(t % 1 - 0.5) - width)
        grain = (lambda u, v: line(v * cells)) if kind == 0 else (lambda u, v: line(u * cells)) if kind == 1 else \
            (lambda u, v: max(line(u * cells), line(v * cells)))
    elif n.startswith("paper_digital_08") or n.startswith("paper_digital_special"):
        cells = 4 + 2 * (k % 6)
        sides = 3 + k % 4
        turn = 0.13 * k
        shape = polygon(sides, 0.7, 0.08, turn) if k % 2 else star(sides + 2, 0.8, 0.35, 0.08, turn)
        grain = lambda u, v: shape(((u * cells) % 1 - 0.5) * 2, ((v * cells) % 1 - 0.5) * 2)
    else:
        # Drawing papers: grain of a few scales, coarser with the number.
        coarse = Noise(rng, 4 + k % 8)
        finer = Noise(rng, 16 + 8 * (k % 6))
        depth = 0.45 + 0.02 * (k % 10)
        grain = lambda u, v: clamp01((0.4 * coarse.at(u, v) + 0.6 * finer.at(u, v) - 0.3) * depth * 2.4)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            # Sixteen levels keep the papers small without visible banding at paper scale.
            level = int(clamp01(grain((i + 0.5) / size, (j + 0.5) / size)) * 15 + 0.5) * 17
            row.append(255 - level)
        rows.append(row)
    return write(folder, name, png_bytes(size, size, rows, 0, name))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "."
    folder = os.path.join(source, "data")
    lines = []
    for index, name in BRUSH_PATTERNS:
        size = 1 if name == "one_dot.png" else (128 if index == 0 or 2 <= index <= 17 else 256)
        md5, mean, colour = brush_pattern(folder, index, name, size)
        lines.append("brush\t%d\t%s\t%s\t%.3f\t%d\t%d" % (index, name, md5, mean, size, 1 if colour else 0))
    for index, name in BLURRING_TEXTURES:
        if index == 0:
            continue  # the one-dot picture serves every kind
        md5 = blurring_texture(folder, name, 128)
        lines.append("blurring\t%d\t%s\t%s\t1.000\t128\t0" % (index, name, md5))
    for index, name in PAPER_TEXTURES:
        if index == 0:
            continue
        md5 = paper_texture(folder, index, name, 128)
        lines.append("paper\t%d\t%s\t%s\t1.000\t128\t0" % (index, name, md5))
    with open(os.path.join(source, "tools", "brushtextures", "manifest.tsv"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
