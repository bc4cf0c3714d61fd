#!/usr/bin/python3
"""Writes the world's node templates (data/Prefab/...) and their materials (data/Material/...).

Everything is built from the renderer's unit primitives. Sizes are in world units at the size the
camera sees them: an object's tallest dimension follows the level ladder (0.5, 1, 1.6, 2.5, 4).
Run from anywhere: /usr/bin/python3 tools/prefabs/make_prefabs.py
"""

import json
import math
import pathlib
import shutil

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"

FLAT = "Material/Prop_Flat"
SMOOTH = "Material/Prop_Smooth"
UNLIT = "Material/Prop_Unlit"

LEVEL_HEIGHT = {1: 0.5, 2: 1.0, 3: 1.6, 4: 2.5, 5: 4.0}

# Object kinds as the game numbers them.
STATIC, PLANE, MOVE, TRAFFIC = 0, 1, 2, 3


# ---------------------------------------------------------------- colours and nodes

def shade(hex_colour, factor):
    """Darker (factor < 1) or lighter (factor > 1) version of "#RRGGBB"."""
    rgb = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor <= 1:
        rgb = [c * factor for c in rgb]
    else:
        rgb = [c + (255 - c) * (factor - 1) for c in rgb]
    return "#" + "".join(f"{max(0, min(255, round(c))):02X}" for c in rgb)


def r(v):
    return [round(x, 4) for x in v]


def node(name, pos=None, rot=None, scale=None, comps=None, kids=None, tag=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if tag:
        n["tag"] = tag
    if pos is not None and any(pos):
        n["position"] = r(pos)
    if rot is not None and any(rot):
        n["rotation"] = r(rot)
    if scale is not None:
        n["scale"] = r(scale)
    if comps:
        n["components"] = comps
    if kids:
        n["children"] = kids
    return n


def renderer(prim, color=None, mat=FLAT):
    c = {"type": "MeshRenderer", "mesh": prim, "material": mat}
    if color:
        c["color"] = color
    return c


def part(name, prim, pos, size, color, rot=None, mat=FLAT):
    """A leaf node showing one primitive of the given size."""
    return node(name, pos, rot, size, [renderer(prim, color, mat)])


def group(name, kids, pos=None, rot=None):
    return node(name, pos, rot, kids=kids)


# ---------------------------------------------------------------- shared pieces

def wheel(name, x, y, z, d, w, color="#26262B"):
    return part(name, "cylinder", (x, y, z), (d, w, d), color, rot=(0, 0, 90))


def four_wheels(length, width, d, y=None, color="#26262B"):
    y = d / 2 if y is None else y
    zs = (length * 0.32, -length * 0.32)
    return [wheel(f"Wheel{i}", sx * width / 2, y, z, d, d * 0.45, color)
            for i, (sx, z) in enumerate((sx, z) for z in zs for sx in (-1, 1))]


def side_windows(prefix, y, h, zs, x, w, color="#BFE6FF", depth=0.02):
    """Windows on a face at constant x (left or right side)."""
    return [part(f"{prefix}{i}", "box", (x, y, z), (depth, h, w), color) for i, z in enumerate(zs)]


def spread(count, span):
    """count centres evenly spread over [-span/2, span/2]."""
    if count == 1:
        return [0.0]
    return [-span / 2 + span * i / (count - 1) for i in range(count)]


def blob(radius, opacity=0.35, y=0.02):
    return node("shadow", (0, y, 0), comps=[{"type": "BlobShadow", "radius": round(radius, 3),
                                              "opacity": opacity}])


def particles(**fields):
    return {"type": "ParticleSystem", **fields}


# ---------------------------------------------------------------- animations

def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [r(k) for k in keys]}


def swing(path, angle, length, axis=0, phase=0.0, base=(0, 0, 0)):
    """A rotation that swings +angle / -angle about one axis over one loop."""
    def at(a):
        v = list(base)
        v[axis] += a
        return v
    keys = [[0] + at(angle * math.cos(phase)), [length / 2] + at(-angle * math.cos(phase)),
            [length] + at(angle * math.cos(phase))]
    return track(path, "rotation", keys)


def bob(path, height, length, base_y):
    return track(path, "position", [[0, 0, base_y, 0], [length / 2, 0, base_y + height, 0],
                                    [length, 0, base_y, 0]])


def walker_animator(limbs_a, limbs_b, body_y, size, move_angle=35, extra=None, walk=0.5):
    """Clips idle / move / retreat / fall for a walker; limbs_a and limbs_b swing in opposition."""
    move = [swing(p, move_angle, walk) for p in limbs_a] + [swing(p, -move_angle, walk) for p in limbs_b]
    move.append(bob("Body", size * 0.04, walk / 2, body_y))
    flail = [swing(p, 70, 0.3) for p in limbs_a] + [swing(p, -70, 0.3) for p in limbs_b]
    clips = {
        "idle": {"length": 1.2, "loop": True, "tracks": [bob("Body", size * 0.02, 1.2, body_y)]},
        "move": {"length": walk, "loop": True, "tracks": move},
        "retreat": {"length": 0.6, "loop": True, "tracks": [
            track("Body", "rotation", [[0, -12, 0, 0], [0.3, -18, 0, 0], [0.6, -12, 0, 0]]),
            track("Body", "position", [[0, 0, body_y, -size * 0.05], [0.3, 0, body_y + size * 0.05, -size * 0.1],
                                       [0.6, 0, body_y, -size * 0.05]])]},
        "fall": {"length": 0.3, "loop": True, "tracks": flail},
    }
    if extra:
        for clip, tracks in extra.items():
            clips[clip]["tracks"] += tracks
    return {"type": "Animator", "initial": "idle", "clips": clips,
            "triggers": {"move": "move", "retreat": "retreat", "fall": "fall"}}


# ---------------------------------------------------------------- catchable objects

def catchable(kind, level, body, size, grabs, *, animator=None, human=False, animal=False, dog=False,
              hover=0.0, mass=1.0, ring=None):
    """Wraps the visuals of one object: root with its info, body and collider; AimTarget at the first
    grab point; grab markers under Item/Target (the "Center" one first); shadow; Sign for walkers.
    size = (width, height, length) of the object; grabs = grab points (the first is the centre), all
    measured from the object's base. The root sits at the object's middle, raised there by the info's
    offset: carried at a tentacle's tip it stays well above the ground, and only an object that sinks into
    the hole passes below y = 0, where the game pays for it."""
    w, h, l = size
    lift = h / 2
    # The grab markers are flat bands in the holding tentacle's colour: around people and buildings (grab
    # points one above the other), around the cross-section of anything else (grab points along its length).
    upright = human or kind == STATIC
    ring = ring or (math.hypot(w, l) * 0.9 if upright else math.hypot(w, h) * 1.05)
    markers = []
    for i, g in enumerate(grabs):
        markers.append(node("Center" if i == 0 else f"Grab{i}", g, rot=None if upright else (90, 0, 0),
                            scale=(ring, ring * 0.3, ring),
                            comps=[{"type": "TargetProxy"}, renderer("torus", None, "Material/Tentacle_1")],
                            tag="Center" if i == 0 else None, active=False))
    item_comps = [animator] if animator else None
    item = node("Item", (0, -lift, 0), comps=item_comps, kids=body + [node("Target", kids=markers)])
    aim = grabs[0]
    # Aircraft hold their middle 4 above the road, whatever the offset: their shadow lies that far down.
    kids = [node("AimTarget", (aim[0], aim[1] - lift, aim[2])),
            blob(max(w, l) * 0.6, 0.4, 0.02 - (hover or lift)), item]
    if kind == MOVE:
        kids.append(node("Sign", (0, h * 1.15 + 0.15 - lift, 0)))
    info = {"type": "ObjectInfoProxy", "objectType": kind, "offset": r((0, lift, 0)), "level": level,
            "isHuman": human, "isAnimal": animal, "isDog": dog}
    return node("Object", comps=[
        info,
        {"type": "Rigidbody", "useGravity": True, "isKinematic": False, "mass": mass},
        {"type": "BoxCollider", "center": [0, 0, 0], "size": r((w, h, l)), "isTrigger": False},
    ], kids=kids)


# People: capsule body, sphere head, two-tone clothes; facing +z (the way they walk).

def person(height, shirt, trousers, skin="#F2C9A0", hair="#4A3222", dress=False, long_hair=False,
           cap=None):
    s = height / 0.5
    leg_h, hip = 0.17 * s, 0.19 * s
    legs = []
    for side, x in (("L", -0.035 * s), ("R", 0.035 * s)):
        legs.append(group(f"Leg{side}", [part("Mesh", "capsule", (0, -leg_h / 2, 0), (0.06 * s, leg_h / 2, 0.06 * s),
                                             trousers if not dress else skin, mat=SMOOTH),
                                        part("Shoe", "box", (0, -leg_h + 0.01 * s, 0.015 * s),
                                             (0.06 * s, 0.03 * s, 0.09 * s), "#2B2B30")], pos=(x, hip, 0)))
    arms = []
    for side, x in (("L", -0.095 * s), ("R", 0.095 * s)):
        arms.append(group(f"Arm{side}", [part("Mesh", "capsule", (0, -0.07 * s, 0), (0.045 * s, 0.075 * s, 0.045 * s),
                                             shirt, mat=SMOOTH),
                                        part("Hand", "sphere", (0, -0.15 * s, 0), (0.045 * s,) * 3, skin, mat=SMOOTH)],
                          pos=(x, 0.36 * s, 0)))
    torso = [part("Torso", "capsule", (0, 0.28 * s, 0), (0.16 * s, 0.09 * s, 0.11 * s), shirt, mat=SMOOTH)]
    if dress:
        torso.append(part("Skirt", "cone", (0, 0.19 * s, 0), (0.2 * s, 0.14 * s, 0.17 * s), trousers, mat=SMOOTH))
    # A big head reads as a person from far away.
    head = [part("Head", "sphere", (0, 0.425 * s, 0), (0.15 * s,) * 3, skin, mat=SMOOTH),
            part("Hair", "sphere", (0, 0.455 * s, -0.012 * s), (0.16 * s, 0.1 * s, 0.16 * s), hair, mat=SMOOTH)]
    if long_hair:
        head.append(part("Ponytail", "box", (0, 0.39 * s, -0.07 * s), (0.12 * s, 0.14 * s, 0.035 * s), hair))
    if cap:
        head += [part("Cap", "sphere", (0, 0.47 * s, 0), (0.16 * s, 0.08 * s, 0.16 * s), cap, mat=SMOOTH),
                 part("Peak", "box", (0, 0.462 * s, 0.085 * s), (0.12 * s, 0.012 * s, 0.08 * s), cap)]
    body = group("Body", torso + head + legs + arms)
    anim = walker_animator(["Body/LegL", "Body/ArmR"], ["Body/LegR", "Body/ArmL"], 0, height)
    return [body], anim


