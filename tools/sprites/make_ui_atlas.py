#!/usr/bin/env python3
"""Draws the "UI" sprite atlas: data/Atlas/UI.png and data/Atlas/UI.json.

Every sprite is drawn here from shapes (no source images). Run from the repository root:
    python3 tools/sprites/make_ui_atlas.py
"""

import json
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, centred_text, circle, ellipse, hex_color, mix, polygon, polyline, radial,  # noqa: E402
                    ring, rounded_rect, segment, shade, star, union, vertical)

WHITE = hex_color("#FFFFFF")
INK = hex_color("#3A2A4A")  # the outline colour of every icon: a soft dark plum
SHADOW = hex_color("#000000", 0.22)

# The tentacle colour ladder by level (the world's tentacle skins in tools/prefabs/make_prefabs.py match it).
LEVEL_COLORS = ["#FF6FB5", "#FF9A3C", "#FFD93C", "#5CD65C", "#2EC4B6", "#3D8BFF", "#9B5DE5", "#E0A92E"]

ACCENT = {"Add": "#FF7A59", "Merge": "#9B5DE5", "Income": "#F5B82E", "Expand": "#3DA5FF"}

GOLD = hex_color("#FFC933")
GOLD_DARK = hex_color("#E08A00")


def outlined(canvas, shape, paint, outline=INK, width=4.0, drop=3.0):
    """The friendly sticker look: soft drop shadow, dark outline, then the fill."""
    if drop:
        canvas.fill(shape.grow(width).offset(0, drop), SHADOW)
    canvas.fill(shape.grow(width), outline)
    canvas.fill(shape, paint)


def gloss(canvas, cx, cy, rx, ry, alpha=0.35):
    canvas.fill(ellipse(cx, cy, rx, ry), (1.0, 1.0, 1.0, alpha))


# --- tentacles ------------------------------------------------------------------------------------

def tentacle_path(w, h, samples=70, sway=1.0):
    """A tentacle rising from the bottom in a soft S and curling at its tip: walked like a turtle (its
    heading bends a little along the body and strongly near the end), then fitted into the picture with
    its base on the bottom edge; (x, y, radius) per sample."""
    raw = []
    x = y = 0.0
    heading = math.radians(-90)
    for i in range(samples):
        t = i / (samples - 1)
        raw.append((x, y, 0.16 - 0.125 * t))
        bend = 0.045 * math.sin(t * math.pi * 2.2 - 0.6) * sway
        if t > 0.7:
            bend -= (t - 0.7) * 1.2 * sway
        heading += bend
        x += math.cos(heading) / samples * 1.6
        y += math.sin(heading) / samples * 1.6
    margin = 0.2  # of the width, for the body's thickness and outline
    xs = [p[0] for p in raw]
    ys = [p[1] for p in raw]
    scale = min(w * (1 - 2 * margin) / ((max(xs) - min(xs)) or 1), h * (1 - margin * w / h) / ((max(ys) - min(ys)) or 1))
    cx = (max(xs) + min(xs)) / 2
    return [(w / 2 + (px - cx) * scale, h * 1.02 + py * scale, pr * w) for px, py, pr in raw]


def draw_tentacle(canvas, color_hex, sway=1.0):
    w, h = canvas.width, canvas.height
    base = hex_color(color_hex)
    pts = tentacle_path(w, h, sway=sway)
    body = union(*(segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], pts[i][2], pts[i + 1][2])
                   for i in range(len(pts) - 1)))
    outlined(canvas, body, vertical(shade(base, 0.25), shade(base, -0.2), 0, h), width=w * 0.025)
    # A lighter belly along the inner side, then the rows of suckers on it.
    for i in range(3, len(pts) - 14, 5):
        x, y, r = pts[i]
        canvas.fill(circle(x - r * 0.45 * sway, y, r * 0.28), shade(base, 0.55))
        canvas.fill(circle(x - r * 0.45 * sway, y, r * 0.14), shade(base, -0.15))
    for i in range(0, len(pts) - 14, 6):
        x, y, r = pts[i]
        canvas.fill(ellipse(x + r * 0.35 * sway, y - r * 0.2, r * 0.22, r * 0.12), (1, 1, 1, 0.45))


