#!/usr/bin/env python3
"""Draws the page's home-screen icons into web/phone/icons: the loading screen's emblem (the hole with three
tentacles, from tools/sprites/make_ui_atlas.py) on the first sky colour of the camera's palette.

    icon-192.png, icon-512.png   rounded tiles, for launchers that show the picture as it is
    icon-maskable-512.png        full bleed, the emblem inside the middle 80% that every mask keeps
    apple-touch-icon.png         180 px, full bleed (iOS rounds the corners itself)

Run from the repository root: python3 tools/icons/make_icons.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sprites"))
from make_ui_atlas import hole_logo  # noqa: E402
from raster import Canvas, hex_color, rounded_rect, shade, vertical  # noqa: E402

SKY = hex_color("#A0E2FF")  # the camera's first background colour


class Placed:
    """A window onto a canvas: drawing functions made for a canvas of their own draw into it at (x, y)."""

    def __init__(self, canvas, x, y, width, height):
        self.canvas, self.x, self.y, self.width, self.height = canvas, x, y, width, height

    def fill(self, shape, paint):
        if not isinstance(paint, tuple):
            inner = paint
            paint = lambda px, py: inner(px - self.x, py - self.y)  # noqa: E731
        self.canvas.fill(shape.offset(self.x, self.y), paint)


def icon(size, rounded, emblem_share):
    """The sky (a rounded tile or full bleed) with the emblem `emblem_share` of the size wide, centred."""
    c = Canvas(size, size)
    sky = vertical(shade(SKY, 0.35), shade(SKY, -0.12), 0, size)
    radius = size * 0.18 if rounded else 0
    inset = size * 0.02 if rounded else 0
    c.fill(rounded_rect(inset, inset, size - inset, size - inset, radius), sky)
    width = size * emblem_share
    height = width * 0.75  # the emblem's own shape, 320 x 240 in the atlas
    hole_logo(Placed(c, (size - width) / 2, (size - height) / 2 + size * 0.04, width, height))
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "web", "phone", "icons")
    os.makedirs(out, exist_ok=True)
    icons = {
        "icon-192.png": icon(192, True, 0.86),
        "icon-512.png": icon(512, True, 0.86),
        "icon-maskable-512.png": icon(512, False, 0.66),
        "apple-touch-icon.png": icon(180, False, 0.8),
    }
    for name, canvas in icons.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(canvas.indexed_png_bytes())
        print(name)


if __name__ == "__main__":
    main()
