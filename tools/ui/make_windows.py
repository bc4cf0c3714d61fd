#!/usr/bin/env python3
"""Writes the window templates data/ui/Win_<Name>.json from one place, so
that every window shares the same palette, button sizes and text styles.

Layout is in reference points on the 750-wide canvas (y up, anchors as fractions of the parent).
Run from the repository root:  python3 tools/ui/make_windows.py
"""

import csv
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Palette
INK = "#4A3A5A"
WHITE = "#FFFFFF"
PANEL = "#FFF8EE"
PANEL_EDGE = "#FFB86B"
GREEN, GREEN_SHADOW = "#27D463", "#09B043"
GREY, GREY_SHADOW = "#C5C5C5", "#A6A6A6"
BLUE, BLUE_SHADOW = "#3DA5FF", "#1F7FD8"
ORANGE, ORANGE_SHADOW = "#FF9F1C", "#E07A00"
PURPLE = "#7A5CFA"
QUIET, QUIET_SHADOW = "#EFE6F7", "#CDBFDD"
TEXT_OUTLINE = "#00000066"
ACCENT = {"Add": "#FF7A59", "Merge": "#9B5DE5", "Income": "#F5B82E", "Expand": "#3DA5FF"}
LABEL = {"Add": "ADD", "Merge": "MERGE", "Income": "INCOME", "Expand": "EXPAND"}
NAME_COLOR = {"Add": "#D9482A", "Merge": "#8147CF", "Income": "#A8740A", "Expand": "#1C78CC"}


# --- node builders --------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def image(color=WHITE, sprite=None, shape="rect", radius=0, raycast=False, **extra):
    comp = {"type": "Image", "color": color, "shape": shape, "raycastTarget": raycast}
    if sprite:
        comp["sprite"] = "UI/" + sprite
    if radius:
        comp["radius"] = radius
    comp.update(extra)
    return comp


def text(value, size=40, color=WHITE, align="MiddleCenter", bold=True, outline=TEXT_OUTLINE):
    comp = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "bold": bold}
    if outline:
        comp["outline"] = outline
    return comp


def shadow(color="#00000040", distance=(0, -6)):
    return {"type": "Shadow", "effectColor": color, "effectDistance": list(distance)}


def button():
    return {"type": "Button", "interactable": True}


def node(name, components=(), children=(), active=True, rotation=None, scale=None):
    n = {"name": name, "components": list(components)}
    if rotation:
        n["rotation"] = list(rotation)
    if scale:
        n["scale"] = list(scale)
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def label(name, value, pos=(0, 0), size=(300, 60), font=40, color=WHITE, anchor=(0.5, 0.5), **kw):
    return node(name, [rect(pos, size, anchor), text(value, font, color, **kw)])


def sprite_node(name, sprite, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), active=True, children=()):
    return node(name, [rect(pos, size, anchor), image(WHITE, sprite)], children, active)


def big_button(name, caption, color, shadow_color, pos=(0, 0), size=(320, 130), font=52, anchor=(0.5, 0.5),
               children=(), active=True, ad_badge=False, text_color=WHITE, outline=TEXT_OUTLINE):
    kids = [label("Text", caption, (0, 0), (size[0] - 20, size[1] - 20), font, text_color, outline=outline)]
    if ad_badge:
        kids.append(sprite_node("imgAD", "AD", (-size[0] / 2 + 18, size[1] / 2 - 10), (80, 47)))
    kids += list(children)
    return node(name, [rect(pos, size, anchor), image(color, shape="rounded", radius=34, raycast=True),
                       shadow(shadow_color, (0, -10)), button()], kids, active)


def close_button(name="btnClose", pos=(-66, -66), anchor=(1, 1)):
    """A round red cross, 120 points square so a thumb finds it, inside its card's top right corner."""
    return node(name, [rect(pos, (120, 120), anchor), image("#00000001", shape="circle", raycast=True), button()],
                [sprite_node("icon", "close", (0, 0), (96, 96))])