def walker(level, body_anim, size, grabs, **flags):
    body, anim = body_anim
    return catchable(MOVE, level, body, size, grabs, animator=anim, **flags)


def human(level, height, **look):
    return walker(level, person(height, **look), (0.22 * height / 0.5, height, 0.12 * height / 0.5),
                  [(0, height * 0.6, 0), (0, height * 0.3, 0), (0, height * 0.85, 0)], human=True)


# Animals: boxy body on four legs, a readable head and tail; facing +z.

def quadruped(length, height, coat, *, head_size=None, snout=None, ears="cone", tail_up=False, spots=None,
              legs_len=None, head_lift=0.0, extra=()):
    legs_len = legs_len or height * 0.45
    body_h = height - legs_len - (head_size or 0) * 0.3 - head_lift
    body_w = length * 0.42
    body_y = legs_len + body_h / 2
    head_size = head_size or body_h * 1.1
    trunk = [part("Trunk", "box", (0, body_y, 0), (body_w, body_h, length * 0.7), coat)]
    if spots:
        trunk += [part(f"Spot{i}", "box", (sx * body_w * 0.51, body_y + dy * body_h, dz * length),
                       (0.02 * length, body_h * 0.4, length * 0.16), spots)
                  for i, (sx, dy, dz) in enumerate(((-1, 0.1, 0.1), (1, -0.05, -0.12), (-1, -0.1, -0.2),
                                                    (1, 0.15, 0.15)))]
        # and on the back, which is what the camera sees most of
        trunk += [part(f"BackSpot{i}", "box", (dx * body_w, body_y + body_h * 0.51, dz * length),
                       (body_w * 0.4, 0.02 * length, length * 0.18), spots)
                  for i, (dx, dz) in enumerate(((-0.2, 0.12), (0.22, -0.1), (-0.05, -0.25)))]
    hz, hy = length * 0.42, body_y + body_h * 0.55 + head_lift
    head = [part("Head", "box", (0, hy, hz), (head_size * 0.9, head_size, head_size), coat)]
    if head_lift:
        neck_h = head_lift + body_h * 0.6
        head.append(part("Neck", "box", (0, hy - neck_h / 2, hz - head_size * 0.35),
                         (head_size * 0.6, neck_h, head_size * 0.7), coat, rot=(-15, 0, 0)))
    if snout:
        head.append(part("Snout", "box", (0, hy - head_size * 0.2, hz + head_size * 0.55),
                         (head_size * 0.55, head_size * 0.45, head_size * 0.4), snout))
    for i, x in enumerate((-head_size * 0.3, head_size * 0.3)):
        if ears == "cone":
            head.append(part(f"Ear{i}", "cone", (x * 1.1, hy + head_size * 0.65, hz - head_size * 0.1),
                             (head_size * 0.38, head_size * 0.45, head_size * 0.25), coat))
        else:
            head.append(part(f"Ear{i}", "box", (x * 1.6, hy + head_size * 0.1, hz - head_size * 0.1),
                             (head_size * 0.12, head_size * 0.5, head_size * 0.3), shade(coat, 0.7)))
        head.append(part(f"Eye{i}", "sphere", (x * 0.8, hy + head_size * 0.15, hz + head_size * 0.5),
                         (head_size * 0.16,) * 3, "#1C1C1C", mat=SMOOTH))
    tail_rot = (40, 0, 0) if tail_up else (-40, 0, 0)
    tail_len = length * (0.4 if tail_up else 0.26)
    tail = [group("Tail", [part("Mesh", "cylinder", (0, 0, -tail_len / 2), (length * 0.06, tail_len, length * 0.06),
                                 coat, rot=(90, 0, 0))],
                  pos=(0, body_y + body_h * 0.3, -length * 0.35), rot=tail_rot)]
    legs = []
    for name, x, z in (("LegFL", -1, 1), ("LegFR", 1, 1), ("LegBL", -1, -1), ("LegBR", 1, -1)):
        legs.append(group(name, [part("Mesh", "box", (0, -legs_len / 2, 0),
                                      (body_w * 0.3, legs_len, body_w * 0.3), shade(coat, 0.85))],
                          pos=(x * body_w * 0.3, legs_len, z * length * 0.26)))
    body = group("Body", trunk + head + tail + legs + list(extra))
    anim = walker_animator(["Body/LegFL", "Body/LegBR"], ["Body/LegFR", "Body/LegBL"], 0, height,
                           extra={"move": [swing("Body/Tail", 20, 0.5, axis=1, base=tail_rot)]})
    return [body], anim


def animal(level, length, height, dog=False, **look):
    return walker(level, quadruped(length, height, **look), (length * 0.45, height, length),
                  [(0, height * 0.6, 0), (0, height * 0.6, length * 0.3), (0, height * 0.6, -length * 0.3)],
                  animal=True, dog=dog)


# Vehicles: body box, cabin box, four dark wheels, windows as lighter panels. Nose toward -z (oncoming).

def car(length, colour, *, roof=None, sign=None, stripe=None):
    s = length / 0.55
    w, d = 0.26 * s, 0.11 * s
    parts = [part("Chassis", "box", (0, 0.1 * s, 0), (w, 0.1 * s, length), colour),
             part("Cabin", "box", (0, 0.19 * s, 0.03 * s), (w * 0.86, 0.09 * s, length * 0.55), roof or colour),
             part("Windscreen", "box", (0, 0.19 * s, -0.12 * s - 0.012), (w * 0.78, 0.07 * s, 0.02), "#BFE6FF"),
             part("Rear", "box", (0, 0.19 * s, 0.18 * s + 0.012), (w * 0.78, 0.07 * s, 0.02), "#BFE6FF"),
             *side_windows("WinL", 0.19 * s, 0.065 * s, (-0.05 * s, 0.09 * s), -w * 0.44, 0.11 * s),
             *side_windows("WinR", 0.19 * s, 0.065 * s, (-0.05 * s, 0.09 * s), w * 0.44, 0.11 * s),
             part("LampL", "box", (-w * 0.33, 0.1 * s, -length / 2 - 0.01), (0.05 * s, 0.03 * s, 0.02), "#FFF6C8"),
             part("LampR", "box", (w * 0.33, 0.1 * s, -length / 2 - 0.01), (0.05 * s, 0.03 * s, 0.02), "#FFF6C8"),
             *four_wheels(length, w, d)]
    if sign:
        parts.append(part("Sign", "box", (0, 0.25 * s, 0.03 * s), (0.1 * s, 0.04 * s, 0.05 * s), sign))
    if stripe:
        parts += [part(f"Check{i}", "box", (sx * w * 0.505, 0.1 * s, z), (0.01, 0.025 * s, 0.04 * s),
                       stripe if i % 2 else "#222222")
                  for i, (sx, z) in enumerate((sx, z) for sx in (-1, 1) for z in spread(6, length * 0.8))]
    return parts, (w, 0.25 * s, length)


def box_vehicle(length, height, width, colour, cab_colour=None, *, cab_len=None, windows=0, wheel_d=None,
                extra=()):
    """Van, bus, truck, fire engine: one long body (or a cab and a load), windows along the sides."""
    wheel_d = wheel_d or height * 0.28
    floor = wheel_d * 0.55
    parts = []
    if cab_len:
        cab_h = height * 0.72
        parts += [part("Cab", "box", (0, floor + cab_h / 2, -length / 2 + cab_len / 2), (width, cab_h, cab_len),
                       cab_colour or colour),
                  part("Windscreen", "box", (0, floor + cab_h * 0.7, -length / 2 - 0.005),
                       (width * 0.8, cab_h * 0.3, 0.02), "#BFE6FF"),
                  part("Load", "box", (0, floor + height / 2, cab_len / 2 + 0.02),
                       (width, height - floor * 0.4, length - cab_len - 0.04), colour)]
    else:
        parts += [part("Hull", "box", (0, floor + (height - floor) / 2, 0), (width, height - floor, length), colour),
                  part("Windscreen", "box", (0, floor + (height - floor) * 0.72, -length / 2 - 0.005),
                       (width * 0.84, (height - floor) * 0.35, 0.02), "#BFE6FF")]
    if windows:
        zs = spread(windows, length * 0.7)
        wy = floor + (height - floor) * 0.68
        wh = (height - floor) * 0.3
        ww = length * 0.7 / windows * 0.75
        parts += side_windows("WinL", wy, wh, zs, -width / 2 - 0.005, ww)
        parts += side_windows("WinR", wy, wh, zs, width / 2 + 0.005, ww)
    parts += [part("LampL", "box", (-width * 0.35, floor + 0.06 * height, -length / 2 - 0.005),
                   (width * 0.16, height * 0.06, 0.02), "#FFF6C8"),
              part("LampR", "box", (width * 0.35, floor + 0.06 * height, -length / 2 - 0.005),
                   (width * 0.16, height * 0.06, 0.02), "#FFF6C8")]
    parts += four_wheels(length, width, wheel_d)
    parts += list(extra)
    return parts, (width, height, length)


def vehicle(level, built):
    parts, (w, h, l) = built
    return catchable(TRAFFIC, level, parts, (w, h, l), [(0, h * 0.55, 0), (0, h * 0.6, l * 0.3),
                                                        (0, h * 0.6, -l * 0.3)], mass=level * 2)


# Buildings and props for the left side: door toward -x (the Item node turns it toward the road).