def tentacle(level):
    def draw(c):
        draw_tentacle(c, LEVEL_COLORS[level - 1])
    return draw


def level_badge(level):
    def draw(c):
        s = c.width
        base = hex_color(LEVEL_COLORS[level - 1])
        outlined(c, circle(s / 2, s / 2, s * 0.42), radial(shade(base, 0.35), shade(base, -0.15), s * 0.42,
                                                           s * 0.38, s * 0.5), width=s * 0.035)
        c.fill(ring(s / 2, s / 2, s * 0.36, s * 0.03), shade(base, 0.5))
        # A small tentacle behind the number.
        pts = [(s * (0.36 + 0.1 * math.sin(t * 3.4)), s * (0.78 - 0.5 * t), s * (0.09 - 0.06 * t))
               for t in (i / 14 for i in range(15))]
        tent = union(*(segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], pts[i][2], pts[i + 1][2])
                       for i in range(len(pts) - 1)))
        c.fill(tent, shade(base, -0.3))
        digit = centred_text(str(level), s * 0.6, s * 0.55, s * 0.4, s * 0.09)
        c.fill(digit.grow(s * 0.04), INK)
        c.fill(digit, WHITE)
        if level == 8:
            c.fill(star(s * 0.5, s * 0.13, s * 0.12, s * 0.05), GOLD)
        gloss(c, s * 0.4, s * 0.26, s * 0.2, s * 0.08)
    return draw


# --- money ----------------------------------------------------------------------------------------

def coin(c):
    s = c.width
    outlined(c, circle(s / 2, s / 2, s * 0.42), radial(hex_color("#FFE680"), GOLD_DARK, s * 0.38, s * 0.35,
                                                       s * 0.55), width=s * 0.04, drop=s * 0.03)
    c.fill(ring(s / 2, s / 2, s * 0.31, s * 0.05), hex_color("#FFF2B0"))
    c.fill(star(s / 2, s / 2 + s * 0.02, s * 0.2, s * 0.09), hex_color("#FFB000"))
    gloss(c, s * 0.4, s * 0.28, s * 0.16, s * 0.07, 0.5)


def gem(c):
    s = c.width
    pts = [(s * 0.5, s * 0.9), (s * 0.1, s * 0.4), (s * 0.28, s * 0.14), (s * 0.72, s * 0.14), (s * 0.9, s * 0.4)]
    outlined(c, polygon(pts), vertical(hex_color("#8FF0FF"), hex_color("#2F7BFF"), s * 0.1, s * 0.9),
             width=s * 0.04, drop=s * 0.03)
    c.fill(polygon([(s * 0.28, s * 0.14), (s * 0.72, s * 0.14), (s * 0.6, s * 0.4), (s * 0.4, s * 0.4)]),
           hex_color("#D8FBFF"))
    c.fill(polygon([(s * 0.4, s * 0.4), (s * 0.6, s * 0.4), (s * 0.5, s * 0.88)]), hex_color("#5AB8FF"))


# --- upgrade icons --------------------------------------------------------------------------------

def icon_disc(c, accent):
    s = c.width
    base = hex_color(accent)
    outlined(c, circle(s / 2, s / 2, s * 0.44), radial(shade(base, 0.35), shade(base, -0.1), s * 0.42, s * 0.35,
                                                       s * 0.55), width=s * 0.035, drop=s * 0.03)
    return s, base


def icon_add(c):
    s, base = icon_disc(c, ACCENT["Add"])
    plus = union(segment(s * 0.5, s * 0.27, s * 0.5, s * 0.73, s * 0.085),
                 segment(s * 0.27, s * 0.5, s * 0.73, s * 0.5, s * 0.085))
    c.fill(plus.grow(s * 0.03), INK)
    c.fill(plus, WHITE)
    gloss(c, s * 0.38, s * 0.24, s * 0.16, s * 0.06)