def panel(name, size, pos=(0, 0), title=None, title_color=PURPLE, children=()):
    kids = []
    if title is not None:
        kids.append(node("Title", [rect((0, -10), (size[0] - 80, 110), (0.5, 1), (0.5, 1)),
                                   image(title_color, shape="rounded", radius=40), shadow("#00000030", (0, -6))],
                         [label("txtTitle", title, (0, 0), (size[0] - 120, 90), 52)]))
    kids += list(children)
    return node(name, [rect(pos, size), image(PANEL, shape="rounded", radius=48, raycast=True),
                       shadow("#00000055", (0, -14))], kids)


def window(name, info, root_children, root_components=None):
    info = dict({"type": "WindowInfo"}, **info)
    return {"name": "Win_" + name,
            "components": [stretch(), info, {"type": name}],
            "children": [node("Root", root_components or [stretch()], root_children)]}


def window_info(window_type="Normal", anim="None", close_anim=None, mask=False, close_on_empty=False, group=0,
                anim_time=0.3):
    return {"windowType": window_type, "openAnimType": anim, "closeAnimType": close_anim or anim,
            "animTime": anim_time, "closeOnEmpty": close_on_empty, "mask": mask, "group": group}


def tentacle_skins(size=(220, 352)):
    """The looks of levels 1 to 8, in child order; the window shows one."""
    return node("Skin", [rect((0, 0), size)],
                [node("Lv%d" % lv, [rect((0, 0), size), image(WHITE, "Tentacle_%d" % lv)], active=lv == 1)
                 for lv in range(1, 9)])


# --- windows --------------------------------------------------------------------------------------

def loading_window():
    return window("LoadingWindow", window_info("System"), [
        node("BG", [stretch(), image(PURPLE, raycast=True)]),
        node("Glow", [rect((0, 120), (700, 700)), image("#FFFFFF22", shape="circle")]),
        sprite_node("Logo", "logo", (0, 140), (480, 360)),
        label("txtName", "TENTACLE HOLE", (0, -140), (700, 120), 80),
        label("txtLoading", "Loading...", (0, -260), (600, 70), 44, "#FFE9A8"),
    ])


def top_data_window():
    return window("TopDataWindow", window_info("Normal"), [
        node("imgBG", [rect((0, -40), (380, 100), (0.5, 1), (0.5, 1)),
                       image("#00000066", shape="rounded", radius=50)], [
            sprite_node("imgMoney", "coin_32", (-150, 0), (104, 104)),
            node("txtMoney", [rect((30, 0), (290, 90)), text("0", 60, WHITE, "MiddleCenter", outline="#00000099")]),
        ]),
        node("fxFly", [stretch()]),
    ])


def fx_money():
    """The purchase burst: a particle effect (for a renderer that draws UI particles) and coins that an
    animator throws up and fades, drawn by the UI itself. At rest the coins are invisible."""
    coins = [(-50, 70), (-18, 96), (20, 104), (52, 76), (0, 60)]
    tracks = [{"path": "", "property": "opacity", "keys": [[0, 1], [0.35, 1], [0.6, 0]]}]
    for i, (x, y) in enumerate(coins):
        tracks.append({"path": "coin%d" % i, "property": "position",
                       "keys": [[0, 0, 0, 0], [0.45, x, y, 0], [0.6, x * 1.1, y + 12, 0]]})
    particles = {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnShow": False, "burst": 14,
                 "lifetime": [0.4, 0.7], "speed": [2.5, 4.0], "startSize": [0.18, 0.3],
                 "startColor": ["#FFE14D", "#FFB000"], "gravity": -6, "sprite": "coin",
                 "shape": {"type": "circle", "radius": 0.2}}
    return node("FX_money", [rect((0, 0), (10, 10)), particles, {"type": "CanvasGroup", "alpha": 0},
                             {"type": "Animator", "clips": {"Burst": {"length": 0.6, "loop": False,
                                                                      "tracks": tracks}}}],
                [node("coin%d" % i, [rect((0, 0), (44, 44)), image(WHITE, "coin_32")]) for i in range(len(coins))])


# An upgrade item, bottom up: the price pill, a gap, the white card with the icon and the name, and above
# the card the ad tag. Card and pill are one button: the pill's "Hit" child covers both.
PILL_Y, PILL_H, CARD_Y, CARD_H, ITEM_W = 72, 128, 262, 200, 168