def building(width, height, depth, wall, roof, *, roof_h=None, floors=1, roof_kind="prism", door="#7A4A2A",
             window="#BFE6FF", extra=()):
    parts = [part("Walls", "box", (0, height / 2, 0), (width, height, depth), wall),
             part("Base", "box", (0, height * 0.03, 0), (width * 1.03, height * 0.06, depth * 1.03), shade(wall, 0.7))]
    roof_h = roof_h if roof_h is not None else height * 0.45
    if roof_kind == "prism":
        parts.append(part("Roof", "prism", (0, height + roof_h / 2, 0), (width * 1.12, roof_h, depth * 1.1), roof))
    elif roof_kind == "pyramid":
        parts.append(part("Roof", "cone", (0, height + roof_h / 2, 0), (max(width, depth) * 1.3, roof_h,
                                                                          max(width, depth) * 1.3), roof))
    else:
        parts.append(part("Roof", "box", (0, height + roof_h / 2, 0), (width * 1.04, roof_h, depth * 1.04), roof))
    storey = height / floors
    door_h = min(storey * 0.7, 0.5 * height)
    parts.append(part("Door", "box", (-width / 2 - 0.01, door_h / 2, 0), (0.03, door_h, min(depth * 0.22, storey * 0.45)),
                      door))
    # Windows as a grid of few nodes: one glass band round the building per floor, and wall piers through
    # the building (each covers two opposite faces) that split the bands into panes.
    wh, ww = storey * 0.35, storey * 0.3
    for f in range(floors):
        parts.append(part(f"Glass{f}", "box", (0, storey * (f + 0.6), 0), (width + 0.02, wh, depth + 0.02), window))
    bottom, top = storey * 0.6 - wh / 2 - 0.01, storey * (floors - 0.4) + wh / 2 + 0.01
    for axis, span, across in (("X", width, depth), ("Z", depth, width)):
        centres = spread(max(2, round(span / storey * 1.2)), span * 0.65)
        edges = [-span / 2] + [e for c in centres for e in (c - ww / 2, c + ww / 2)] + [span / 2]
        for k in range(0, len(edges), 2):
            mid, size = (edges[k] + edges[k + 1]) / 2, edges[k + 1] - edges[k]
            pos = (mid, (bottom + top) / 2, 0) if axis == "X" else (0, (bottom + top) / 2, mid)
            dims = (size, top - bottom, across + 0.04) if axis == "X" else (across + 0.04, top - bottom, size)
            parts.append(part(f"Pier{axis}{k // 2}", "box", pos, dims, wall))
    parts += list(extra)
    return parts


def static(level, parts, size, grabs=None):
    w, h, l = size
    grabs = grabs or [(0, h * 0.5, 0), (0, h * 0.25, 0), (0, h * 0.75, 0)]
    return catchable(STATIC, level, parts, size, grabs, mass=level * 3)


# Aircraft: fuselage along z, nose toward -z; the kind holds them 4 units above the road.

def aircraft(length, colour, *, wing, tail_colour=None, engines=0, windows=0, props=False):
    rad = length * 0.11
    parts = [part("Fuselage", "capsule", (0, 0, 0), (rad * 2, length / 2 - rad, rad * 2), colour, rot=(90, 0, 0),
                  mat=SMOOTH),
             part("Nose", "sphere", (0, -rad * 0.1, -length / 2 + rad * 0.6), (rad * 1.6, rad * 1.2, rad * 0.6),
                  "#BFE6FF", mat=SMOOTH),
             part("Fin", "box", (0, rad * 1.6, length * 0.4), (rad * 0.25, rad * 2.4, length * 0.14),
                  tail_colour or colour)]
    if wing:   # a helicopter has none
        parts += [part("Wing", "box", (0, -rad * 0.3, -length * 0.04), (wing, rad * 0.25, length * 0.2), colour),
                  part("Tailplane", "box", (0, rad * 0.4, length * 0.42), (wing * 0.36, rad * 0.2, length * 0.1),
                       tail_colour or colour)]
    if engines:
        for i, x in enumerate(spread(engines, wing * 0.55) if engines > 1 else [0]):
            if abs(x) < rad:
                continue
            parts.append(part(f"Engine{i}", "cylinder", (x, -rad * 0.9, -length * 0.08),
                              (rad * 0.7, length * 0.14, rad * 0.7), "#8C96A6", rot=(90, 0, 0), mat=SMOOTH))
    if props:
        parts.append(part("Propeller", "box", (0, 0, -length / 2 - 0.02), (length * 0.35, length * 0.04, 0.02),
                          "#333333"))
    if windows:
        zs = spread(windows, length * 0.6)
        parts += side_windows("WinL", rad * 0.3, rad * 0.45, zs, -rad * 1.0, rad * 0.4)
        parts += side_windows("WinR", rad * 0.3, rad * 0.45, zs, rad * 1.0, rad * 0.4)
    return parts, (wing, rad * 4, length)


def flyer(level, built, body_width):
    parts, (w, h, l) = built
    body = group("Body", parts, pos=(0, h * 0.5, 0))
    grabs = [(0, h * 0.5, 0), (0, h * 0.5, l * 0.25), (0, h * 0.5, -l * 0.25)]
    return catchable(PLANE, level, [body], (w, h, l), grabs, hover=4.0, mass=level * 2, ring=body_width * 1.4)


def rotor(name, pos, span, colour="#333333", rate=720):
    return node(name, pos, comps=[{"type": "RotateProxy", "speed": [0, rate, 0]}], kids=[
        part("BladeA", "box", (0, 0, 0), (span, span * 0.012 + 0.01, span * 0.06), colour),
        part("BladeB", "box", (0, 0, 0), (span * 0.06, span * 0.012 + 0.01, span), colour)])


def tree_parts(height, trunk="#8B5A2B", leaves="#3FA34D", kind="round"):
    t = height * 0.35
    parts = [part("Trunk", "cylinder", (0, t / 2, 0), (height * 0.1, t, height * 0.1), trunk)]
    if kind == "pine":
        for i, (y, sz) in enumerate(((0.45, 0.62), (0.65, 0.46), (0.85, 0.3))):
            parts.append(part(f"Leaves{i}", "cone", (0, height * y, 0), (height * sz, height * 0.32, height * sz), leaves))
    else:
        parts += [part("Crown", "sphere", (0, height * 0.62, 0), (height * 0.62, height * 0.6, height * 0.62), leaves,
                       mat=SMOOTH),
                  part("Crown2", "sphere", (height * 0.14, height * 0.78, height * 0.05), (height * 0.38,) * 3,
                       shade(leaves, 1.15), mat=SMOOTH)]
    return parts


# ---------------------------------------------------------------- the catalogue