def icon_merge(c):
    s, base = icon_disc(c, ACCENT["Merge"])
    for cx, cy in ((0.3, 0.34), (0.7, 0.34), (0.5, 0.7)):
        small = circle(s * cx, s * cy, s * 0.1)
        c.fill(small.grow(s * 0.025), INK)
        c.fill(small, hex_color("#FFD6F0"))
    big = star(s * 0.5, s * 0.47, s * 0.13, s * 0.06)
    c.fill(big.grow(s * 0.02), INK)
    c.fill(big, GOLD)
    gloss(c, s * 0.38, s * 0.2, s * 0.14, s * 0.05)


def icon_income(c):
    s, base = icon_disc(c, ACCENT["Income"])
    for i, y in enumerate((0.66, 0.56, 0.46)):
        disc = ellipse(s * 0.42, s * y, s * 0.18, s * 0.07)
        c.fill(disc.grow(s * 0.02), INK)
        c.fill(disc, hex_color("#FFE680") if i % 2 else GOLD)
    arrow = polygon([(s * 0.72, s * 0.2), (s * 0.86, s * 0.38), (s * 0.77, s * 0.38), (s * 0.77, s * 0.66),
                     (s * 0.67, s * 0.66), (s * 0.67, s * 0.38), (s * 0.58, s * 0.38)])
    c.fill(arrow.grow(s * 0.025), INK)
    c.fill(arrow, hex_color("#48E07A"))


def icon_expand(c):
    s, base = icon_disc(c, ACCENT["Expand"])
    hole = ellipse(s * 0.5, s * 0.52, s * 0.17, s * 0.12)
    c.fill(hole.grow(s * 0.02), WHITE)
    c.fill(hole, hex_color("#1A1026"))
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        dx, dy = math.cos(r), math.sin(r)
        x0, y0 = s * 0.5 + dx * s * 0.22, s * 0.52 + dy * s * 0.19
        x1, y1 = s * 0.5 + dx * s * 0.36, s * 0.52 + dy * s * 0.33
        shaft = segment(x0, y0, x1, y1, s * 0.035)
        px, py = -dy, dx
        head = polygon([(x1 + dx * s * 0.06, y1 + dy * s * 0.06), (x1 + px * s * 0.07, y1 + py * s * 0.07),
                        (x1 - px * s * 0.07, y1 - py * s * 0.07)])
        c.fill(union(shaft, head).grow(s * 0.02), INK)
        c.fill(union(shaft, head), WHITE)


# --- boosts and bonuses ---------------------------------------------------------------------------

def bolt_shape(s, cx=0.5, cy=0.5, k=1.0):
    pts = [(0.58, 0.08), (0.26, 0.55), (0.47, 0.55), (0.4, 0.92), (0.74, 0.42), (0.53, 0.42), (0.62, 0.08)]
    return polygon([(s * (cx + (x - 0.5) * k), s * (cy + (y - 0.5) * k)) for x, y in pts])


def icon_speed(c):
    s = c.width
    outlined(c, circle(s / 2, s / 2, s * 0.44), radial(hex_color("#7FD0FF"), hex_color("#1E74E8"), s * 0.4,
                                                       s * 0.35, s * 0.55), width=s * 0.035, drop=s * 0.03)
    bolt = bolt_shape(s, k=0.8)
    c.fill(bolt.grow(s * 0.03), INK)
    c.fill(bolt, hex_color("#FFE14D"))


def icon_income_boost(c):
    s = c.width
    outlined(c, circle(s / 2, s / 2, s * 0.44), radial(hex_color("#8CF0A6"), hex_color("#1FA84F"), s * 0.4,
                                                       s * 0.35, s * 0.55), width=s * 0.035, drop=s * 0.03)
    mark = centred_text("x2", s * 0.5, s * 0.5, s * 0.36, s * 0.085)
    c.fill(mark.grow(s * 0.035), INK)
    c.fill(mark, WHITE)