def upgrade_item(kind, x):
    accent = ACCENT[kind]
    card_children = [
        node("imgIncome" if kind == "Income" else "imgIcon", [rect((0, 36), (104, 104)),
                                                              image(WHITE, "icon_" + kind)],
             [label("txtMul", "X1", (30, -40), (110, 56), 40, WHITE, outline="#7A4A00")] if kind == "Income" else []),
        # The accent darkened so that the name reads on the white card.
        label("txtName", LABEL[kind], (0, -44), (170, 44), 32, NAME_COLOR[kind], outline=None),
    ]
    pill_bottom, card_top = PILL_Y - PILL_H / 2, CARD_Y + CARD_H / 2
    hit = node("Hit", [rect((0, (pill_bottom + card_top) / 2 - PILL_Y), (ITEM_W, card_top - pill_bottom)),
                       image("#00000001", raycast=True)])
    # The ad tag keeps a thumb's gap above the card, so a tap on it never lands on the card.
    ad_y = card_top + 16 + 60
    return node(kind, [rect((x, 0), (178, 470), (0.5, 0), (0.5, 0))], [
        node("imgBG", [rect((0, CARD_Y), (174, CARD_H), (0.5, 0), (0.5, 0.5)),
                       image(WHITE, shape="rounded", radius=30), shadow("#00000030", (0, -6))], card_children),
        node("btnUpgrade", [rect((0, PILL_Y), (ITEM_W, PILL_H), (0.5, 0)),
                            image(GREEN, shape="rounded", radius=32, raycast=True),
                            shadow(GREEN_SHADOW, (0, -10)), button()], [
            hit,
            # The price keeps clear of the coin up to six characters ("1.23aa").
            sprite_node("coin", "coin_32", (-60, 0), (46, 46)),
            node("Text", [rect((24, 0), (120, 100)), text("0", 38, WHITE, outline="#00000080")]),
            fx_money(),
        ]),
        node("btnAD", [rect((0, ad_y), (ITEM_W, 120), (0.5, 0)), image("#00000001", shape="rounded", radius=32,
                                                                       raycast=True), button()], [
            node("Tag", [rect((0, -14), (160, 84)), image(ORANGE, shape="rounded", radius=30),
                         shadow(ORANGE_SHADOW, (0, -8))], [
                sprite_node("imgAD", "AD", (-50, 34), (68, 40)),
                label("Text", "FREE", (6, -4), (150, 64), 40),
            ]),
        ], active=False),
    ])


FINGER_TIP = (44, CARD_Y + 60 - PILL_Y)


def main_window():
    kinds = ["Add", "Merge", "Income", "Expand"]
    items = [upgrade_item(k, -279 + 186 * i) for i, k in enumerate(kinds)]
    return window("MainWindow", window_info("Normal"), [
        node("WorldBG", [rect((96, -210), (150, 150), (0, 1))], [
            node("btnMap", [rect((0, 0), (140, 140)), image("#FFFFFF", shape="circle", raycast=True),
                            shadow("#00000040", (0, -8)), button()], [
                sprite_node("icon", "map", (0, 6), (104, 104)),
                label("txtMap", "MAP", (0, -80), (140, 46), 36, WHITE, outline="#00000099"),
            ]),
        ]),
        node("TimePanel", [rect((136, -400), (230, 150), (0, 1))], [
            node(name, [rect((0, y), (230, 68)), image("#00000066", shape="rounded", radius=34)], [
                sprite_node("Icon", icon, (-80, 0), (76, 76)),
                node("txtTime", [rect((30, 0), (150, 60)), text("03:00", 40, WHITE, outline="#00000099")]),
            ], active=False)
            for name, icon, y in (("speed", "icon_speed", 38), ("income", "icon_income", -38))
        ]),
        node("ADUnlockBG", [rect((-100, -230), (170, 170), (1, 1)), image("#00000055", shape="circle")], [
            node("imgProgress", [rect((0, 0), (164, 164)),
                                 image("#FFD93C", shape="circle", imageType="filled", fillMethod="radial360",
                                       fillOrigin=2, fillAmount=1)], [
                node("btnFree", [rect((0, 0), (136, 136)), image(WHITE, shape="circle", raycast=True), button()], [
                    node("imgIcon", [rect((0, 8), (104, 104)), image(WHITE, "Lv2")]),
                    sprite_node("imgAD", "AD", (44, 52), (70, 41)),
                    label("txtFree", "FREE", (0, -56), (140, 44), 34, WHITE, outline="#00000099"),
                ]),
            ]),
        ], active=False),
        node("UpgradePanel", [rect((0, 24), (750, 470), (0.5, 0), (0.5, 0))], items),
        # The bonus flies over everything, the upgrade panel included, so it stays in sight and in reach.
        node("FlyReward", [rect((0, 0), (130, 160))], [
            node("Button", [rect((0, 0), (150, 180)), image("#00000001", shape="circle", raycast=True), button()], [
                node("fly", [rect((0, 0), (130, 160))],
                     [node("Bonus_%d" % i, [rect((0, 0), (130, 160)), image(WHITE, "Bonus_%d" % i)], active=False)
                      for i in (1, 2, 3)]),
            ]),
        ], active=False),
        node("Finger", [rect((0, 0), (10, 10))], [
            # Parented to the pill's centre, it taps down-left onto the card's icon, the hand above the
            # card's right corner: the name and the price stay in sight.
            node("img", [rect(FINGER_TIP, (76, 96), (0.5, 0.5), (0.42, 1)), image(WHITE, "finger"),
                         {"type": "Animator", "initial": "Tap", "clips": {"Tap": {"length": 0.9, "loop": True,
                          "tracks": [{"path": "", "property": "position",
                                      "keys": [[0, *FINGER_TIP, 0], [0.45, FINGER_TIP[0] - 8, FINGER_TIP[1] - 16, 0],
                                               [0.9, *FINGER_TIP, 0]]}]}}}],
                 rotation=(0, 0, 145)),
        ], active=False),
    ])


