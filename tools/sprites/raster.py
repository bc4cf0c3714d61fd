"""A tiny anti-aliased rasteriser for our UI sprites: shapes are signed distance functions in pixels,
filled with a flat colour or a gradient and composited over a premultiplied RGBA canvas. Standard
library only, so anyone can regenerate the atlas."""

import math
import struct
import zlib


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    r, g, b = (int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(text[6:8], 16) / 255.0 if len(text) == 8 else alpha
    return (r, g, b, a)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(color, k):
    """k < 0 darkens toward black, k > 0 lightens toward white."""
    target = (0.0, 0.0, 0.0) if k < 0 else (1.0, 1.0, 1.0)
    k = abs(k)
    return tuple(c + (t - c) * k for c, t in zip(color[:3], target)) + (color[3],)


class Shape:
    """A signed distance (negative inside) with a conservative bounding box."""

    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box  # x0, y0, x1, y1

    def grow(self, amount):
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.sdf(x, y) - amount, (x0 - amount, y0 - amount, x1 + amount, y1 + amount))

    def offset(self, dx, dy):
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.sdf(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def minus(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), -other.sdf(x, y)), self.box)

    def intersect(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), other.sdf(x, y)), self.box)


def union(*shapes):
    boxes = [s.box for s in shapes]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return Shape(lambda x, y: min(s.sdf(x, y) for s in shapes), box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # Scaled circle distance: exact enough for the small ellipses we draw.
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r, width):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def sdf(x, y):
        qx = abs(x - cx) - hx + radius
        qy = abs(y - cy) - hy + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius

    return Shape(sdf, (x0, y0, x1, y1))


def segment(ax, ay, bx, by, ra, rb=None):
    """A capsule from a to b, its radius tapering from ra to rb."""
    rb = ra if rb is None else rb
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        h = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - dx * h, y - ay - dy * h) - (ra + (rb - ra) * h)

    r = max(ra, rb)
    return Shape(sdf, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(points, width):
    return union(*(segment(*points[i], *points[i + 1], width / 2) for i in range(len(points) - 1)))


def polygon(points):
    n = len(points)

    def sdf(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9)))
            best = min(best, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ((ey) or 1e-9):
                inside = not inside
        return -best if inside else best

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))


def star(cx, cy, r_out, r_in, points=5, rotation=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]  # premultiplied

    def fill(self, shape, paint):
        """paint: an RGBA tuple or a function (x, y) -> RGBA."""
        x0, y0, x1, y1 = shape.box
        x0 = max(0, int(math.floor(x0 - 1)))
        y0 = max(0, int(math.floor(y0 - 1)))
        x1 = min(self.width, int(math.ceil(x1 + 1)))
        y1 = min(self.height, int(math.ceil(y1 + 1)))
        flat = paint if isinstance(paint, tuple) else None
        for py in range(y0, y1):
            row = py * self.width
            cy = py + 0.5
            for px in range(x0, x1):
                cx = px + 0.5
                coverage = 0.5 - shape.sdf(cx, cy)
                if coverage <= 0:
                    continue
                if coverage > 1:
                    coverage = 1.0
                r, g, b, a = flat or paint(cx, cy)
                a *= coverage
                if a <= 0:
                    continue
                dst = self.pixels[row + px]
                keep = 1.0 - a
                dst[0] = r * a + dst[0] * keep
                dst[1] = g * a + dst[1] * keep
                dst[2] = b * a + dst[2] * keep
                dst[3] = a + dst[3] * keep

    def blit(self, other, ox, oy):
        for y in range(other.height):
            src_row = y * other.width
            dst_row = (y + oy) * self.width + ox
            for x in range(other.width):
                self.pixels[dst_row + x] = list(other.pixels[src_row + x])

    def straight_rgba8(self):
        """Every pixel as straight (not premultiplied) 8-bit RGBA."""
        out = []
        for r, g, b, a in self.pixels:
            if a > 0:
                r, g, b = r / a, g / a, b / a
            out.append(tuple(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in (r, g, b, a)))
        return out

    def png_bytes(self):
        raw = bytearray()
        pixels = self.straight_rgba8()
        for y in range(self.height):
            raw.append(0)
            for p in pixels[y * self.width:(y + 1) * self.width]:
                raw.extend(p)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return _png(header, bytes(raw))

    def indexed_png_bytes(self, colors=256):
        """An 8-bit palette PNG (with transparency), a third the size of the RGBA one: the palette is cut
        from the picture's own colours by median cut in premultiplied space, so that faint edges and
        shadows spend few entries, and index 0 is fully transparent."""
        pixels = self.straight_rgba8()
        palette, index_of = _median_cut(pixels, colors - 1)
        plte = bytearray()
        trns = bytearray()
        for r, g, b, a in palette:
            plte.extend((r, g, b))
            trns.append(a)
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            raw.extend(index_of[p] for p in pixels[y * self.width:(y + 1) * self.width])
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 3, 0, 0, 0)
        return _png(header, bytes(raw), [(b"PLTE", bytes(plte)), (b"tRNS", bytes(trns))])