def bonus_balloon(c, body_hex, draw_mark):
    """The flying bonus: a round balloon with a ribbon and a mark."""
    w, h = c.width, c.height
    base = hex_color(body_hex)
    string = polyline([(w * 0.5, h * 0.78), (w * 0.46, h * 0.86), (w * 0.54, h * 0.93), (w * 0.5, h * 0.99)],
                      w * 0.025)
    c.fill(string, INK)
    knot = polygon([(w * 0.5, h * 0.72), (w * 0.43, h * 0.8), (w * 0.57, h * 0.8)])
    body = union(circle(w * 0.5, h * 0.42, w * 0.38), knot)
    outlined(c, body, radial(shade(base, 0.45), shade(base, -0.15), w * 0.4, h * 0.32, w * 0.5), width=w * 0.03)
    draw_mark(c, w * 0.5, h * 0.43, w)
    gloss(c, w * 0.36, h * 0.24, w * 0.12, w * 0.06, 0.55)


def mark_x2(c, cx, cy, w):
    mark = centred_text("x2", cx, cy, w * 0.34, w * 0.08)
    c.fill(mark.grow(w * 0.03), INK)
    c.fill(mark, WHITE)


def mark_bolt(c, cx, cy, w):
    bolt = bolt_shape(w, cx / w, cy / w * w / w, 0.62)
    bolt = bolt.offset(0, cy - w * 0.5)
    c.fill(bolt.grow(w * 0.03), INK)
    c.fill(bolt, hex_color("#FFE14D"))


def mark_coin(c, cx, cy, w):
    front = circle(cx, cy, w * 0.17)
    c.fill(front.grow(w * 0.025), INK)
    c.fill(front, GOLD)
    c.fill(star(cx, cy + w * 0.01, w * 0.1, w * 0.045), hex_color("#FFB000"))


def bonus(body_hex, mark):
    return lambda c: bonus_balloon(c, body_hex, mark)


# --- guide and badges -----------------------------------------------------------------------------

def finger(c):
    """A white glove pointing up, its fingertip at the top centre."""
    w, h = c.width, c.height
    parts = [
        segment(w * 0.42, h * 0.1, w * 0.42, h * 0.55, w * 0.1),          # index finger
        rounded_rect(w * 0.28, h * 0.45, w * 0.86, h * 0.86, w * 0.16),    # palm
        segment(w * 0.58, h * 0.48, w * 0.58, h * 0.58, w * 0.085),        # folded fingers
        segment(w * 0.72, h * 0.5, w * 0.72, h * 0.6, w * 0.08),
        segment(w * 0.3, h * 0.62, w * 0.14, h * 0.5, w * 0.08),          # thumb
    ]
    hand = union(*parts)
    outlined(c, hand, vertical(WHITE, hex_color("#E4E0F0"), 0, h), width=w * 0.045, drop=w * 0.04)
    cuff = rounded_rect(w * 0.3, h * 0.84, w * 0.84, h * 0.96, w * 0.04)
    c.fill(cuff.grow(w * 0.04), INK)
    c.fill(cuff, hex_color("#FF6FB5"))
    c.fill(segment(w * 0.52, h * 0.5, w * 0.52, h * 0.6, w * 0.012), hex_color("#B8B0CC"))
    c.fill(segment(w * 0.65, h * 0.52, w * 0.65, h * 0.62, w * 0.012), hex_color("#B8B0CC"))


def ad_badge(c):
    w, h = c.width, c.height
    box = rounded_rect(w * 0.06, h * 0.08, w * 0.94, h * 0.86, h * 0.3)
    outlined(c, box, vertical(hex_color("#FFB03A"), hex_color("#FF6A2B"), 0, h), width=h * 0.07, drop=h * 0.06)
    letters = centred_text("AD", w * 0.5, h * 0.47, h * 0.46, h * 0.12)
    c.fill(letters, WHITE)
    # a little play triangle
    c.fill(polygon([(w * 0.13, h * 0.3), (w * 0.13, h * 0.64), (w * 0.22, h * 0.47)]), WHITE)