def ad_window():
    def offer(name, sprite, caption):
        return sprite_node(name, sprite, (0, 20), (220, 220 if sprite != "Bonus_3" else 220), active=False,
                           children=[label("txtDesc", caption, (0, -150), (520, 60), 38, INK, outline=None)])
    coin = sprite_node("imgCoin", "coin_32", (0, 30), (200, 200), active=False, children=[
        label("txtCount", "0", (0, -150), (500, 80), 64, "#FFB000", outline="#7A4A00")])
    return window("ADWindow", window_info("Modal", "Scale", mask=True), [
        panel("BG", (620, 760), (0, 20), "FREE CASH", ORANGE, [
            node("imgBG", [rect((0, 40), (520, 400)), image("#FFF0D6", shape="rounded", radius=40)], [
                offer("imgSpeed", "icon_speed", "Everything twice as fast: 3 min"),
                coin,
                offer("imgDoubleIncome", "icon_income", "Every catch pays double: 3 min"),
            ]),
            close_button("btnClose"),
            big_button("btnBoost", "BOOST", GREEN, GREEN_SHADOW, (0, -260), (400, 130), ad_badge=True, active=False),
            big_button("btnCollect", "COLLECT", GREEN, GREEN_SHADOW, (0, -260), (400, 130), ad_badge=True,
                       active=False),
            big_button("btnDoubleIncome", "GET X2", GREEN, GREEN_SHADOW, (0, -260), (400, 130), ad_badge=True,
                       active=False),
        ]),
    ])


def model_holder(pos, size=(240, 384)):
    return node("Model", [rect(pos, size)], [node("tentacle", [rect((0, 0), size)], [tentacle_skins(size)])])


def hole_under(model_pos, model_size=(240, 384)):
    """A small black hole where the window's tentacle rises: its flat base reads as coming out of it."""
    base = model_pos[1] - model_size[1] / 2 + 6
    return node("Hole", [rect((model_pos[0], base), (300, 300)), image("#241C2E", shape="circle")],
                scale=(1, 0.22, 1))


def ad_free_window():
    return window("ADFreeWindow", window_info("Modal", "Scale", mask=True), [
        panel("BG", (620, 840), (0, 0), "FREE TENTACLE", PURPLE, [
            node("Glow", [rect((0, 80), (420, 420)), image("#FFE9A8", shape="circle")]),
            hole_under((0, 80)),
            label("txtDesc", "Gain level 1 tentacle", (0, -180), (560, 70), 44, INK, outline=None),
            close_button("btnClose"),
            big_button("btnAD", "FREE", GREEN, GREEN_SHADOW, (0, -310), (400, 130), ad_badge=True),
        ]),
        model_holder((0, 80)),
    ])