def catalogue():
    h1, h2, h3, h4, h5 = (LEVEL_HEIGHT[i] for i in range(1, 6))
    cat = {1: {}, 2: {}, 3: {}, 4: {}, 5: {}}

    # Level 1: people, pets, a bench; 7 and 8 are the vehicles of the traffic formations.
    cat[1][1] = human(1, h1, shirt="#2F7FD8", trousers="#33415C")                       # man
    cat[1][2] = human(1, h1 * 0.94, shirt="#E84A7F", trousers="#7B3FA0", hair="#8A4B1E", dress=True,
                      long_hair=True)                                                      # woman
    cat[1][3] = human(1, h1 * 0.72, shirt="#FFC93C", trousers="#3B8EDB", cap="#E53935")   # child
    cat[1][4] = animal(1, 0.42, 0.3, coat="#F39A3D", ears="cone", tail_up=True, head_size=0.13,
                       spots="#C96E1E", legs_len=0.1)                                      # cat
    cat[1][5] = animal(1, 0.5, 0.36, dog=True, coat="#B07A4A", snout="#8A5A33", ears="flop",
                       head_size=0.15, tail_up=True, legs_len=0.13,
                       extra=[part("Collar", "box", (0, 0.27, 0.16), (0.13, 0.03, 0.04), "#E53935")])  # dog
    bench = [part("Seat", "box", (0, 0.14, 0), (0.18, 0.03, 0.6), "#B5773A"),
             part("Back", "box", (0.08, 0.26, 0), (0.03, 0.14, 0.6), "#B5773A"),
             *[part(f"Leg{i}", "box", (0, 0.065, z), (0.16, 0.13, 0.03), "#3A3F47") for i, z in enumerate((-0.26, 0.26))],
             part("Bin", "cylinder", (0, 0.13, 0.42), (0.14, 0.26, 0.14), "#3E8E4E"),
             part("BinLid", "cylinder", (0, 0.27, 0.42), (0.16, 0.02, 0.16), "#2D6B3A")]
    cat[1][6] = static(1, bench, (0.2, 0.34, 0.8))                                         # bench and bin
    cat[1][7] = vehicle(1, car(0.55, "#E53935"))                                           # small car
    cat[1][8] = vehicle(1, car(0.58, "#FFC107", sign="#FFFFFF", stripe="#FFFFFF"))        # taxi

    # Level 2: farm animals, kiosk, tree, drone, van.
    cat[2][1] = animal(2, 1.15, 0.9, coat="#F4F4F4", spots="#2B2B2B", snout="#F2A7B5", ears="flop",
                       head_size=0.3, extra=[part(f"Horn{i}", "cone", (x, 0.98, 0.48), (0.06, 0.14, 0.06), "#FFF8E1")
                                             for i, x in enumerate((-0.1, 0.1))])        # cow
    cat[2][2] = animal(2, 1.1, 1.1, coat="#8D5A2B", snout="#6B4220", ears="cone", head_size=0.24,
                       legs_len=0.45, head_lift=0.2,
                       extra=[part("Mane", "box", (0, 0.92, 0.32), (0.05, 0.3, 0.1), "#3B2412", rot=(-15, 0, 0))])  # horse
    kiosk = building(0.75, 0.7, 0.75, "#4FC3F7", "#E53935", roof_h=0.25,
                     extra=[part("Counter", "box", (-0.42, 0.4, 0), (0.12, 0.05, 0.5), "#FFFFFF"),
                            part("Awning", "box", (-0.45, 0.65, 0), (0.18, 0.03, 0.7), "#FFFFFF")])
    cat[2][3] = static(2, kiosk, (0.8, 0.95, 0.8))                                         # kiosk
    cat[2][4] = static(2, tree_parts(1.05), (0.65, 1.05, 0.65))                           # tree
    drone = ([part("Hub", "box", (0, 0, 0), (0.3, 0.12, 0.3), "#37474F"),
              part("Camera", "sphere", (0, -0.09, -0.08), (0.1,) * 3, "#111111", mat=SMOOTH),
              *[part(f"Arm{i}", "box", (0, 0, 0), (0.95, 0.04, 0.05), "#546E7A", rot=(0, a, 0))
                for i, a in enumerate((45, -45))],
              *[rotor(f"Rotor{i}", (x * 0.34, 0.05, z * 0.34), 0.36, "#CFD8DC")
                for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))],
              part("Lamp", "sphere", (0, 0.07, -0.16), (0.05,) * 3, "#FF3B30", mat=UNLIT)],
             (1.0, 0.25, 1.0))
    cat[2][5] = flyer(2, drone, 0.35)                                                            # drone
    cat[2][6] = vehicle(2, box_vehicle(1.1, 0.72, 0.5, "#F5F5F5", windows=0,
                                       extra=[part("Stripe", "box", (0, 0.42, 0), (0.51, 0.08, 0.9), "#1E88E5")]))  # van

    # Level 3: elephant, cottage, bus stop, helicopter, bus, truck.
    cat[3][1] = animal(3, 1.7, 1.6, coat="#9EA7B3", ears="flop", head_size=0.6, legs_len=0.6,
                       extra=[part("Nose", "cylinder", (0, 1.05, 1.06), (0.17, 0.75, 0.17), "#8E97A3", rot=(12, 0, 0)),
                              part("TuskL", "cone", (-0.16, 1.2, 1.05), (0.07, 0.28, 0.07), "#FFFDE7", rot=(60, 0, 0)),
                              part("TuskR", "cone", (0.16, 1.2, 1.05), (0.07, 0.28, 0.07), "#FFFDE7", rot=(60, 0, 0)),
                              part("EarBigL", "box", (-0.32, 1.45, 0.5), (0.05, 0.6, 0.5), "#8E97A3", rot=(0, -25, 0)),
                              part("EarBigR", "box", (0.32, 1.45, 0.5), (0.05, 0.6, 0.5), "#8E97A3", rot=(0, 25, 0))])  # elephant
    cat[3][2] = static(3, building(1.3, 0.9, 1.2, "#FFF3D6", "#C0392B", roof_h=0.6,
                                   extra=[part("Chimney", "box", (0.25, 1.35, 0.3), (0.15, 0.35, 0.15), "#8D4B3A")]),
                       (1.45, 1.6, 1.3))                                                   # cottage
    shelter = [part("Roof", "box", (0, 1.15, 0), (0.6, 0.06, 1.3), "#2E7D32"),
               part("Back", "box", (0.27, 0.62, 0), (0.04, 1.0, 1.2), "#A5D6F5"),
               *[part(f"Post{i}", "box", (-0.27, 0.57, z), (0.05, 1.15, 0.05), "#424242") for i, z in enumerate((-0.6, 0.6))],
               part("Bench", "box", (0.12, 0.3, 0), (0.22, 0.05, 1.0), "#B5773A"),
               part("Pole", "cylinder", (-0.3, 0.8, -0.8), (0.05, 1.6, 0.05), "#616161"),
               part("Sign", "cylinder", (-0.3, 1.45, -0.8), (0.3, 0.04, 0.3), "#1E88E5", rot=(0, 0, 90)),
               part("Waiting", "capsule", (0.05, 0.5, 0.3), (0.14, 0.16, 0.14), "#E84A7F", mat=SMOOTH),
               part("WaitingHead", "sphere", (0.05, 0.75, 0.3), (0.12,) * 3, "#F2C9A0", mat=SMOOTH)]
    cat[3][3] = static(3, shelter, (0.7, 1.6, 1.75))                                        # bus stop
    heli = aircraft(1.5, "#E53935", wing=0, tail_colour="#B71C1C", windows=0)
    heli[0].extend([part("Bubble", "sphere", (0, 0, -0.55), (0.5, 0.42, 0.55), "#BFE6FF", mat=SMOOTH),
                    part("Mast", "cylinder", (0, 0.3, -0.05), (0.06, 0.2, 0.06), "#333333"),
                    rotor("Rotor", (0, 0.42, -0.05), 1.7),
                    part("SkidL", "box", (-0.25, -0.33, -0.1), (0.04, 0.04, 0.9), "#333333"),
                    part("SkidR", "box", (0.25, -0.33, -0.1), (0.04, 0.04, 0.9), "#333333")])
    cat[3][4] = flyer(3, (heli[0], (1.7, 0.9, 1.6)), 0.5)                                       # helicopter
    cat[3][5] = vehicle(3, box_vehicle(1.85, 1.05, 0.8, "#FFB300", windows=5,
                                       extra=[part("Band", "box", (0, 0.42, 0), (0.81, 0.07, 1.86), "#E65100")]))  # bus
    cat[3][6] = vehicle(3, box_vehicle(1.95, 1.1, 0.8, "#ECEFF1", "#1565C0", cab_len=0.6))  # truck

    # Level 4: house, water tower, shop, small aircraft, fire engine.
    cat[4][1] = static(4, building(2.0, 1.4, 1.8, "#FFE0B2", "#6D4C41", roof_h=1.0, floors=2,
                                   extra=[part("Chimney", "box", (0.3, 2.1, 0.5), (0.22, 0.5, 0.22), "#8D4B3A"),
                                          part("Garage", "box", (-1.01, 0.35, 0.55), (0.03, 0.55, 0.55), "#ECEFF1")]),
                       (2.2, 2.4, 2.0))                                                    # house
    tower = [*[part(f"Leg{i}", "box", (x, 0.7, z), (0.1, 1.4, 0.1), "#8D6E63")
               for i, (x, z) in enumerate(((-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)))],
             part("BraceA", "box", (0, 0.7, -0.5), (1.0, 0.06, 0.06), "#8D6E63"),
             part("BraceB", "box", (0, 0.7, 0.5), (1.0, 0.06, 0.06), "#8D6E63"),
             part("Tank", "cylinder", (0, 1.8, 0), (1.5, 0.9, 1.5), "#90A4AE", mat=SMOOTH),
             part("Band", "cylinder", (0, 1.8, 0), (1.52, 0.14, 1.52), "#546E7A", mat=SMOOTH),
             part("Cap", "cone", (0, 2.4, 0), (1.6, 0.3, 1.6), "#607D8B", mat=SMOOTH)]
    cat[4][2] = static(4, tower, (1.6, 2.55, 1.6))                                         # water tower
    shop = building(2.2, 1.6, 2.0, "#F8BBD0", "#AD1457", roof_kind="flat", roof_h=0.2, floors=2,
                    extra=[part("Awning", "box", (-1.2, 0.78, 0), (0.3, 0.06, 1.8), "#FFFFFF"),
                           part("AwningStripe", "box", (-1.2, 0.8, 0), (0.31, 0.05, 0.9), "#E91E63"),
                           part("Board", "box", (-1.12, 1.95, 0), (0.05, 0.45, 1.5), "#FFEB3B"),
                           part("Window", "box", (-1.11, 0.45, 0.55), (0.03, 0.55, 0.6), "#BFE6FF")])
    cat[4][3] = static(4, shop, (2.3, 2.4, 2.1))                                           # shop
    cat[4][4] = flyer(4, aircraft(2.6, "#FFCA28", wing=2.8, tail_colour="#E53935", windows=4, props=True), 0.6)  # small aircraft
    fire = box_vehicle(2.8, 1.3, 1.0, "#D32F2F", "#B71C1C", cab_len=0.85, extra=[
        part("Ladder", "box", (0, 1.5, 0.4), (0.34, 0.07, 1.9), "#CFD8DC"),
        part("Siren", "box", (0, 1.18, -1.0), (0.4, 0.08, 0.12), "#42A5F5", mat=UNLIT),
        part("Stripe", "box", (0, 0.55, 0.42), (1.01, 0.08, 1.9), "#FFEB3B")])
    cat[4][5] = vehicle(4, fire)                                                           # fire engine

    # Level 5: tower block, church, airliner, tank.
    cat[5][1] = static(5, building(2.4, 3.7, 2.4, "#90A4AE", "#455A64", roof_kind="flat", roof_h=0.25, floors=6,
                                   window="#E3F2FD", door="#37474F"), (2.5, 4.0, 2.5))    # tower block
    church = building(1.8, 1.7, 2.6, "#EDE7D9", "#5D4037", roof_h=0.9, extra=[
        part("Tower", "box", (0, 1.4, -1.5), (0.9, 2.8, 0.9), "#E0D8C8"),
        part("Spire", "cone", (0, 3.4, -1.5), (1.0, 1.2, 1.0), "#5D4037"),
        part("Clock", "cylinder", (-0.46, 2.3, -1.5), (0.4, 0.04, 0.4), "#FFFFFF", rot=(0, 0, 90)),
        part("CrossV", "box", (0, 4.15, -1.5), (0.05, 0.35, 0.05), "#FFD54F"),
        part("CrossH", "box", (0, 4.2, -1.5), (0.05, 0.05, 0.2), "#FFD54F")])
    cat[5][2] = static(5, church, (1.9, 4.2, 3.4))                                         # church
    cat[5][3] = flyer(5, aircraft(4.0, "#FFFFFF", wing=4.2, tail_colour="#1565C0", engines=2, windows=10), 0.9)  # airliner
    tank = [part("Hull", "box", (0, 0.55, 0), (1.9, 0.6, 3.4), "#556B2F"),
            part("Glacis", "prism", (0, 0.78, 1.55), (1.9, 0.3, 0.5), "#4B5F2A"),
            part("TrackL", "box", (-1.05, 0.35, 0), (0.4, 0.7, 3.8), "#2E2E2E"),
            part("TrackR", "box", (1.05, 0.35, 0), (0.4, 0.7, 3.8), "#2E2E2E"),
            *[wheel(f"Road{i}", sx * 1.05, 0.3, z, 0.5, 0.42, "#4A4A4A")
              for i, (sx, z) in enumerate((sx, z) for sx in (-1, 1) for z in spread(5, 3.0))],
            group("Turret", [part("Dome", "box", (0, 0, 0), (1.3, 0.5, 1.5), "#4B5F2A"),
                             part("Barrel", "cylinder", (0, 0.05, 1.5), (0.16, 2.0, 0.16), "#3C4B22", rot=(90, 0, 0)),
                             part("Hatch", "cylinder", (0.3, 0.28, 0.3), (0.4, 0.08, 0.4), "#3C4B22")],
                  pos=(0, 1.1, -0.2))]
    tank_anim = walker_animator([], [], 0, 1.4, walk=2.0, extra={
        "move": [track("Body/Turret", "rotation", [[0, 0, -8, 0], [1.0, 0, 8, 0], [2.0, 0, -8, 0]])],
        "retreat": [track("Body/Turret", "rotation", [[0, 0, 0, 0], [0.3, 0, 25, 0], [0.6, 0, 0, 0]])],
        "fall": [track("Body/Turret", "rotation", [[0, 0, 0, 0], [0.3, 0, 180, 0]])]})
    cat[5][4] = catchable(MOVE, 5, [group("Body", tank)], (2.5, 1.4, 4.0),
                          [(0, 0.9, 0), (0, 0.9, 1.2), (0, 0.9, -1.2)], animator=tank_anim, mass=10)  # tank
    return cat