def lock(c):
    s = c.width
    shackle = ring(s * 0.5, s * 0.4, s * 0.17, s * 0.08).intersect(rounded_rect(0, 0, s, s * 0.5, 0))
    legs = union(segment(s * 0.33, s * 0.4, s * 0.33, s * 0.52, s * 0.04),
                 segment(s * 0.67, s * 0.4, s * 0.67, s * 0.52, s * 0.04))
    c.fill(union(shackle, legs).grow(s * 0.035), INK)
    c.fill(union(shackle, legs), hex_color("#C9CED8"))
    body = rounded_rect(s * 0.2, s * 0.48, s * 0.8, s * 0.9, s * 0.08)
    outlined(c, body, vertical(hex_color("#FFD25A"), hex_color("#E8940C"), s * 0.48, s * 0.9), width=s * 0.035)
    c.fill(union(circle(s * 0.5, s * 0.64, s * 0.06), segment(s * 0.5, s * 0.66, s * 0.5, s * 0.78, s * 0.03)),
           INK)


def check(c):
    s = c.width
    outlined(c, circle(s / 2, s / 2, s * 0.42), vertical(hex_color("#6CF08E"), hex_color("#1FAE4B"), 0, s),
             width=s * 0.04, drop=s * 0.03)
    tick = polyline([(s * 0.3, s * 0.52), (s * 0.45, s * 0.66), (s * 0.72, s * 0.36)], s * 0.1)
    c.fill(tick, WHITE)


def close_icon(c):
    s = c.width
    outlined(c, circle(s / 2, s / 2, s * 0.42), vertical(hex_color("#FF8A8A"), hex_color("#E8394D"), 0, s),
             width=s * 0.04, drop=s * 0.03)
    cross = union(segment(s * 0.34, s * 0.34, s * 0.66, s * 0.66, s * 0.06),
                  segment(s * 0.66, s * 0.34, s * 0.34, s * 0.66, s * 0.06))
    c.fill(cross, WHITE)


def star_icon(c):
    s = c.width
    shape = star(s / 2, s * 0.53, s * 0.44, s * 0.2)
    outlined(c, shape, vertical(hex_color("#FFE680"), hex_color("#FFB000"), 0, s), width=s * 0.035, drop=s * 0.03)
    gloss(c, s * 0.42, s * 0.38, s * 0.1, s * 0.05, 0.5)


def map_icon(c):
    s = c.width
    pts = [(0.14, 0.24), (0.38, 0.14), (0.62, 0.24), (0.86, 0.14), (0.86, 0.76), (0.62, 0.86), (0.38, 0.76),
           (0.14, 0.86)]
    sheet = polygon([(s * x, s * y) for x, y in pts])
    outlined(c, sheet, hex_color("#FFF4D6"), width=s * 0.04, drop=s * 0.03)
    c.fill(polygon([(s * 0.38, s * 0.14), (s * 0.62, s * 0.24), (s * 0.62, s * 0.86), (s * 0.38, s * 0.76)]),
           hex_color("#F2DDA8"))
    c.fill(polyline([(s * 0.22, s * 0.66), (s * 0.36, s * 0.5), (s * 0.52, s * 0.6), (s * 0.7, s * 0.4)],
                    s * 0.035), hex_color("#E8394D"))
    pin = union(circle(s * 0.7, s * 0.36, s * 0.09),
                polygon([(s * 0.62, s * 0.4), (s * 0.78, s * 0.4), (s * 0.7, s * 0.56)]))
    c.fill(pin.grow(s * 0.02), INK)
    c.fill(pin, hex_color("#FF5A6E"))
    c.fill(circle(s * 0.7, s * 0.36, s * 0.035), WHITE)