def _png(header, raw, extra=()):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunk(t, d) for t, d in extra)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _premultiplied(color):
    r, g, b, a = color
    return (r * a / 255.0, g * a / 255.0, b * a / 255.0, float(a))


class _Box:
    """Colours of one palette entry to be: (premultiplied colour, pixel count), and where to cut them."""

    def __init__(self, entries):
        self.entries = entries
        total = sum(n for _, n in entries)
        self.mean = [sum(c[axis] * n for c, n in entries) / total for axis in range(4)]
        spread = [sum((c[axis] - self.mean[axis]) ** 2 * n for c, n in entries) for axis in range(4)]
        self.axis = max(range(4), key=lambda axis: spread[axis])
        self.score = spread[self.axis] if len(entries) > 1 else -1.0

    def split(self):
        entries = sorted(self.entries, key=lambda e: e[0][self.axis])
        half = sum(n for _, n in entries) / 2
        seen = 0
        for cut, (_, n) in enumerate(entries, 1):
            seen += n
            if seen >= half:
                break
        cut = max(1, min(len(entries) - 1, cut))
        return _Box(entries[:cut]), _Box(entries[cut:])


def _median_cut(pixels, count):
    """Up to `count` palette colours for the visible pixels; returns the palette (straight RGBA, 8 bit;
    entry 0 transparent) and the index of every distinct pixel colour."""
    histogram = {}
    for p in pixels:
        histogram[p] = histogram.get(p, 0) + 1
    visible = [c for c in histogram if c[3] > 0]
    boxes = [_Box([(_premultiplied(c), histogram[c]) for c in visible])] if visible else []
    while len(boxes) < count:
        widest = max(range(len(boxes)), key=lambda i: boxes[i].score, default=None)
        if widest is None or boxes[widest].score <= 0:
            break
        boxes[widest:widest + 1] = boxes[widest].split()
    means = [box.mean for box in boxes]
    palette = [(0, 0, 0, 0)]
    for r, g, b, a in means:
        palette.append(tuple(min(255, int(c * 255 / a + 0.5)) for c in (r, g, b)) + (min(255, int(a + 0.5)),))
    index_of = {c: 0 for c in histogram if c[3] == 0}
    for c in visible:
        p = _premultiplied(c)
        index_of[c] = 1 + min(range(len(means)), key=lambda i: sum((p[k] - means[i][k]) ** 2 for k in range(4)))
    return palette, index_of


def vertical(top, bottom, y0, y1):
    span = (y1 - y0) or 1.0
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / span)))


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, max(0.0, min(1.0, math.hypot(x - cx, y - cy) / r)))