# ---------------------------------------------------------------- materials

MATERIALS = {
    "Prop_Flat": {"color": "#FFFFFF", "shading": "flat"},
    "Prop_Smooth": {"color": "#FFFFFF", "shading": "smooth"},
    "Prop_Unlit": {"color": "#FFFFFF", "unlit": True},
    "Hole_Black": {"color": "#050507", "unlit": True},
    # World 1's ground cycles through these; each keeps the black hole readable.
    "Color_1": {"color": "#FFB861", "shading": "flat"},
    "Color_2": {"color": "#8EE07F", "shading": "flat"},
    "Color_3": {"color": "#73C7FF", "shading": "flat"},
    "Color_4": {"color": "#FF9CC2", "shading": "flat"},
    "Color_5": {"color": "#C7A6FF", "shading": "flat"},
}
# Tentacle skins by level: a ladder from pink to gold, the same as the windows' tentacle sprites
# (tools/sprites/make_ui_atlas.py), so a new tentacle looks in the hole as it did in its window.
TENTACLE_COLOURS = ["#FF6FB5", "#FF9A3C", "#FFD93C", "#5CD65C", "#2EC4B6", "#3D8BFF", "#9B5DE5", "#E0A92E"]
for i, c in enumerate(TENTACLE_COLOURS, 1):
    MATERIALS[f"Tentacle_{i}"] = {"color": c, "shading": "smooth"}


# ---------------------------------------------------------------- worlds

TILE_LENGTH, STRIP_LENGTH = 49.9, 99.9
TILE_WIDTH = 260.0
TILES, STRIPS = 6, 4
HOLE_Z = 10.0   # the hole ahead of the world root: centred in view under the game camera
ROAD = 3.6      # half width of the road: lanes, traffic and aircraft fit inside


def tile_part(name, prim, pos, size, color, mat=FLAT):
    """A part under a ground tile, whose node is scaled to the tile's size: undo that scale."""
    sx, sz = TILE_WIDTH, TILE_LENGTH
    return part(name, prim, (pos[0] / sx, pos[1], pos[2] / sz), (size[0] / sx, size[1], size[2] / sz), color, mat=mat)


def on_tile(name, kids, pos):
    """A group of ordinary parts under a ground tile: the group undoes the tile's scale."""
    return node(name, (pos[0] / TILE_WIDTH, pos[1], pos[2] / TILE_LENGTH),
                scale=(1 / TILE_WIDTH, 1, 1 / TILE_LENGTH), kids=kids)


def along_tile(count):
    """count z positions evenly over one tile, none at its seams."""
    step = TILE_LENGTH / count
    return [-TILE_LENGTH / 2 + step * (i + 0.5) for i in range(count)]


def kerbs_and_sides(look):
    return [tile_part("KerbL", "plane", (-ROAD - 0.15, 0.012, 0), (0.3, 1, TILE_LENGTH), look["edge"]),
            tile_part("KerbR", "plane", (ROAD + 0.15, 0.012, 0), (0.3, 1, TILE_LENGTH), look["edge"]),
            tile_part("SideL", "plane", (-ROAD - 1.7, 0.011, 0), (2.8, 1, TILE_LENGTH), look["side"]),
            tile_part("SideR", "plane", (ROAD + 1.7, 0.011, 0), (2.8, 1, TILE_LENGTH), look["side"])]


# Each world's road is most of what the camera sees, so each road carries its own pattern.

def city_road(look):
    return [tile_part(f"Dash{i}", "plane", (0, 0.013, z), (0.14, 1, 2.2), look["dash"])
            for i, z in enumerate(along_tile(10))]


def meadow_road(look):
    """A farm track: two dirt ruts with grass between them and tufts in the grass."""
    ruts = [tile_part(f"Rut{i}", "plane", (x, 0.012, 0), (1.5, 1, TILE_LENGTH), look["rut"])
            for i, x in enumerate((-1.8, 1.8))]
    tufts = [tile_part(f"Tuft{i}", "plane", (x, 0.013, z), (0.5, 1, 0.8), shade(look["road"], 0.86))
             for i, (x, z) in enumerate(zip([-3.0, 0.3, 3.0, -0.4, 2.9, 0.2, -3.1, -0.2], along_tile(8)))]
    return ruts + tufts


def snow_road(look):
    """Packed snow: blue-grey tyre tracks, glassy ice patches, banks of fresh snow along the kerbs."""
    tracks = [tile_part(f"Track{i}", "plane", (x, 0.012, 0), (0.5, 1, TILE_LENGTH), look["rut"])
              for i, x in enumerate((-2.4, -1.2, 1.2, 2.4))]
    patches = [tile_part(f"IcePatch{i}", "disc", (x, 0.013, z), (2.2, 1, 3.4), look["dash"])
               for i, (x, z) in enumerate(zip([-1.8, 1.9, -0.6, 2.2, -2.0], along_tile(5)))]
    banks = [on_tile(f"Bank{i}", [part("Snow", "sphere", (0, 0, 0), (1.2, 0.45, 4.2), "#FFFFFF", mat=SMOOTH)],
                     (side * (ROAD + 0.5), 0, z)) for i, (side, z) in enumerate(zip([1, -1] * 4, along_tile(8)))]
    return tracks + patches + banks


def boardwalk_road(look):
    return [tile_part(f"Plank{i}", "plane", (0, 0.013, z), (ROAD * 2, 1, 0.25), look["dash"])
            for i, z in enumerate(along_tile(10))]


def street_lamp(name, side):
    """A lamp on the kerb leaning over the road, its head glowing and a pool of light below it."""
    arm = -side
    return group(name, [part("Pole", "cylinder", (0, 1.3, 0), (0.1, 2.6, 0.1), "#1E2233"),
                        part("Arm", "box", (arm * 0.35, 2.6, 0), (0.8, 0.07, 0.07), "#1E2233"),
                        part("Head", "sphere", (arm * 0.72, 2.55, 0), (0.55, 0.28, 0.45), "#FFF3B0", mat=UNLIT),
                        part("Glow", "disc", (arm * 0.9, 0.02, 0), (3.2, 1, 3.2), "#FFC94A66", mat=UNLIT)])


def night_block(name, width, height, wall, seed):
    """A low block at the kerb, most of its windows lit: low, so that it never hides the hole."""
    rows, cols = max(2, int(height / 1.1)), max(2, int(width / 1.0))
    lit = ["#FFE27A", "#FFD04D", "#FFF2B8", "#3A4060"]

    def row_y(r):
        return 0.8 + r * (height - 1.2) / (rows - 1)

    def col(c):
        return -width / 2 + 0.5 + c * (width - 1.0) / (cols - 1)

    # Windows on the face toward the road and on the one toward the camera.
    windows = [part(f"Win{r}_{c}", "box", (-width / 2 - 0.01, row_y(r), col(c)), (0.02, 0.5, 0.45),
                    lit[(r * 7 + c * 3 + seed) % len(lit)], mat=UNLIT) for r in range(rows) for c in range(cols)]
    windows += [part(f"Front{r}_{c}", "box", (col(c), row_y(r), -width / 2 - 0.01), (0.45, 0.5, 0.02),
                     lit[(r * 5 + c * 2 + seed) % len(lit)], mat=UNLIT) for r in range(rows) for c in range(cols)]
    return group(name, [part("Block", "box", (0, height / 2, 0), (width, height, width), wall),
                        part("Roof", "box", (0, height + 0.05, 0), (width * 1.04, 0.1, width * 1.04),
                             shade(wall, 0.7)),
                        part("Beacon", "sphere", (0, height + 0.3, 0), (0.25,) * 3, "#FF5252", mat=UNLIT)]
                 + windows)


def night_road(look):
    """Dark asphalt under street lamps: a yellow double centre line, white lane marks, a zebra crossing,
    lamps on both kerbs and lit blocks at the right one."""
    kids = [tile_part(f"Centre{i}", "plane", (x, 0.013, 0), (0.1, 1, TILE_LENGTH), look["dash"])
            for i, x in enumerate((-0.12, 0.12))]
    kids += [tile_part(f"Lane{i}_{j}", "plane", (x, 0.013, z), (0.12, 1, 2.0), "#D8DCEA")
             for i, x in enumerate((-1.8, 1.8)) for j, z in enumerate(along_tile(8))]
    kids += [tile_part(f"Zebra{i}", "plane", (-ROAD + 0.45 + i * 0.9, 0.014, 4.0), (0.5, 1, 2.4), "#E6E9F2")
             for i in range(8)]
    kids += [on_tile(f"Lamp{i}", [street_lamp("Lamp", side)], (side * (ROAD + 0.4), 0, z))
             for i, (side, z) in enumerate(zip([1, -1] * 3, along_tile(6)))]
    walls = ["#2E3550", "#3A3550", "#283E52", "#34304A"]
    kids += [on_tile(f"Block{i}", [night_block("Block", w, h, walls[i % 4], i)], (ROAD + 0.5 + w / 2, 0, z))
             for i, (w, h, z) in enumerate(zip([4, 5, 3.5, 4.5, 4], [3.2, 4.0, 2.6, 3.6, 3.0], along_tile(5)))]
    return kids