def hole_logo(c):
    """The loading screen's emblem: the hole with three tentacles rising from it."""
    w, h = c.width, c.height
    c.fill(ellipse(w * 0.5, h * 0.8, w * 0.46, h * 0.13), hex_color("#000000", 0.25))
    c.fill(ellipse(w * 0.5, h * 0.77, w * 0.44, h * 0.12), hex_color("#1A1026"))
    for dx, col, k in ((-0.22, LEVEL_COLORS[0], -1), (0.0, LEVEL_COLORS[5], 1), (0.22, LEVEL_COLORS[3], -1)):
        pts = [(w * (0.5 + dx + k * 0.06 * math.sin(t * 5)), h * (0.77 - 0.62 * t) + (abs(dx) * h * 0.5 * t),
                w * (0.07 - 0.05 * t)) for t in (i / 16 for i in range(17))]
        body = union(*(segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], pts[i][2], pts[i + 1][2])
                       for i in range(len(pts) - 1)))
        outlined(c, body, hex_color(col), width=w * 0.015, drop=0)
    c.fill(ellipse(w * 0.5, h * 0.77, w * 0.44, h * 0.12).minus(ellipse(w * 0.5, h * 0.74, w * 0.44, h * 0.12)),
           hex_color("#1A1026"))


# --- world icons ----------------------------------------------------------------------------------

def world_frame(c, sky_top, sky_bottom):
    s = c.width
    frame = rounded_rect(s * 0.04, s * 0.04, s * 0.96, s * 0.96, s * 0.16)
    outlined(c, frame, vertical(hex_color(sky_top), hex_color(sky_bottom), 0, s), width=s * 0.03, drop=s * 0.025)
    return s, frame


def clipped(c, frame, shape, paint):
    c.fill(shape.intersect(frame), paint)


def world_city(c, night=False):
    s, frame = world_frame(c, "#1B2350" if night else "#7FD3FF", "#5A4A9A" if night else "#CDEFFF")
    if night:
        c.fill(circle(s * 0.74, s * 0.26, s * 0.1), hex_color("#FFF3B0"))
        c.fill(circle(s * 0.7, s * 0.23, s * 0.09), hex_color("#1B2350"))
        for x, y in ((0.2, 0.2), (0.35, 0.3), (0.55, 0.16), (0.85, 0.45)):
            c.fill(star(s * x, s * y, s * 0.025, s * 0.01), hex_color("#FFF3B0"))
    else:
        c.fill(circle(s * 0.76, s * 0.25, s * 0.1), hex_color("#FFE14D"))
    colors = ["#FF8FA3", "#FFC36A", "#8FD694", "#A98BFF", "#6FC3FF"] if not night else \
        ["#5B4B8A", "#6A4C9C", "#3E5A9C", "#7A5AA8", "#4A4A8A"]
    blocks = [(0.1, 0.5, 0.28), (0.27, 0.34, 0.42), (0.44, 0.56, 0.6), (0.6, 0.4, 0.76), (0.77, 0.52, 0.92)]
    for (x0, top, x1), col in zip(blocks, colors):
        b = rounded_rect(s * x0, s * top, s * x1, s * 0.92, s * 0.02)
        clipped(c, frame, b.grow(s * 0.012), INK)
        clipped(c, frame, b, hex_color(col))
        for wy in range(int((0.86 - top) / 0.09)):
            for wx in (0.3, 0.65):
                win = rounded_rect(s * (x0 + (x1 - x0) * wx - 0.025), s * (top + 0.05 + wy * 0.09),
                                   s * (x0 + (x1 - x0) * wx + 0.025), s * (top + 0.1 + wy * 0.09), s * 0.008)
                clipped(c, frame, win, hex_color("#FFF3B0") if night else hex_color("#E8F7FF"))
    clipped(c, frame, rounded_rect(0, s * 0.84, s, s, 0), hex_color("#5A5A6E"))
    clipped(c, frame, rounded_rect(s * 0.15, s * 0.895, s * 0.3, s * 0.91, s * 0.01), WHITE)
    clipped(c, frame, rounded_rect(s * 0.45, s * 0.895, s * 0.6, s * 0.91, s * 0.01), WHITE)
    clipped(c, frame, rounded_rect(s * 0.75, s * 0.895, s * 0.9, s * 0.91, s * 0.01), WHITE)