def new_tentacle_window():
    return window("NewTentacleWindow", window_info("Modal", "Scale", mask=True), [
        panel("BG", (620, 860), (0, 0), "NEW TENTACLE!", PINK_TITLE, [
            node("Glow", [rect((0, 90), (440, 440)), image("#FFE9A8", shape="circle")]),
            hole_under((0, 90)),
            node("Image", [rect((0, -190), (480, 80)), image(PURPLE, shape="rounded", radius=40)], [
                node("Text", [rect((0, 0), (460, 70)), text("Grasping force：5kg", 40, WHITE)]),
            ]),
            big_button("btnClose", "GREAT!", GREEN, GREEN_SHADOW, (0, -320), (360, 130)),
        ]),
        model_holder((0, 90)),
    ])


PINK_TITLE = "#FF6FB5"


def synthesis_window():
    size = (200, 320)

    def tentacle(name, x):
        return node(name, [rect((x, 0), size)], [
            node("Tentacle", [rect((0, 0), size)], [node("Tentacle", [rect((0, 0), size)], [tentacle_skins(size)])])])

    spread = {"T1": -230, "T2": 0, "T3": 230}
    tracks = []
    for name, x in spread.items():
        tracks.append({"path": name, "property": "position",
                       "keys": [[0, x, -40, 0], [0.5, x, -20, 0], [1.1, 0, 30, 0], [1.3, 0, 30, 0]]})
        tracks.append({"path": name, "property": "scale",
                       "keys": [[0, 0.7, 0.7, 1], [0.4, 1.1, 1.1, 1], [1.1, 0.8, 0.8, 1], [1.3, 0.1, 0.1, 1]]})
    tracks.append({"path": "FX", "property": "scale",
                   "keys": [[0, 0, 0, 1], [1.05, 0, 0, 1], [1.3, 1.4, 1.4, 1], [1.6, 1.0, 1.0, 1]]})
    tracks.append({"path": "FX", "property": "opacity", "keys": [[0, 0], [1.05, 1], [1.6, 0.2]]})
    animator = {"type": "Animator", "speed": 1, "initial": "Merge",
                "clips": {"Merge": {"length": 1.6, "loop": False, "tracks": tracks,
                                    "events": [{"time": 1.6, "name": "ShowNewTentWindow"}]}}}
    return window("SynthesisWindow", window_info("Modal", "None", mask=True), [
        node("Glow", [rect((0, 30), (640, 640)), image("#FFE9A8CC", shape="circle")]),
        label("txtTitle", "MERGE!", (0, 360), (600, 120), 96, "#FFE14D", outline="#7A4A00"),
        # The three rise from one wide hole; their bases stay inside it while they grow and gather. Beside
        # MergeBG, whose children are the tentacles and, last, the flash.
        node("Hole", [rect((0, -150), (580, 580)), image("#241C2E", shape="circle")], scale=(1, 0.2, 1)),
        node("MergeBG", [rect((0, 0), (700, 500)), animator, {"type": "AnimationEvent"}], [
            tentacle("T1", -220), tentacle("T2", 0), tentacle("T3", 220),
            node("FX", [rect((0, 30), (420, 420)), image("#FFF3B0", shape="circle"), {"type": "CanvasGroup"}]),
        ]),
    ])


def worlds():
    path = os.path.join(ROOT, "data", "refdata", "world.txt")
    with open(path, encoding="utf-8") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    fields = rows[1]
    return [dict(zip(fields, row)) for row in rows[2:] if row and row[0].strip()]