def windmill(name):
    """A farm windmill: a lattice tower of four legs, a tail vane and a turning wheel of blades."""
    legs = [part(f"Leg{i}", "box", (sx * 0.3, 2.2, sz * 0.3), (0.08, 4.5, 0.08), "#8D6E63",
                 rot=(sz * -4, 0, sx * 4)) for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    wheel = node("Wheel", (-0.25, 4.5, 0), rot=(0, 0, 90), comps=[{"type": "RotateProxy", "speed": [0, 90, 0]}],
                 kids=[part(f"Blade{i}", "box", (0, 0, 0), (0.25, 0.03, 2.6), "#ECEFF1", rot=(0, 30 * i, 0))
                       for i in range(6)])
    return group(name, legs + [part("Hub", "box", (0, 4.5, 0), (0.5, 0.35, 0.35), "#B0BEC5"),
                               part("Vane", "box", (0.7, 4.55, 0), (1.0, 0.5, 0.04), "#C62828"), wheel])


def hay_bale(name, pos):
    return on_tile(name, [part("Bale", "cylinder", (0, 0.45, 0), (0.9, 1.0, 0.9), "#F0C75E", rot=(90, 0, 0)),
                          part("Band", "cylinder", (0, 0.45, 0), (0.93, 0.08, 0.93), "#B8862F", rot=(90, 0, 0))],
                   pos)


def prairie_road(look):
    """Golden grass with a red clay track through it: tall tufts and hay bales on the grass, split-rail
    fences along both kerbs and windmills just beyond the right one."""
    track = look["rut"]
    kids = [tile_part("Track", "plane", (0, 0.012, 0), (4.8, 1, TILE_LENGTH), track),
            tile_part("Crown", "plane", (0, 0.013, 0), (0.8, 1, TILE_LENGTH), shade(track, 0.88))]
    kids += [tile_part(f"Gravel{i}", "plane", (x, 0.013, z), (0.22, 1, 2.6), shade(track, 1.2))
             for i, (x, z) in enumerate(zip([-1.6, 1.1, -0.9, 1.8, -1.9, 0.6, 1.5, -1.2], along_tile(8)))]
    kids += [on_tile(f"Tall{i}", [part(f"Blade{j}", "cone", (dx, 0.22, dz), (0.14, 0.45, 0.14), "#B8892A")
                                       for j, (dx, dz) in enumerate(((0, 0), (0.15, 0.1), (-0.12, 0.12), (0.05, -0.15)))], (x, 0, z))
             for i, (x, z) in enumerate(zip([-3.0, 3.1, -3.2, 2.9, -2.9, 3.2, -3.1, 3.0, -3.0, 3.1],
                                            along_tile(10)))]
    kids += [hay_bale(f"Hay{i}", (x, 0, z)) for i, (x, z) in enumerate(zip([3.05, -3.05, 3.05], along_tile(3)))]
    for side in (-1, 1):
        rails = [part(f"Rail{j}", "box", (0, 0.32 + 0.28 * j, 0), (0.06, 0.07, TILE_LENGTH), "#8B5E34")
                 for j in range(2)]
        posts = [part(f"Post{j}", "box", (0, 0.35, z), (0.12, 0.7, 0.12), "#6D4525")
                 for j, z in enumerate(along_tile(12))]
        kids.append(on_tile("FenceL" if side < 0 else "FenceR", rails + posts, (side * (ROAD + 0.4), 0, 0)))
    kids += [on_tile(f"Windmill{i}", [windmill("Windmill")], (ROAD + 1.0, 0, z)) for i, z in enumerate(along_tile(2))]
    return kids


WORLD_LOOKS = {
    # World 1 recolours its whole tile, so the city road is the tile itself: only kerbs and dashes on it.
    "City": dict(ground=None, road=None, edge="#ECEEF2", dash="#FFFFFF", side="#D9DCE3", pattern=city_road,
                 sun="#FFF4E0", ambient="#A8B4C8"),
    "Grass": dict(ground="#8FD66B", road="#7CC45A", rut="#D9B77E", edge="#9BDD74", side="#8FD66B",
                  pattern=meadow_road, sun="#FFF1C9", ambient="#A9BFA0"),
    "Ice": dict(ground="#EEF6FF", road="#F4F8FC", rut="#B7C9DC", edge="#FFFFFF", dash="#C9ECFA", side="#DDEBF7",
                pattern=snow_road, sun="#E8F2FF", ambient="#B4C6DE"),
    "Sea": dict(ground="#F3DFA2", road="#E2BC86", edge="#A8764A", dash="#C99D66", side="#FBEFC8", water="#4FC3F7",
                pattern=boardwalk_road, sun="#FFF6DD", ambient="#B0C4D6"),
    # Night: the road a lighter slate than the ground so the black hole still stands out on it; a cool
    # moonlight strong enough that every object keeps its colours.
    "Metropolis": dict(ground="#1F2436", road="#4A5068", edge="#8A91AD", dash="#FFC83D", side="#353B52",
                       pattern=night_road, sun="#DCE3FF", ambient="#9AA3D0"),
    "Prairie": dict(ground="#E8C35A", road="#E3B54C", rut="#C07A4A", edge="#D9A84E", side="#E8C35A",
                    pattern=prairie_road,
                    sun="#FFE9B8", ambient="#C2AE8A"),
}


def ground_tile(index, look):
    kids = [tile_part("Road", "plane", (0, 0.01, 0), (ROAD * 2, 1, TILE_LENGTH), look["road"])] if look["road"] else []
    kids += kerbs_and_sides(look) + look["pattern"](look)
    if "water" in look:   # the sea beyond the beach on the right; the landscapes cover the left
        kids.append(tile_part("Water", "plane", (70, 0.011, 0), (120, 1, TILE_LENGTH), look["water"]))
    mat = "Material/Color_1" if look["ground"] is None else FLAT
    return node(f"Tile{index + 1}", scale=(TILE_WIDTH, 1, TILE_LENGTH),
                comps=[renderer("plane", look["ground"], mat)], kids=kids)


FAR_RADIUS, HILL_COUNT = 650.0, 14


def far_land(look):
    """What lies past the road's far end, so that no screen shape sees the background above it: a ground
    to the edge of the view under the tiles, in their colour, and a ring of low hills around the hole whose
    tops stand above the horizon (the tallest phones look straight at it) for any camera height."""
    colour = look["ground"] or look["side"]
    ground = part("Ground", "plane", (0, -0.05, 0), (2 * FAR_RADIUS + 400, 1, 2 * FAR_RADIUS + 400), colour)
    hills = []
    for i in range(HILL_COUNT):
        angle = 2 * math.pi * i / HILL_COUNT
        x, z = FAR_RADIUS * math.sin(angle), HOLE_Z + FAR_RADIUS * math.cos(angle)
        width = 2 * math.pi * FAR_RADIUS / HILL_COUNT * (1.5 + 0.2 * (i % 3))
        hills.append(part(f"Hill{i + 1}", "sphere", (x, 0, z), (width, 110 + 25 * (i % 4), width * 0.6),
                          shade(colour, 0.82 + 0.04 * (i % 3)), rot=(0, math.degrees(angle), 0), mat=SMOOTH))
    return node("Far", kids=[ground, *hills])


def world(name):
    look = WORLD_LOOKS[name]
    tiles = [ground_tile(i, look) for i in range(TILES)]
    strips = [node(f"Strip{i + 1}") for i in range(STRIPS)]
    move = node("Move", kids=[node("Plane", kids=[node("Plane", kids=tiles), node("Object")]),
                              node("Env", kids=strips)])
    sun = node("Sun", rot=(50, -30, 0), comps=[{"type": "DirectionalLight", "color": look["sun"], "intensity": 1.0,
                                                  "ambient": look["ambient"]}])
    return node(name, kids=[move, node("Hole", (0, 0, HOLE_Z)), sun, far_land(look)])


# ---------------------------------------------------------------- landscapes beside the road

def strip_patch(name, x0, x1, color, y=0.02):
    return part(name, "plane", ((x0 + x1) / 2, y, STRIP_LENGTH / 2), (x1 - x0, 1, STRIP_LENGTH), color)


def lamp(name, pos):
    return group(name, [part("Pole", "cylinder", (0, 0.9, 0), (0.08, 1.8, 0.08), "#455A64"),
                        part("Arm", "box", (0.2, 1.8, 0), (0.45, 0.05, 0.05), "#455A64"),
                        part("Light", "sphere", (0.4, 1.74, 0), (0.16, 0.1, 0.16), "#FFF59D", mat=UNLIT)], pos=pos)


def landscapes():
    city = [strip_patch("Pavement", -30, -6.5, "#D5D8DE"),
            *[lamp(f"Lamp{i}", (-6.9, 0, 5 + 12 * i)) for i in range(8)],
            *[group(f"Park{i}", [part("Lawn", "plane", (0, 0.03, 0), (7, 1, 8), "#7CCB5F"),
                                 group("Tree", tree_parts(1.8), pos=(-1.5, 0, 1.5)),
                                 group("Tree2", tree_parts(1.4, leaves="#4DB35A"), pos=(1.8, 0, -2))],
                    pos=(-24, 0, 12 + 28 * i)) for i in range(4)]]
    grass = [strip_patch("Meadow", -60, -6.5, "#9BDD74"),
             *[part(f"Fence{i}", "box", (-6.8, 0.25, 2.5 + 5 * i), (0.06, 0.06, 4.8), "#B07B45") for i in range(20)],
             *[part(f"Post{i}", "box", (-6.8, 0.2, 5 * i), (0.1, 0.4, 0.1), "#8D5A2B") for i in range(20)]]
    ice = [strip_patch("Snowfield", -60, -6.5, "#F7FBFF"),
           *[part(f"Drift{i}", "sphere", (-7.2, 0, 4 + 9 * i), (1.4, 0.5, 3.0), "#FFFFFF", mat=SMOOTH) for i in range(11)]]
    sea = [strip_patch("Water", -60, -8.5, "#3DB4EE", y=0.025),
           strip_patch("Beach", -8.5, -6.5, "#F5E2A8"),
           *[group(f"Pier{i}", [part("Deck", "box", (-3, 0.15, 0), (6, 0.1, 1.2), "#A0703E"),
                                *[part(f"Pile{j}", "cylinder", (-0.5 - 1.8 * j, 0, 0.5), (0.16, 0.5, 0.16), "#6D4C2F")
                                  for j in range(3)]],
                   pos=(-8.5, 0, 15 + 33 * i)) for i in range(3)]]
    # The Object node is where the strip's scenery is laid out (x spread is relative to it).
    objects_x = {1: -13.5, 2: -30.0, 3: -30.0, 4: -17.0}
    out = {}
    for i, parts in enumerate((city, grass, ice, sea), 1):
        out[f"Env{i}"] = node(f"Env{i}", kids=parts + [node("Object", (objects_x[i], 0, 0))])
    return out


def build(i):
    looks = {1: dict(w=6, h=4.5, d=8, wall="#FF8A65", roof="#5D4037", floors=2, kind="prism"),
             2: dict(w=6, h=9, d=7, wall="#81D4FA", roof="#90A4AE", floors=5, kind="flat"),
             3: dict(w=7, h=14, d=7, wall="#B0BEC5", roof="#78909C", floors=8, kind="flat")}
    b = looks[i]
    top = [] if b["kind"] == "prism" else [
        part("Plant", "box", (1, b["h"] * 1.04 + 0.4, 1.2), (1.6, 0.8, 1.4), "#CFD8DC"),
        part("Tank", "cylinder", (-1.2, b["h"] * 1.04 + 0.6, -1.5), (1.2, 1.2, 1.2), "#B0855A")]
    parts = building(b["w"], b["h"], b["d"], b["wall"], b["roof"], floors=b["floors"], roof_kind=b["kind"],
                     roof_h=b["h"] * (0.35 if b["kind"] == "prism" else 0.04), extra=top)
    # Facades toward the road (+x): mirror the door side.
    return node(f"Build_{i}", rot=(0, 180, 0), kids=parts)


def flower(colour):
    """A clump of five blooms."""
    out = []
    for j, (x, z, h) in enumerate(((0, 0, 0.8), (0.35, 0.2, 0.6), (-0.3, 0.25, 0.65), (0.15, -0.35, 0.7),
                                   (-0.25, -0.25, 0.55))):
        out += [part(f"Stem{j}", "cylinder", (x, h / 2, z), (0.06, h, 0.06), "#3E8E41"),
                part(f"Bloom{j}", "sphere", (x, h, z), (0.32, 0.16, 0.32), colour, mat=SMOOTH),
                part(f"Heart{j}", "sphere", (x, h + 0.05, z), (0.12,) * 3, "#FFEB3B", mat=SMOOTH)]
    return out


def plant(prefix, i, snowy):
    """Roadside decor of the grass and ice strips: thirteen small things each."""
    if not snowy:
        table = {1: tree_parts(3.0), 2: tree_parts(2.4, leaves="#5CBF4A"), 3: tree_parts(3.4, kind="pine", leaves="#2E7D32"),
                 4: [part("Bush", "sphere", (0, 0.4, 0), (1.4, 0.8, 1.2), "#4CAF50", mat=SMOOTH)],
                 5: [part("Hay", "cylinder", (0, 0.5, 0), (1.0, 1.0, 1.0), "#E8C15A", rot=(0, 0, 90))],
                 6: [part("Hay", "box", (0, 0.35, 0), (1.2, 0.7, 0.8), "#E3B94E")],
                 7: flower("#FF5C8A"), 8: flower("#FFFFFF"), 9: flower("#B388FF"),
                 10: building(4, 2.6, 5, "#C62828", "#5D4037", roof_h=1.8),
                 11: [part("Rock", "sphere", (0, 0.3, 0), (1.2, 0.7, 1.0), "#9E9E9E")],
                 12: [part(f"Fence{j}", "box", (0, 0.4, -1 + j), (0.08, 0.8, 0.08), "#A1724A") for j in range(3)]
                     + [part("Rail", "box", (0, 0.6, 0), (0.05, 0.08, 2.2), "#A1724A")],
                 13: [part("Haystack", "cone", (0, 0.7, 0), (1.6, 1.4, 1.6), "#E8C15A")]}
    else:
        table = {1: tree_parts(3.0, kind="pine", leaves="#2E6B4F"), 2: tree_parts(2.2, kind="pine", leaves="#3C8062"),
                 3: tree_parts(3.6, kind="pine", leaves="#DDEEF0"),
                 4: [part("Drift", "sphere", (0, 0.2, 0), (1.8, 0.6, 1.2), "#FFFFFF", mat=SMOOTH)],
                 5: [part("Ice", "box", (0, 0.45, 0), (0.9, 0.9, 0.9), "#A7E3F7", rot=(0, 20, 0))],
                 6: [part("Ice", "box", (0, 0.3, 0), (1.3, 0.6, 0.8), "#8FD3F0", rot=(0, -15, 0)),
                     part("Ice2", "box", (0.3, 0.8, 0), (0.5, 0.5, 0.5), "#B9EAFA", rot=(0, 40, 0))],
                 7: [part("Shard", "cone", (0, 0.6, 0), (0.6, 1.2, 0.6), "#9ADCF5")],
                 8: [part("Base", "sphere", (0, 0.35, 0), (0.7,) * 3, "#FFFFFF", mat=SMOOTH),
                     part("Mid", "sphere", (0, 0.85, 0), (0.5,) * 3, "#FFFFFF", mat=SMOOTH),
                     part("Head", "sphere", (0, 1.22, 0), (0.34,) * 3, "#FFFFFF", mat=SMOOTH),
                     part("Nose", "cone", (0, 1.22, -0.2), (0.07, 0.2, 0.07), "#FF8F00", rot=(-90, 0, 0))],
                 9: [part("Igloo", "sphere", (0, 0, 0), (2.4, 2.0, 2.4), "#F3F8FC", mat=SMOOTH),
                     part("Door", "box", (0, 0.3, -1.1), (0.6, 0.6, 0.4), "#CFE1EE")],
                 10: [part("Rock", "sphere", (0, 0.3, 0), (1.1, 0.6, 0.9), "#90A4AE"),
                      part("Cap", "sphere", (0, 0.5, 0), (0.9, 0.3, 0.7), "#FFFFFF", mat=SMOOTH)],
                 11: [part("Pond", "disc", (0, 0.03, 0), (2.4, 1, 1.6), "#BEE7F7")],
                 12: [part(f"Post{j}", "cylinder", (0, 0.4, -1 + j), (0.08, 0.8, 0.08), "#6D4C41") for j in range(3)],
                 13: [part("Berg", "cone", (0, 0.8, 0), (1.6, 1.6, 1.4), "#D4F1FB")]}
    return node(f"{prefix}{i}", kids=table[i])


def ship(i):
    hull = lambda length, colour, w: [part("Hull", "box", (0, 0.3, 0), (w, 0.6, length), colour),
                                      part("Bow", "prism", (0, 0.3, -length / 2 - w * 0.3), (w, w * 0.6, 0.6), colour,
                                           rot=(-90, 0, 0)),
                                      part("Line", "box", (0, 0.05, 0), (w * 1.01, 0.1, length * 1.01), "#B71C1C")]
    if i == 1:   # sailing boat
        parts = hull(4, "#FFFFFF", 1.4) + [part("Mast", "cylinder", (0, 2.5, 0), (0.1, 4, 0.1), "#6D4C41"),
                                          part("Sail", "prism", (0, 2.6, 0.5), (2.0, 3.2, 0.05), "#FFF8E1", rot=(0, 90, 0))]
    elif i == 2:   # fishing boat
        parts = hull(5, "#1E88E5", 1.8) + [part("Cabin", "box", (0, 1.0, 0.8), (1.3, 0.9, 1.6), "#FFFFFF"),
                                          part("Pole", "cylinder", (0, 1.8, -1.0), (0.08, 2.6, 0.08), "#424242")]
    elif i == 3:   # ferry
        parts = hull(9, "#FFFFFF", 3) + [part("Deck1", "box", (0, 1.0, 0.5), (2.6, 0.8, 6.5), "#ECEFF1"),
                                         part("Deck2", "box", (0, 1.7, 1.0), (2.2, 0.6, 4), "#FFFFFF"),
                                         *side_windows("WinL", 1.0, 0.3, spread(6, 5.5), -1.31, 0.6),
                                         part("Funnel", "cylinder", (0, 2.5, 2.0), (0.7, 1.0, 0.7), "#FFB300")]
    else:   # cargo ship
        parts = hull(14, "#37474F", 3.4) + [part("Bridge", "box", (0, 1.6, 5.3), (3.0, 2.0, 2.2), "#FFFFFF")] + [
            part(f"Box{j}", "box", ((j % 2 - 0.5) * 1.6, 1.05, -4.5 + 2.1 * (j // 2)), (1.5, 0.9, 2.0),
                 ["#E53935", "#1E88E5", "#43A047", "#FFB300"][j % 4]) for j in range(10)]
    return node(f"ship{i}", kids=parts)


# ---------------------------------------------------------------- the hole and the tentacle

def circle(radius, n):
    return [r((radius * math.cos(2 * math.pi * k / n), radius * math.sin(2 * math.pi * k / n))) for k in range(n)]


def hole():
    # Two faint spiral arms of thin dashes, turning slowly.
    swirl = []
    for k in range(16):
        arm, t = k % 2, (k // 2 + 1) / 8
        angle = arm * math.pi + t * 3.0
        swirl.append(part(f"Swirl{k}", "sphere", (0.8 * t * math.cos(angle), 0.0, 0.8 * t * math.sin(angle)),
                          (0.06 + 0.1 * t, 0.01, 0.035), "#111118", rot=(0, -math.degrees(angle) + 90, 0), mat=UNLIT))
    black = node("BlackHole", kids=[
        node("Hole", comps=[{"type": "PolygonCollider2D", "paths": [circle(1.0, 32)]}]),
        node("Rim", (0, 0.015, 0), comps=[{"type": "BlobShadow", "radius": 1.45, "opacity": 0.8}]),
        # The far inner wall shows as a dark crescent inside the edge, and the black sits toward the camera
        # within it: the hole looks deep from the game's angle, on any ground colour. The layers stand well
        # apart in height, so the depth test never lets the wall show through the black.
        part("Wall", "disc", (0, 0.03, 0), (2.0, 1, 2.0), "#463B55", mat=UNLIT),
        part("Disc", "disc", (0, 0.06, -0.08), (1.84, 1, 1.84), None, mat="Material/Hole_Black"),
        node("Swirl", (0, 0.08, 0), comps=[{"type": "RotateProxy", "speed": [0, -60, 0]}], kids=swirl)])
    ground = [[-12, -60], [12, -60], [12, 60], [-12, 60]]
    upgrade = lambda name, **f: node(name, (0, 0.1, 0), comps=[particles(playOnShow=False, loop=False, duration=1.0, **f)])
    merge = node("Fx_Merge", (0, 0.1, 0), kids=[
        node("Ring", comps=[particles(playOnShow=False, loop=False, duration=1.0, burst=40, lifetime=[0.5, 0.9],
                                      speed=[0.2, 0.6], startSize=[0.15, 0.3], startColor=["#E1BEFF", "#A15CFF"],
                                      gravity=-1.5, shape={"type": "circle", "radius": 1.0}, sprite="spark")]),
        node("Glow", comps=[particles(playOnShow=False, loop=False, duration=1.0, burst=12, lifetime=[0.6, 1.0],
                                      speed=[0.5, 1.5], startSize=[0.3, 0.5], startColor=["#FFFFFF", "#FFD93B"],
                                      gravity=-0.5, shape={"type": "hemisphere", "radius": 0.6}, sprite="star")])])
    # The reach: across the road and up to the aircraft, mostly ahead of the hole (the game sets its depth).
    return node("Hole", comps=[{"type": "BoxCollider", "center": [0, 2, 4], "size": [12, 10, 18], "isTrigger": True}],
                kids=[black,
                      node("Plane", comps=[{"type": "PolygonCollider2D", "paths": [ground]}]),
                      node("3DGround", comps=[{"type": "MeshCollider"}]),
                      node("Tentacle"),
                      node("coinCount", (0, 1.2, -0.4)),
                      node("FX"),
                      # A soft flash over the hole: the black keeps showing through it.
                      upgrade("Fx_Add", burst=1, lifetime=[0.6, 0.6], speed=[0, 0], startSize=3.2,
                              startColor=["#FFFFFF40", "#FFF3B040"], sizeOverLife=[0.6, 1.4],
                              shape={"type": "circle", "radius": 0.01}, sprite="circle"),
                      upgrade("Fx_Expand", burst=48, lifetime=[0.5, 0.8], speed=[3, 5], startSize=[0.2, 0.35],
                              startColor=["#7FE0FF", "#FFFFFF"], shape={"type": "circle", "radius": 0.9}, sprite="spark"),
                      merge,
                      upgrade("Fx_Income", burst=24, lifetime=[0.8, 1.2], speed=[1.5, 3], startSize=[0.25, 0.35],
                              startColor=["#FFD54F", "#FFB300"], gravity=-2, shape={"type": "circle", "radius": 1.0,
                                                                                    "scale": [1, 1, 1]}, sprite="coin")])


BONES = 6    # the skin puts three rings between bones: smooth enough, and cheap to solve and rebuild every frame
# The game sets the length multiplier to 0.44 x the distance to the aim, and a bone chain reaches its aim
# once it is 1 / 0.9 of the distance long: so that the tip lands on the grab point (and a lifted object hangs
# right at it), the chain is 1 / (0.44 x 0.9) long at multiplier 1.
CHAIN_LENGTH = 1 / (0.44 * 0.9)
END_SCALE = 0.6           # a lifted object's local scale is divided by this to keep its size at the tip


def tentacle():
    seg = CHAIN_LENGTH / (BONES - 1)
    bone = None
    for k in range(BONES, 0, -1):   # build from the tip down; the end bone is the second-to-last one
        scale = (END_SCALE,) * 3 if k == BONES - 1 else None
        length = seg / END_SCALE if k == BONES else seg
        bone = node(f"Bone{k:03d}", (0, 0 if k == 1 else length, 0), scale=scale, kids=[bone] if bone else None)
    bone["components"] = [{"type": "BoneChain", "lengthMultiplier": 1.0, "waving": 0.8, "waveSpeed": 2.0,
                           "tipBend": 1.0}]
    end_path = "/".join(f"Bone{k:03d}" for k in range(1, BONES))
    skins = []
    for level in range(1, 9):
        thick = 1 + 0.06 * (level - 1)
        c = TENTACLE_COLOURS[level - 1]
        skins.append(node(f"Level{level}", active=level == 1, comps=[
            {"type": "TubeSkin", "chain": "Tentacle/Bone001", "radius": [round(0.23 * thick, 3), round(0.055 * thick, 3)],
             "sides": 8, "suckers": True, "suckerColor": shade(c, 1.45)},
            {"type": "MeshRenderer", "material": f"Material/Tentacle_{level}"}]))
    return node("Tentacle", kids=[
        node("Tentacle", comps=[{"type": "TentacleProxy", "endBone": end_path}],
             kids=[bone, node("Skin", kids=skins)]),
        node("IKAim", (0, 2.22, 0))])


# ---------------------------------------------------------------- effects

def effects():
    fx = {}
    one_shot = lambda name, systems, kids=(): node(name, comps=[{"type": "FXProxy"}], kids=[
        node(f"P{i}", comps=[particles(loop=False, duration=0.6, playOnShow=True, **s)]) for i, s in enumerate(systems)
    ] + list(kids))
    fx["HurtFX"] = one_shot("HurtFX", [
        # Bright over the black hole: golden stars and a pale puff.
        dict(burst=20, lifetime=[0.5, 0.9], speed=[2.5, 4.5], startSize=[0.25, 0.45], startColor=["#FFD54F", "#FFFFFF"],
             gravity=5, shape={"type": "hemisphere", "radius": 0.4}, sprite="star"),
        # A faint small puff only: a thick one greys the hole over.
        dict(burst=4, lifetime=[0.3, 0.5], speed=[0.6, 1.2], startSize=[0.35, 0.55], startColor=["#FFFFFF70", "#FFF3C470"],
             sizeOverLife=[0.8, 1.5], gravity=-0.5, shape={"type": "circle", "radius": 0.5}, sprite="circle")])
    fx["BrokenFX"] = one_shot("BrokenFX", [
        dict(burst=24, lifetime=[0.5, 1.0], speed=[2, 5], startSize=[0.1, 0.25], startColor=["#8D6E63", "#BDBDBD"],
             gravity=9, shape={"type": "hemisphere", "radius": 0.5}, sprite="circle")])
    fx["UnlockFX"] = one_shot("UnlockFX", [
        dict(burst=30, lifetime=[0.5, 0.9], speed=[1.5, 3], startSize=[0.12, 0.25], startColor=["#FFF59D", "#FF7BAC"],
             gravity=-1, shape={"type": "cone", "radius": 0.2, "angle": 30}, sprite="spark"),
        dict(burst=1, lifetime=[0.4, 0.4], speed=[0, 0], startSize=1.2, startColor=["#FFFFFFB0", "#FFFFFFB0"],
             sizeOverLife=[0.4, 1.6], shape={"type": "circle", "radius": 0.01}, sprite="circle")])
    mark = [part("Bar", "box", (0, 0.22, 0), (0.08, 0.24, 0.08), "#FF3B30", mat=UNLIT),
            part("Dot", "box", (0, 0.05, 0), (0.08, 0.08, 0.08), "#FF3B30", mat=UNLIT)]
    fx["SignFX"] = one_shot("SignFX", [
        dict(burst=6, lifetime=[0.3, 0.5], speed=[0.6, 1.0], startSize=[0.05, 0.1], startColor=["#FFFFFF", "#FF3B30"],
             shape={"type": "sphere", "radius": 0.1}, sprite="spark")],
        kids=[node("Mark", comps=[{"type": "Animator", "initial": "pulse", "clips": {"pulse": {
            "length": 0.5, "loop": True, "tracks": [track("", "scale", [[0, 1, 1, 1], [0.25, 1.3, 1.3, 1.3],
                                                                        [0.5, 1, 1, 1]])]}}}], kids=mark)])
    # The animation moves the text inside its row, so the placement of the root (set by the hole) and the
    # row (a text of the same moment as another stands one row up) stay. It jumps up fast and then drifts,
    # and is gone soon: gains that come close together stay apart and legible. Big enough to read at a
    # glance on a 375-wide phone.
    fx["coinCount"] = node("coinCount", comps=[{"type": "Animator", "initial": "earn", "clips": {"earn": {
        "length": 1.2, "loop": False, "tracks": [
            track("Row/Text", "position", [[0, 0, 0, 0], [0.35, 0, 1.2, 0], [1.2, 0, 1.8, 0]]),
            track("Row/Text", "scale", [[0, 0.4, 0.4, 0.4], [0.12, 1.2, 1.2, 1.2], [0.25, 1, 1, 1]]),
            track("Row/Text", "opacity", [[0, 1], [0.7, 1], [1.2, 0]])]}}}],
        kids=[node("Row", kids=[node("Text", comps=[{"type": "Text", "text": "+0", "fontSize": 66,
                                                     "color": "#FFFFFF", "bold": True, "outline": "#5A3200",
                                                     "alignment": "MiddleCenter", "richText": True}])])])
    fx["FxFly"] = node("FxFly", comps=[{"type": "RectTransform", "sizeDelta": [56, 56]}], kids=[
        node("imgIcon", comps=[{"type": "RectTransform", "sizeDelta": [56, 56]},
                               {"type": "Image", "sprite": "UI/coin_32", "raycastTarget": False}])])
    return fx


# ---------------------------------------------------------------- output

def write(rel, tree):
    path = DATA / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(tree, indent=1) + "\n")


def main():
    prefab = DATA / "Prefab"
    for sub in ("World", "Hole", "Tentacle", "Target", "Env", "Build", "Grass", "Ice", "Sea", "Particle"):
        shutil.rmtree(prefab / sub, ignore_errors=True)
    for name, fields in MATERIALS.items():
        write(f"Material/{name}.json", fields)
    for name in WORLD_LOOKS:
        write(f"Prefab/World/{name}.json", world(name))
    write("Prefab/Hole/Hole.json", hole())
    write("Prefab/Tentacle/Tentacle.json", tentacle())
    for level, variants in catalogue().items():
        for k, tree in variants.items():
            tree["name"] = str(k)
            write(f"Prefab/Target/Level_{level}/{k}.json", tree)
    for name, tree in landscapes().items():
        write(f"Prefab/Env/{name}.json", tree)
    for i in range(1, 4):
        write(f"Prefab/Build/Build_{i}.json", build(i))
    for i in range(1, 14):
        write(f"Prefab/Grass/grass{i}.json", plant("grass", i, snowy=False))
        write(f"Prefab/Ice/ice{i}.json", plant("ice", i, snowy=True))
    for i in range(1, 5):
        write(f"Prefab/Sea/ship{i}.json", ship(i))
    for name, tree in effects().items():
        write(f"Prefab/Particle/{name}.json", tree)


if __name__ == "__main__":
    main()