# Stroke glyphs on a unit cell (x right, y down): polylines drawn with round caps.
GLYPHS = {
    "0": [[(0.5, 0.0), (0.9, 0.2), (0.9, 0.8), (0.5, 1.0), (0.1, 0.8), (0.1, 0.2), (0.5, 0.0)]],
    "1": [[(0.25, 0.2), (0.55, 0.0), (0.55, 1.0)], [(0.25, 1.0), (0.85, 1.0)]],
    "2": [[(0.12, 0.22), (0.5, 0.0), (0.88, 0.22), (0.88, 0.42), (0.12, 1.0), (0.9, 1.0)]],
    "3": [[(0.12, 0.1), (0.5, 0.0), (0.88, 0.2), (0.88, 0.38), (0.5, 0.5), (0.88, 0.62), (0.88, 0.82),
           (0.5, 1.0), (0.12, 0.9)], [(0.4, 0.5), (0.5, 0.5)]],
    "4": [[(0.7, 1.0), (0.7, 0.0), (0.1, 0.7), (0.92, 0.7)]],
    "5": [[(0.88, 0.0), (0.18, 0.0), (0.13, 0.45), (0.55, 0.38), (0.88, 0.58), (0.86, 0.85), (0.5, 1.0),
           (0.12, 0.9)]],
    "6": [[(0.8, 0.05), (0.4, 0.15), (0.12, 0.55), (0.15, 0.85), (0.5, 1.0), (0.85, 0.85), (0.87, 0.6),
           (0.5, 0.45), (0.14, 0.6)]],
    "7": [[(0.1, 0.0), (0.9, 0.0), (0.4, 1.0)]],
    "8": [[(0.5, 0.48), (0.16, 0.32), (0.2, 0.08), (0.5, 0.0), (0.8, 0.08), (0.84, 0.32), (0.5, 0.48),
           (0.12, 0.66), (0.16, 0.9), (0.5, 1.0), (0.84, 0.9), (0.88, 0.66), (0.5, 0.48)]],
    "9": [[(0.86, 0.4), (0.5, 0.55), (0.15, 0.4), (0.15, 0.15), (0.5, 0.0), (0.85, 0.15), (0.86, 0.45),
           (0.6, 0.85), (0.2, 0.95)]],
    "A": [[(0.05, 1.0), (0.5, 0.0), (0.95, 1.0)], [(0.25, 0.62), (0.75, 0.62)]],
    "D": [[(0.12, 0.0), (0.12, 1.0), (0.5, 1.0), (0.85, 0.8), (0.9, 0.5), (0.85, 0.2), (0.5, 0.0),
           (0.12, 0.0)]],
    "X": [[(0.1, 0.0), (0.9, 1.0)], [(0.9, 0.0), (0.1, 1.0)]],
    "x": [[(0.15, 0.35), (0.85, 1.0)], [(0.85, 0.35), (0.15, 1.0)]],
    "+": [[(0.5, 0.15), (0.5, 0.85)], [(0.15, 0.5), (0.85, 0.5)]],
    "L": [[(0.15, 0.0), (0.15, 1.0), (0.85, 1.0)]],
    "v": [[(0.12, 0.35), (0.5, 1.0), (0.88, 0.35)]],
}


def text_shape(text, x, y, height, stroke, advance=0.78):
    """Stroke text with its top-left at (x, y); returns the shape and its width."""
    parts = []
    width = height * 0.62
    cursor = x
    for ch in text:
        for line in GLYPHS[ch]:
            pts = [(cursor + px * width, y + py * height) for px, py in line]
            parts.append(polyline(pts, stroke))
        cursor += width + height * (1 - advance) * 0.6 + stroke * 0.6
    total = cursor - x - height * (1 - advance) * 0.6 - stroke * 0.6
    return union(*parts), total


def centred_text(text, cx, cy, height, stroke):
    _, width = text_shape(text, 0, 0, height, stroke)
    shape, _ = text_shape(text, cx - width / 2, cy - height / 2, height, stroke)
    return shape