def world_entry(index, row, y):
    return node("World%d" % (index + 1), [rect((0, y), (600, 138)), image(WHITE, shape="rounded", radius=30),
                                         shadow("#00000026", (0, -6))], [
        sprite_node("imgIcon", row.get("Icon", "icon_world_1"), (-226, 0), (118, 118)),
        label("txtName", row["WorldName"].upper(), (-40, 22), (240, 54), 40, INK, align="MiddleLeft", outline=None),
        label("txtDesc", row["Desc"], (-40, -24), (240, 44), 28, "#8A7A9A", align="MiddleLeft", bold=False, outline=None),
        sprite_node("imgYes", "check", (196, 0), (96, 96), active=False),
        big_button("btnGO", "GO", BLUE, BLUE_SHADOW, (190, 0), (180, 120), font=50, active=False),
        node("btnUnlock", [rect((190, 0), (196, 120)), image(GREEN, shape="rounded", radius=30, raycast=True),
                           shadow(GREEN_SHADOW, (0, -8)), button()], [
            sprite_node("coin", "coin_32", (-62, 0), (50, 50)),
            node("txtMoney", [rect((20, 0), (140, 90)), text("0", 40, WHITE, outline="#00000080")]),
        ], active=False),
    ])


def map_window():
    rows = worlds()
    top = 350
    entries = [world_entry(i, row, top - i * 150) for i, row in enumerate(rows)]
    return window("MapWindow", window_info("Modal", "Scale", mask=True), [
        node("outline", [rect((0, 0), (680, 1100)), image(PANEL, shape="rounded", radius=48, raycast=True),
                         shadow("#00000055", (0, -14))], [
            node("Title", [rect((0, -10), (600, 110), (0.5, 1), (0.5, 1)), image(BLUE, shape="rounded", radius=40)],
                 [label("txtTitle", "WORLD MAP", (0, 0), (560, 90), 52)]),
            close_button("btnClose"),
            node("BG", [rect((0, -50), (640, 960)), image("#FFEBD2", shape="rounded", radius=36)], [
                node("WorldPanel", [rect((0, 0), (620, 940))], entries),
            ]),
        ]),
    ])


def msg_tip_window():
    animator = {"type": "Animator", "initial": "Show",
                "clips": {"Show": {"length": 0.2, "loop": False, "tracks": [
                    {"path": "", "property": "scale", "keys": [[0, 0.7, 0.7, 1], [0.2, 1, 1, 1]]},
                    {"path": "", "property": "opacity", "keys": [[0, 0], [0.2, 1]]}]},
                          "Close": {"length": 0.5, "loop": False, "tracks": [
                              {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 0.9, 0.9, 1]]},
                              {"path": "", "property": "opacity", "keys": [[0, 1], [0.5, 0]]}]}},
                "triggers": {"Close": "Close"}}
    return window("VexaMsgTipWindow", window_info("Tips"), [
        node("imgBG", [rect((0, 120), (620, 120)), image("#000000B0", shape="rounded", radius=40), animator,
                       {"type": "CanvasGroup"}], [
            node("txtTitle", [rect((0, 0), (580, 100)), text("", 40, WHITE, outline=None)]),
        ]),
        node("btnClose", [rect((0, 120), (640, 140)), image("#00000001", shape="rounded", radius=40, raycast=True),
                          button()]),
    ])


def rate_window():
    stars = [sprite_node("star%d" % i, "star", (-180 + 90 * i, 190), (84, 84)) for i in range(5)]
    # LATER is the quiet choice: a pale button with dark ink, well apart from RATE and inside the card.
    return window("RateWindow", window_info("Modal", "Scale", mask=True), [
        panel("BG", (620, 840), (0, 0), "ENJOYING IT?", ORANGE, stars + [
            label("txtDesc", "Tell us with a rating\nin the store!", (0, 50), (540, 120), 40, INK, outline=None),
            big_button("btnYes", "RATE", GREEN, GREEN_SHADOW, (0, -120), (400, 130)),
            big_button("btnNo", "LATER", QUIET, QUIET_SHADOW, (0, -290), (300, 120), font=44, text_color=INK,
                       outline=None),
        ]),
    ])


WINDOWS = {
    "LoadingWindow": loading_window,
    "TopDataWindow": top_data_window,
    "MainWindow": main_window,
    "ADWindow": ad_window,
    "ADFreeWindow": ad_free_window,
    "NewTentacleWindow": new_tentacle_window,
    "SynthesisWindow": synthesis_window,
    "MapWindow": map_window,
    "VexaMsgTipWindow": msg_tip_window,
    "RateWindow": rate_window,
}


def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    for name, build in WINDOWS.items():
        write(os.path.join(ROOT, "data", "ui", "Win_%s.json" % name), build())
    print("%d windows written" % len(WINDOWS))


if __name__ == "__main__":
    main()