def world_meadow(c, prairie=False):
    s, frame = world_frame(c, "#FFD08A" if prairie else "#8FE0FF", "#FFF0C8" if prairie else "#E6FAFF")
    c.fill(circle(s * 0.72, s * 0.3, s * 0.12), hex_color("#FF9F43" if prairie else "#FFE14D"))
    clipped(c, frame, circle(s * 0.25, s * 1.05, s * 0.5), hex_color("#D9B84A" if prairie else "#7ED957"))
    clipped(c, frame, circle(s * 0.8, s * 1.1, s * 0.55), hex_color("#C9A43A" if prairie else "#5CC84A"))
    if prairie:
        for x in (0.15, 0.3, 0.5, 0.68, 0.85):
            clipped(c, frame, polyline([(s * x, s * 0.9), (s * (x + 0.02), s * 0.72)], s * 0.02), hex_color("#8A6A1E"))
    else:
        barn = polygon([(s * 0.2, s * 0.6), (s * 0.32, s * 0.48), (s * 0.44, s * 0.6), (s * 0.44, s * 0.76),
                        (s * 0.2, s * 0.76)])
        c.fill(barn.grow(s * 0.012), INK)
        c.fill(barn, hex_color("#E8414F"))
        c.fill(rounded_rect(s * 0.28, s * 0.64, s * 0.36, s * 0.76, s * 0.01), WHITE)
    for x, y in ((0.6, 0.78), (0.7, 0.84), (0.52, 0.88)):
        c.fill(circle(s * x, s * y, s * 0.025), hex_color("#FFFFFF" if not prairie else "#FFE14D"))


def world_glacier(c):
    s, frame = world_frame(c, "#A7E6FF", "#F0FBFF")
    peak1 = polygon([(s * 0.05, s * 0.85), (s * 0.38, s * 0.28), (s * 0.7, s * 0.85)])
    peak2 = polygon([(s * 0.4, s * 0.85), (s * 0.7, s * 0.4), (s * 0.98, s * 0.85)])
    for p, col in ((peak1, "#8EC9EA"), (peak2, "#6FB1DD")):
        clipped(c, frame, p.grow(s * 0.012), INK)
        clipped(c, frame, p, hex_color(col))
    c.fill(polygon([(s * 0.38, s * 0.28), (s * 0.28, s * 0.45), (s * 0.34, s * 0.42), (s * 0.4, s * 0.47),
                    (s * 0.47, s * 0.43)]), WHITE)
    c.fill(polygon([(s * 0.7, s * 0.4), (s * 0.62, s * 0.52), (s * 0.7, s * 0.5), (s * 0.77, s * 0.52)]), WHITE)
    clipped(c, frame, rounded_rect(0, s * 0.82, s, s, 0), WHITE)
    for x in (0.2, 0.82):
        tree = polygon([(s * x, s * 0.62), (s * (x - 0.06), s * 0.84), (s * (x + 0.06), s * 0.84)])
        c.fill(tree.grow(s * 0.01), INK)
        c.fill(tree, hex_color("#2E9E6A"))


def world_harbour(c):
    s, frame = world_frame(c, "#7FD8FF", "#E0F7FF")
    c.fill(circle(s * 0.25, s * 0.25, s * 0.09), hex_color("#FFE14D"))
    clipped(c, frame, rounded_rect(0, s * 0.62, s, s, 0), vertical(hex_color("#3DB8F5"), hex_color("#1E7FD8"), s * 0.62, s))
    for y in (0.72, 0.84):
        clipped(c, frame, polyline([(s * (0.1 + 0.2 * i), s * (y + (0.02 if i % 2 else 0))) for i in range(5)],
                            s * 0.015), hex_color("#BDEBFF"))
    hull = polygon([(s * 0.3, s * 0.6), (s * 0.84, s * 0.6), (s * 0.76, s * 0.72), (s * 0.38, s * 0.72)])
    c.fill(hull.grow(s * 0.012), INK)
    c.fill(hull, hex_color("#E8414F"))
    cabin = rounded_rect(s * 0.44, s * 0.46, s * 0.66, s * 0.6, s * 0.02)
    c.fill(cabin.grow(s * 0.012), INK)
    c.fill(cabin, WHITE)
    c.fill(rounded_rect(s * 0.58, s * 0.34, s * 0.64, s * 0.46, s * 0.01), hex_color("#FFB03A"))


WORLD_ICONS = {
    "icon_world_1": lambda c: world_city(c),
    "icon_world_2": lambda c: world_meadow(c),
    "icon_world_3": world_glacier,
    "icon_world_4": world_harbour,
    "icon_world_5": lambda c: world_city(c, night=True),
    "icon_world_6": lambda c: world_meadow(c, prairie=True),
}


def sprite_list():
    sprites = []
    for level in range(1, 9):
        sprites.append(("Lv%d" % level, 128, 128, level_badge(level)))
    for level in range(1, 9):
        sprites.append(("Tentacle_%d" % level, 160, 256, tentacle(level)))
    sprites += [
        ("coin_32", 96, 96, coin),
        ("coin_02", 96, 96, gem),
        ("icon_Add", 128, 128, icon_add),
        ("icon_Merge", 128, 128, icon_merge),
        ("icon_Income", 128, 128, icon_income),
        ("icon_Expand", 128, 128, icon_expand),
        ("Bonus_1", 128, 160, bonus("#3DDC84", mark_x2)),
        ("Bonus_2", 128, 160, bonus("#3D8BFF", mark_bolt)),
        ("Bonus_3", 128, 160, bonus("#FFB03A", mark_coin)),
        ("finger", 128, 160, finger),
        ("AD", 96, 56, ad_badge),
        ("icon_speed", 96, 96, icon_speed),
        ("icon_income", 96, 96, icon_income_boost),
        ("lock", 96, 96, lock),
        ("check", 96, 96, check),
        ("close", 96, 96, close_icon),
        ("map", 128, 128, map_icon),
        ("star", 96, 96, star_icon),
        ("logo", 320, 240, hole_logo),
    ]
    for name, draw in WORLD_ICONS.items():
        sprites.append((name, 192, 192, draw))
    return sprites


def pack(sprites, width, pad=2):
    """Shelf packing, tallest first; returns {name: (x, y)} and the atlas height."""
    order = sorted(sprites, key=lambda s: (-s[2], s[0]))
    x = y = shelf = 0
    spots = {}
    for name, w, h, _ in order:
        if x + w + pad > width:
            x, y, shelf = 0, y + shelf + pad, 0
        spots[name] = (x + pad, y + pad)
        x += w + pad
        shelf = max(shelf, h + pad)
    height = y + shelf + pad
    return spots, height


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = os.path.join(root, "data", "Atlas")
    os.makedirs(out_dir, exist_ok=True)
    sprites = sprite_list()
    width = 1024
    spots, height = pack(sprites, width)
    atlas = Canvas(width, height)
    meta = {}
    for name, w, h, draw in sprites:
        canvas = Canvas(w, h)
        draw(canvas)
        x, y = spots[name]
        atlas.blit(canvas, x, y)
        meta[name] = {"rect": [x, y, w, h], "border": [0, 0, 0, 0]}
    png = os.path.join(out_dir, "UI.png")
    with open(png, "wb") as f:
        f.write(atlas.indexed_png_bytes())
    # The same pixels in a tighter deflate stream: about 8% off the browser's download.
    subprocess.run([shutil.which("zopflipng") or "zopflipng", "-y", "--iterations=60", "--filters=0", png, png],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out_dir, "UI.json"), "w") as f:
        json.dump({"sprites": dict(sorted(meta.items()))}, f, indent=1)
        f.write("\n")
    print("UI atlas %dx%d, %d sprites" % (width, height, len(sprites)))


if __name__ == "__main__":
    main()
