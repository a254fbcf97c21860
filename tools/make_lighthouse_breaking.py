#!/usr/bin/env python3
"""Writes the breaking lighthouse: its scene, its templates (rope segment, dust, stones), its animator
controllers (one per rope segment, since each addresses its own rope's pieces) and its timelines.

The ropes are laid out here from their two ends and their segments' cut counts; every segment's position,
turn, collider and piece of drawn rope follows from that. Edit this file and rerun it, never the outputs:

    python3 tools/make_lighthouse_breaking.py            # into the source tree
    python3 tools/make_lighthouse_breaking.py --out DIR  # into DIR, e.g. to compare with the shipped files
"""
import json
import math
import os
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if len(sys.argv) == 3 and sys.argv[1] == "--out":
    OUT = sys.argv[2]
elif len(sys.argv) == 1:
    OUT = SOURCE
else:
    raise SystemExit("usage: make_lighthouse_breaking.py [--out DIR]")
ROOT = os.path.join(OUT, "assets")
def dump(path, obj, header):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(header)
        f.write(json.dumps(obj, indent=1, ensure_ascii=False))
        f.write("\n")
def r(v, n=3):
    return round(v, n)
def sr(shape, color, order, **kw):
    d = {"type": "SpriteRenderer", "shape": shape}
    d.update(kw)
    d["color"] = color
    d["sortingOrder"] = order
    return d
def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None: o["position"] = pos
    o.update(kw)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

TOWER_Y = -2.53
# ---------------------------------------------------------------- ropes
# (number, top, stake, segment counts from the tower down)
ROPES = [
    (1, (-0.93, 1.0), (-4.3, -3.15), ["4", "2", "3"]),
    (2, (-1.05, -0.9), (-2.55, -3.2), ["1", "2"]),
    (3, (0.93, 1.0), (4.3, -3.15), ["3", "2", "4"]),
    (4, (1.05, -0.9), (2.55, -3.2), ["2", "1"]),
]
rope_objs = []
rope_bodies = []
SEGMENT_CONTROLLERS = []
ROPE_PIECES = {}
for num, top, stake, segs in ROPES:
    dx, dy = stake[0] - top[0], stake[1] - top[1]
    length = math.hypot(dx, dy)
    ang = math.degrees(math.atan2(dy, dx))
    n = len(segs)
    seglen = length / n
    children = [
        obj("Top", [r(top[0]), r(top[1])], [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "radius": 0.12},
            sr("Circle", "#3A3046", 36, size=[0.22, 0.22])]),
        obj("Stake", [r(stake[0]), r(stake[1])], [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "radius": 0.12},
            sr("Polygon", "#2A2434", 36, path=[[-0.13, -0.25], [0.13, -0.25], [0.09, 0.18], [0, 0.26], [-0.09, 0.18]])]),
    ]
    pieces = []
    for i, s in enumerate(segs):
        t = (i + 0.5) / n
        cx, cy = top[0] + dx * t, top[1] + dy * t
        pieces.append((r(cx), r(cy)))
        children.append({"template": "Templates/LighthouseBreaking/Segment", "name": s,
                         "position": [r(cx), r(cy)], "rotation": r(ang, 2),
                         "components": [{"type": "BoxCollider2D", "size": [r(seglen - 0.04), 1.3]},
                                        {"type": "Animator",
                                         "controller": "Animations/LighthouseBreaking/Rope%d_%d.controller" % (num, i)}]})
        SEGMENT_CONTROLLERS.append((num, i, len(segs)))
    children.append(obj("Art", children=[
        obj("Piece_%d" % i, [x, y], [sr("Rectangle", "#D9C49C", 35, size=[r(seglen + 0.02), 0.09])], rotation=r(ang, 2))
        for i, (x, y) in enumerate(pieces)]))
    ROPE_PIECES[num] = pieces
    rope_objs.append(obj(str(num), children=children))
    rope_bodies += ["Ropes/%d/Top" % num, "Ropes/%d/Stake" % num]

knots = obj("Knots", children=[
    obj("Knot_%d" % i, [x, y], [sr("Ring", [0.85, 0.76, 0.6, 0.55], 37, size=[0.34, 0.34], radius=0.14)])
    for i, (x, y) in enumerate([(-0.93, 1.0), (-1.05, -0.9), (0.93, 1.0), (1.05, -0.9)])])
ropes_root = obj("Ropes", active=False, children=rope_objs + [knots])

# ---------------------------------------------------------------- tower (same look as the lighthouse of the other stages)
def taper(y):  # half width of the shaft at local height y
    return 1.15 - 0.3 * (y - 0.3) / 3.4
def band(y0, y1):
    return [[-r(taper(y0)), y0], [r(taper(y0)), y0], [r(taper(y1)), y1], [-r(taper(y1)), y1]]
INK = "#2B2F46"
cracks = []
CRACKS = [
    [[-0.95, 0.65], [-0.7, 0.9], [-0.78, 1.1], [-0.5, 1.35], [-0.6, 1.5]],
    [[0.9, 1.9], [0.62, 2.05], [0.7, 2.3], [0.4, 2.5], [0.48, 2.7]],
    [[-0.82, 2.6], [-0.55, 2.85], [-0.63, 3.05], [-0.3, 3.3], [-0.36, 3.55]],
    [[0.15, 0.35], [-0.05, 0.9], [0.2, 1.4], [-0.1, 2.0], [0.15, 2.6], [-0.05, 3.1], [0.1, 3.65]],
]
for i, path in enumerate(CRACKS):
    cracks.append(obj("Crack_%d" % i, comps=[
        sr("Line", [0.1, 0.09, 0.16, 0], 24, path=path, lineWidth=0.06 if i < 3 else 0.075),
        {"type": "Animator", "controller": "Animations/LighthouseBreaking/Crack.controller"}],
        children=[obj("Flash", comps=[sr("Line", [0.85, 0.9, 1, 0], 25, path=path, lineWidth=0.2)])]))
posts = [obj("Post_%d" % i, [x, 0.2], [sr("Rectangle", INK, 30, size=[0.05, 0.26])])
         for i, x in enumerate([-1.1, -0.55, 0, 0.55, 1.1])]
shaft = obj("Shaft", comps=None, children=[
    obj("Body", comps=[sr("Polygon", "#FFFFFF", 20, path=band(0.3, 3.7), gradient=True,
                          gradientFrom="#A3A9C6", gradientTo="#4C5170", gradientAngle=0)]),
    obj("Band_0", comps=[sr("Polygon", "#FFFFFF", 21, path=band(1.25, 1.7), gradient=True,
                            gradientFrom="#9A5566", gradientTo="#4E2A3A", gradientAngle=0)]),
    obj("Band_1", comps=[sr("Polygon", "#FFFFFF", 21, path=band(2.75, 3.15), gradient=True,
                            gradientFrom="#9A5566", gradientTo="#4E2A3A", gradientAngle=0)]),
    obj("Door", [0, 0.72], [sr("RoundedRectangle", "#3A2F45", 22, size=[0.5, 0.82], radius=0.22,
                                outlineColor=INK, outlineWidth=0.06)]),
    obj("Window", [0.12, 2.22], [sr("RoundedRectangle", [1, 0.85, 0.54, 1], 22, size=[0.32, 0.52], radius=0.14,
                                    outlineColor=INK, outlineWidth=0.06)]),
    obj("Cracks", children=cracks),
    obj("Gallery", [0, 3.8], [sr("Rectangle", INK, 30, size=[2.3, 0.22])], children=[
        obj("Rail", [0, 0.33], [sr("Line", INK, 30, path=[[-1.12, 0], [1.12, 0]], lineWidth=0.06)])] + posts),
    obj("Lantern", [0, 4.42], [
        sr("Rectangle", "#FFE7A6", 26, size=[1.3, 1.12], outlineColor=INK, outlineWidth=0.1),
        {"type": "Animator", "controller": "Animations/Lighthouse/Lantern.controller"}], children=[
        obj("LampGlow", comps=[sr("Circle", [1, 0.9, 0.6, 0.03], 25, size=[6, 6])], children=[
            obj("Glow_0", comps=[sr("Circle", [1, 0.9, 0.6, 0.035], 25, size=[2.9, 2.9])]),
            obj("Glow_1", comps=[sr("Circle", [1, 0.9, 0.6, 0.035], 25, size=[1.8, 1.8])])]),
        obj("Lamp", comps=[sr("Circle", "#FFFFFF", 27, size=[0.48, 0.48])]),
        obj("Mullion_L", [-0.22, 0], [sr("Line", INK, 28, path=[[0, -0.56], [0, 0.56]], lineWidth=0.05)]),
        obj("Mullion_R", [0.22, 0], [sr("Line", INK, 28, path=[[0, -0.56], [0, 0.56]], lineWidth=0.05)]),
        obj("Beam", comps=[sr("Polygon", [1, 0.94, 0.72, 0.16], 45, path=[[0, 0.16], [14, 1.7], [14, -1.7], [0, -0.16]]),
                           {"type": "Animator", "controller": "Animations/Lighthouse/Beam.controller"}])]),
    obj("Roof", [0, 4.98], [sr("Polygon", INK, 30, path=[[-0.88, 0], [0.88, 0], [0.56, 0.46], [0, 0.74], [-0.56, 0.46]])],
        children=[obj("Vent", [0, 0.84], [sr("Circle", INK, 30, size=[0.22, 0.22])])]),
])
tower = obj("Tower", [0, TOWER_Y, 10], [
    {"type": "Rigidbody2D", "bodyType": "Kinematic"},
    {"type": "BoxCollider2D", "enabled": False, "size": [2.6, 5.2], "offset": [0, 2.75]},
    {"type": "IC_Swipe", "allowedDirection": "HorizontalSides", "trigguerDistance": 0.9, "speed": 30,
     "returningSpeed": 6, "movementCurve": [[0, 0.4], [1, 1]], "curvefactor_speed": 4, "totaldistance": 0.6,
     "distancetomove": -0.05, "sfx_fail": "event:/SFX/UI/Fail"},
    {"type": "ObjectController"}], children=[
    obj("Plinth", [0, 0], [sr("Polygon", "#5A5368", 18, path=[[-1.55, -0.5], [1.55, -0.5], [1.35, 0.34], [-1.35, 0.34]],
                           outlineColor="#3A3448", outlineWidth=0.05)]),
    obj("FootRocks", [0, -0.35], [sr("Polygon", "#3E3850", 19, path=[[-2.1, -0.3], [-1.5, 0.18], [-0.9, 0.05], [-0.6, -0.3]])],
        children=[obj("Right", comps=[sr("Polygon", "#3E3850", 19, path=[[0.7, -0.3], [1.0, 0.1], [1.7, 0.22], [2.2, -0.3]])])]),
    shaft])

# ---------------------------------------------------------------- feedback
def dust(name, pos, active=False, sound="event:/SFX/LighthouseBreaking/Crack", scale=1):
    return {"template": "Templates/LighthouseBreaking/Dust", "name": name, "position": pos, "active": active,
            "scale": scale, "components": [{"type": "TriggerOneShot", "musicName": sound}]}
def rocks(name, pos, scale=1.5):
    return {"template": "Templates/LighthouseBreaking/Rocks", "name": name, "position": pos, "active": False,
            "scale": scale}
feedback = obj("Feedback", children=[
    dust("Left_0", [-1.7, -2.85]), dust("Left_1", [-1.8, -2.8], scale=1.2), dust("Left_2", [-1.9, -2.75], scale=1.35),
    dust("Right_0", [1.7, -2.85]), dust("Right_1", [1.8, -2.8], scale=1.2), dust("Right_2", [1.9, -2.75], scale=1.35),
    dust("Above_0", [0, -2.9], scale=1.7),
    rocks("Above_1", [0.3, 2.4]),
    rocks("Above_2", [-1.05, 1.2], scale=1.3),
    rocks("Above_3", [1.1, 1.1], scale=1.3),
])

# ---------------------------------------------------------------- bird
bird = obj("Bird", [-9.5, 1.2], [
    {"type": "Animator", "controller": "Animations/LighthouseBreaking/Bird.controller"}], children=[
    obj("FarWing", comps=[sr("Polygon", "#C9C2D6", 49, path=[[-0.05, 0], [-0.32, 0.5], [0.16, 0.04]])]),
    obj("Body", comps=[sr("Ellipse", "#F4EFE6", 50, size=[0.5, 0.18])]),
    obj("Head", [0.24, 0.05], [sr("Circle", "#F4EFE6", 50, size=[0.16, 0.16])]),
    obj("Beak", [0.33, 0.04], [sr("Polygon", "#E8B25A", 50, path=[[0, 0.025], [0.09, 0], [0, -0.025]])]),
    obj("Tail", [-0.26, 0], [sr("Polygon", "#E6E0D6", 50, path=[[0.02, 0.04], [-0.16, 0.09], [-0.14, -0.06], [0.02, -0.03]])]),
    obj("Wing", comps=[sr("Polygon", "#FFFFFF", 51, path=[[-0.08, 0], [-0.36, 0.56], [0.14, 0.05]])]),
])
opening = obj("Opening", children=[bird])

# ---------------------------------------------------------------- text, blade
letgo = obj("LetGo", [0, 4.2], [
    {"type": "TextMesh", "fontSize": 44, "characterSize": 0.0075, "color": "#FFF4DC"},
    {"type": "BoxCollider2D", "size": [4.6, 1.5]},
    {"type": "TextController", "id_text": "txt_letgo", "isEventKey_Begin": True,
     "sfx_clicked": "event:/SFX/UI/TextClicked", "vel": 0.02, "vel_dis": 0.04}])
blade = obj("Blade", [0, 0], [
    {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": True},
    {"type": "LineRenderer", "width": 0.08, "color": [1, 0.97, 0.88, 0.85]},
    {"type": "BladeTrailController", "trailLength": 7},
    {"type": "OC_TriggerCollider", "coll_tag": "Rope", "detectExit": False}], tag="Blade")

# ---------------------------------------------------------------- scenery
FIT = {"type": "VirtualCamera", "fitSize": [13.2, 9.4], "portraitFitSize": [9.2, 9.4], "portraitOffset": [0, 0]}
cams = {"template": "Templates/Rigs/Cameras", "children": [
    {"name": n, "position": [0, 0.3, -10], "components": [FIT]} for n in ("vcam_Main", "vcam_Smartphone", "vcam_Tablet")]}
sky = obj("Sky", children=[
    obj("Night", [0, 5], [{"type": "SkyGradient", "size": [60, 26],
                           "colors": ["#C98A7E", "#C98A7E", "#5B4C7A", "#1B2350", "#070B22", "#070B22"],
                           "stops": [0, 0.077, 0.212, 0.415, 0.692, 1], "sortingOrder": -100}]),
    obj("Dawn", [0, 5], [{"type": "SkyGradient", "size": [60, 26],
                          "colors": ["#FFD9A0", "#FFD9A0", "#F2A98C", "#8E7BB0", "#3A4A8A", "#3A4A8A"],
                          "stops": [0, 0.077, 0.231, 0.446, 0.692, 1], "color": [1, 1, 1, 0], "sortingOrder": -99}]),
    obj("Stars", [0, 5], [{"type": "StarField", "seed": 8, "count": 80, "area": [24, 12], "sizeRange": [0.07, 0.2],
                             "colors": ["#F2F2FF", "#D9E6FF", "#FFF7E0"], "alphaRange": [0.3, 0.8], "twinkle": 0.3,
                             "sortingOrder": -90}]),
    obj("Flash", [0, 1], [sr("Rectangle", [0.8, 0.85, 1, 0], -85, size=[60, 20])]),
    {"template": "Templates/Rigs/Glow", "name": "SunGlow", "position": [-5.5, -3.3],
     "components": [{"type": "Glow", "size": 5, "color": [1, 0.72, 0.5, 0.06], "sortingOrder": -80}]},
])
sea = obj("Sea", [0, -3.45], [{"type": "Sea", "size": [60, 12], "topColor": "#4A3F6E", "bottomColor": "#0A0C22",
                                "horizonColor": "#E8B49A", "waveSeed": 8, "waveCount": 18, "waveArea": [17, 1.1],
                                "waveCenter": [0, -0.6], "waveLength": [0.6, 1.8], "waveHeight": 0.05, "waveWidth": 0.04,
                                "waveColor": [0.95, 0.75, 0.7, 0.4], "waveDrift": 0.15,
                                "glintCount": 7, "glintX": -5.5, "glintStart": 0.12, "glintSpacing": 0.16,
                                "glintLength": 1.6, "glintTaper": [0.3, 0.3], "glintWidth": 0.05,
                                "glintColor": [1, 0.8, 0.6, 0.5], "sortingOrder": -50}])
island = obj("Island", [0, -3.2], [sr("Polygon", "#2E2840", -30, path=[
    [-5.4, -0.5], [-4.6, -0.05], [-3.6, 0.12], [-2.6, 0.22], [-1.6, 0.28], [0, 0.3], [1.6, 0.28], [2.6, 0.22],
    [3.6, 0.12], [4.6, -0.05], [5.4, -0.42], [3.0, -0.62], [0, -0.7], [-3.0, -0.62]])], children=[
    obj("Ridge", comps=[sr("Polygon", "#40385A", -29, path=[[-4.8, -0.02], [-3.0, 0.2], [-1.2, 0.28], [0, 0.3],
                                                             [1.2, 0.28], [3.0, 0.2], [4.8, -0.02], [3.0, -0.08], [-3.0, -0.08]])])])

stage = obj("Stage", [0, 0], [{
    "type": "SC_LighthouseBreaking",
    "stageMusicName": "VueloAve",
    "stageMusic": "event:/Music/VueloAve",
    "subStages": ["Opening", "Feedback", "Ropes"],
    "director_begin": "Directors/BirdFlightCM",
    "director_shake": "Directors/ShakeCM",
    "director_end": "Directors/LighthouseRiseCM",
    "txt_letgo": "LetGo",
    "ic_tower": "Tower",
    "desplazamiento": 0.35,
    "lighthouseLower": ["Tower/Plinth", "Tower/FootRocks"],
    "rb_lighthouse": "Tower",
    "coll_lighthouse": "Tower",
    "rb_lighthouseRopes": rope_bodies,
    "anim_feedbackSwipeRight": ["Feedback/Right_0", "Feedback/Right_1", "Feedback/Right_2"],
    "anim_feedbackSwipeLeft": ["Feedback/Left_0", "Feedback/Left_1", "Feedback/Left_2"],
    "anim_feedbackSwipeAbove": ["Feedback/Above_0", "Feedback/Above_1", "Feedback/Above_2", "Feedback/Above_3"],
    "anim_crackingThunder": ["Tower/Shaft/Cracks/Crack_%d" % i for i in range(4)],
    "ropes": "Ropes",
    "sfx_lighthouseRise": "event:/SFX/LighthouseBreaking/LighthouseRise",
    "sfx_ropeDone": "event:/SFX/LighthouseBreaking/RopeDone"}, {"type": "CinematicManager"}, {
    "type": "Music_Settings", "musicParameterSettings": [{
        "musicName": "HombreEchadoYFaroInf", "isPreviousLevelMusic": True,
        "parameterLerps": [{"parameter": "Master Inicio", "from": 0, "to": 100, "lerpTime": 3, "waitTime": 0,
                            "stopAtEnd": True, "deletePreviosParameter": True}]}]}])

def director(name, timeline, **kw):
    c = {"type": "CinematicDirector", "timeline": timeline}
    c.update(kw)
    return obj(name, comps=[c])
directors = obj("Directors", children=[
    director("BirdFlightCM", "Timelines/LighthouseBreaking/BirdFlight", playOnAwake=False),
    director("ShakeCM", "Timelines/LighthouseBreaking/Shake", playOnAwake=False),
    director("LighthouseRiseCM", "Timelines/LighthouseBreaking/LighthouseRise", playOnAwake=False),
    director("Ambience", "Timelines/LighthouseBreaking/Ambience", playOnAwake=True),
])

scene = {"scene": "8_LighthouseBreaking", "objects": [
    stage, {"template": "Templates/Rigs/MainCamera"}, cams, sky, sea, island, tower, ropes_root, feedback, opening,
    letgo, blade, directors]}
dump(ROOT + "/scenes/8_LighthouseBreaking.json", scene,
     "// Dawn at sea. A bird flies round the lighthouse and away; the words \"let it go\" appear. The player rocks\n"
     "// the tower right, left and right (each move cracks it), swipes it up to shake it loose, and cuts the\n"
     "// ropes that hold it with the blade or by touch. When the last rope snaps the lighthouse rises into the\n"
     "// sky and the story goes on to the floating castle.\n")

# ---------------------------------------------------------------- templates
dump(ROOT + "/Templates/LighthouseBreaking/Segment.json", {"object": obj("Segment", tag="Rope", comps=[
    {"type": "BoxCollider2D", "size": [1.5, 1.3]},
    {"type": "ObjectController"},
    {"type": "InteractableController"},
    {"type": "SimpleFMODOneShotEmitter"}], children=[
    obj("Snap", comps=[sr("Ring", [1, 0.95, 0.8, 0], 38, size=[0.7, 0.7], radius=0.3)])])},
    "// Where a rope that holds the breaking lighthouse can be cut. Its name is the number of cuts it still takes;\n"
    "// the scene sets its length and its animator, whose \"Worn\" frays the rope's piece drawn here (under\n"
    "// \"Art\" of the rope) and whose \"Break\" snaps it and lets the whole rope fall slack.\n")
dump(ROOT + "/Templates/LighthouseBreaking/Dust.json", {"object": obj("Dust", comps=[
    {"type": "Animator", "controller": "Animations/LighthouseBreaking/Dust.controller"},
    {"type": "TriggerOneShot", "musicName": "event:/SFX/LighthouseBreaking/Crack"}], children=[
    obj("Puff_%d" % i, [x, 0], [sr("Circle", [0.85, 0.78, 0.8, 0], 40, size=[0.6, 0.6])])
    for i, x in enumerate([-0.35, 0, 0.35])])},
    "// A puff of dust where the tower grinds on its base: it plays once, with its sound, when switched on.\n")
dump(ROOT + "/Templates/LighthouseBreaking/Rocks.json", {"object": obj("Rocks", comps=[
    {"type": "Animator", "controller": "Animations/LighthouseBreaking/Rocks.controller"},
    {"type": "TriggerOneShot", "musicName": "event:/SFX/LighthouseBreaking/Rocks"}], children=[
    obj("Rock_%d" % i, [x, y], [sr("Polygon", "#6A6078", 41, path=p)])
    for i, (x, y, p) in enumerate([
        (-0.2, 0, [[-0.14, -0.1], [0.12, -0.12], [0.16, 0.06], [0, 0.14], [-0.12, 0.08]]),
        (0.15, 0.1, [[-0.1, -0.08], [0.1, -0.07], [0.08, 0.09], [-0.08, 0.07]]),
        (0.0, -0.15, [[-0.08, -0.06], [0.09, -0.05], [0.05, 0.07], [-0.07, 0.05]])])])},
    "// Stones breaking off the tower: they tumble down past the rock, with their sound, when switched on.\n")

# ---------------------------------------------------------------- controllers
ANIM = ROOT + "/Animations/LighthouseBreaking/"
dump(ANIM + "Bird.controller.json", {"states": [{"name": "Fly", "clip": {"duration": 0.5, "loop": True, "curves": [
    {"path": "Wing", "property": "rotation", "interpolation": "smooth",
     "keys": [{"time": 0, "value": 20}, {"time": 0.25, "value": -95}, {"time": 0.5, "value": 20}]},
    {"path": "FarWing", "property": "rotation", "interpolation": "smooth",
     "keys": [{"time": 0, "value": 10}, {"time": 0.25, "value": -80}, {"time": 0.5, "value": 10}]},
    {"path": "Body", "property": "position.y", "interpolation": "smooth",
     "keys": [{"time": 0, "value": -0.02}, {"time": 0.25, "value": 0.03}, {"time": 0.5, "value": -0.02}]}]}}]},
    "// The bird of the opening: its wings beat twice a second.\n")
dump(ANIM + "Crack.controller.json", {
    "parameters": [{"name": "Interact", "type": "bool"}],
    "states": [
        {"name": "Idle"},
        {"name": "Open", "clip": {"duration": 0.9, "curves": [
            {"property": "SpriteRenderer.color.a", "keys": [{"time": 0, "value": 0}, {"time": 0.12, "value": 1}]},
            {"path": "Flash", "property": "SpriteRenderer.color.a", "interpolation": "smooth",
             "keys": [{"time": 0, "value": 0}, {"time": 0.06, "value": 0.95}, {"time": 0.7, "value": 0}]},
            {"path": "/Sky/Flash", "property": "SpriteRenderer.color.a", "interpolation": "smooth",
             "keys": [{"time": 0, "value": 0}, {"time": 0.05, "value": 0.22}, {"time": 0.15, "value": 0.05},
                      {"time": 0.22, "value": 0.16}, {"time": 0.9, "value": 0}]}]}}],
    "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "Interact", "mode": "If"}]}]},
    "// A crack in the tower: hidden until \"Interact\", then it splits open with a flash of lightning in the sky.\n")
for num, i, count in SEGMENT_CONTROLLERS:
    art = "/Ropes/%d/Art/" % num
    own = art + "Piece_%d" % i
    fall = []
    for k, (x, y) in enumerate(ROPE_PIECES[num]):
        path = art + "Piece_%d" % k
        if k == i:
            fall.append({"path": path, "property": "scale.x", "interpolation": "smooth",
                         "keys": [{"time": 0, "value": 1}, {"time": 0.35, "value": 0}]})
            continue
        fall.append({"path": path, "property": "position", "interpolation": "smooth",
                     "keys": [{"time": 0.05, "value": [x, y]}, {"time": 0.9, "value": [x, r(y - 0.6)]}]})
        fall.append({"path": path, "property": "SpriteRenderer.color.a",
                     "keys": [{"time": 0.05, "value": 1}, {"time": 0.9, "value": 0}]})
    dump(ANIM + "Rope%d_%d.controller.json" % (num, i), {
        "parameters": [{"name": "Interact", "type": "bool"}],
        "states": [
            {"name": "Taut"},
            {"name": "Worn", "clip": {"duration": 0.35, "curves": [
                {"path": own, "property": "SpriteRenderer.color", "keys": [
                    {"time": 0, "value": [1, 1, 0.95, 1]}, {"time": 0.3, "value": [0.72, 0.58, 0.42, 1]}]},
                {"path": own, "property": "scale.y", "interpolation": "smooth", "keys": [
                    {"time": 0, "value": 1.8}, {"time": 0.3, "value": 0.8}]}],
                "events": [{"time": 0, "operation": "PlayOneShot", "argument": "event:/SFX/LighthouseBreaking/Cut",
                            "component": "SimpleFMODOneShotEmitter"}]}},
            {"name": "Break", "clip": {"duration": 0.9, "curves": fall + [
                {"path": own, "property": "SpriteRenderer.color.a", "keys": [
                    {"time": 0, "value": 1}, {"time": 0.35, "value": 0}]},
                {"path": "Snap", "property": "SpriteRenderer.color.a", "interpolation": "smooth", "keys": [
                    {"time": 0, "value": 0.9}, {"time": 0.8, "value": 0}]},
                {"path": "Snap", "property": "scale", "interpolation": "smooth", "keys": [
                    {"time": 0, "value": 0.6}, {"time": 0.8, "value": 2.2}]}]}}]},
        "// Segment %d of rope %d, counted from the tower: each cut frays its piece of the rope (\"Worn\", with the\n"
        "// blade's sound); the last one snaps it and the rest of the rope falls slack and fades (\"Break\").\n"
        % (i + 1, num))

def puff_curves():
    cs = []
    for i, dx in enumerate([-0.6, 0, 0.6]):
        cs.append({"path": "Puff_%d" % i, "property": "scale", "interpolation": "smooth",
                   "keys": [{"time": 0, "value": 0.3}, {"time": 1.2, "value": 1.8}]})
        cs.append({"path": "Puff_%d" % i, "property": "SpriteRenderer.color.a",
                   "keys": [{"time": 0, "value": 0.38}, {"time": 1.2, "value": 0}]})
        cs.append({"path": "Puff_%d" % i, "property": "position", "interpolation": "smooth",
                   "keys": [{"time": 0, "value": [dx * 0.5, 0]}, {"time": 1.2, "value": [dx * 1.4, 0.35 + 0.15 * (i == 1)]}]})
    return cs
dump(ANIM + "Dust.controller.json", {"states": [{"name": "Puff", "clip": {"duration": 1.2, "curves": puff_curves()}}]},
     "// The dust puff: three clouds swell, drift apart and fade.\n")
def rock_curves():
    cs = []
    for i, (x0, y0, x1, rot) in enumerate([(-0.2, 0, -0.9, 200), (0.15, 0.1, 0.7, -260), (0.0, -0.15, -0.2, 150)]):
        cs.append({"path": "Rock_%d" % i, "property": "position", "keys": [
            {"time": 0, "value": [x0, y0]}, {"time": 1.4, "value": [x1, y0 - 3.6], "inTangent": [r((x1 - x0) / 1.4), -5.2]},
        ]})
        cs[-1]["keys"][0]["interpolation"] = "smooth"
        cs[-1]["keys"][0]["outTangent"] = [0, 0]
        cs.append({"path": "Rock_%d" % i, "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1.4, "value": rot}]})
        cs.append({"path": "Rock_%d" % i, "property": "SpriteRenderer.color.a", "keys": [
            {"time": 0, "value": 1}, {"time": 1.1, "value": 1}, {"time": 1.6, "value": 0}]})
    return cs
dump(ANIM + "Rocks.controller.json", {"states": [{"name": "Fall", "clip": {"duration": 1.6, "curves": rock_curves()}}]},
     "// Stones falling: they drop faster and faster, turning, and are gone below the rock.\n")

# ---------------------------------------------------------------- timelines
TL = ROOT + "/Timelines/LighthouseBreaking/"
bird_keys = [(0, -9.5, 1.2), (1.7, -5.0, 2.5), (3.2, -1.7, 3.3), (3.8, 0, 3.85), (4.4, 1.7, 3.2), (5.0, 1.5, 1.4),
             (5.6, -0.2, 0.9), (6.2, -1.5, 1.9), (6.9, -0.6, 3.6), (7.8, 3.5, 6.4), (8.6, 7, 8.5)]
dump(TL + "BirdFlight.json", {"duration": 8.6, "tracks": [
    {"type": "curves", "target": "/Opening/Bird", "curves": [
        {"property": "position", "interpolation": "smooth",
         "keys": [{"time": t, "value": [x, y]} for t, x, y in bird_keys]},
        {"property": "scale.x", "interpolation": "constant",
         "keys": [{"time": 0, "value": 1}, {"time": 4.95, "value": -1}, {"time": 6.2, "value": 1}]}]},
    {"type": "curves", "target": "/Main Camera/Curtain", "curves": [
        {"property": "SpriteRenderer.color.a", "interpolation": "smooth",
         "keys": [{"time": 0, "value": 1}, {"time": 1.6, "value": 0}]}]},
    {"type": "audio", "clips": [{"start": t, "event": "event:/SFX/LighthouseBreaking/Wings"}
                                for t in (0.4, 1.5, 2.7, 3.8, 6.2, 7.1)]}]},
    "// The opening: out of the dark a bird flies in over the sea, circles the lighthouse's lantern twice and\n"
    "// flies away up into the sky.\n")
shake = [{"time": 0, "value": 0}]
t = 0.0
i = 0
while t < 3.5:
    t = round(t + 0.08, 2)
    amp = 0.12 * (1 - t / 4.0)
    shake.append({"time": t, "value": r(amp if i % 2 == 0 else -amp)})
    i += 1
shake.append({"time": 3.8, "value": 0})
dump(TL + "Shake.json", {"duration": 4, "tracks": [
    {"type": "curves", "target": "/Tower", "curves": [{"property": "position.x", "keys": shake},
        # The base goes back under the tower, wherever the moves and the wobbles left it.
        {"path": "Plinth", "property": "position.x", "keys": [{"time": 0, "value": 0}]},
        {"path": "FootRocks", "property": "position.x", "keys": [{"time": 0, "value": 0}]}]},
    {"type": "curves", "target": "/Tower/Shaft", "curves": [{"property": "rotation", "interpolation": "smooth", "keys": [
        {"time": 0, "value": 0}, {"time": 0.6, "value": 1.2}, {"time": 1.3, "value": -1.0}, {"time": 2.1, "value": 0.7},
        {"time": 2.9, "value": -0.4}, {"time": 3.6, "value": 0}]}]},
    {"type": "activation", "target": "/Ropes", "clips": [{"start": 1.5, "end": 4}]},
    {"type": "curves", "target": "/Sky/Flash", "curves": [{"property": "SpriteRenderer.color.a", "interpolation": "smooth",
        "keys": [{"time": 1.45, "value": 0}, {"time": 1.55, "value": 0.3}, {"time": 2.2, "value": 0}]}]},
    {"type": "audio", "clips": [{"start": 0, "event": "event:/SFX/LighthouseBreaking/Shake"},
                                {"start": 1.5, "event": "event:/SFX/LighthouseBreaking/Crack"}]}]},
    "// The swipe up: the ground shakes, the tower trembles on its base and stones fall from it; in a flash of\n"
    "// lightning the ropes that hold it to the rock are seen.\n")
dump(TL + "LighthouseRise.json", {"duration": 7.2, "tracks": [
    {"type": "curves", "target": "/Tower", "curves": [{"property": "position.y", "interpolation": "smooth", "keys": [
        {"time": 0, "value": TOWER_Y}, {"time": 0.5, "value": TOWER_Y + 0.12}, {"time": 0.9, "value": TOWER_Y - 0.06},
        {"time": 2.2, "value": TOWER_Y + 0.9}, {"time": 6.6, "value": 10.5, "inTangent": 3.6}]}]},
    {"type": "activation", "target": "/Ropes", "clips": [{"start": 0, "end": 0.9}]},
    {"type": "curves", "target": "/Sky/Flash", "curves": [{"property": "SpriteRenderer.color.a", "interpolation": "smooth",
        "keys": [{"time": 0.8, "value": 0}, {"time": 0.9, "value": 0.35}, {"time": 1.8, "value": 0}]}]},
    {"type": "curves", "target": "/Sky/Dawn", "curves": [{"property": "SkyGradient.color.a", "interpolation": "smooth",
        "keys": [{"time": 0.8, "value": 0}, {"time": 5.5, "value": 1}]}]},
    {"type": "curves", "target": "/Main Camera/Curtain", "curves": [{"property": "SpriteRenderer.color.a", "interpolation": "smooth",
        "keys": [{"time": 5.4, "value": 0}, {"time": 6.6, "value": 1}]}]},
    {"type": "curves", "target": "/Sky/Stars", "curves": [{"property": "StarField.color.a", "interpolation": "smooth",
        "keys": [{"time": 0.8, "value": 1}, {"time": 5.0, "value": 0.15}]}]},
    {"type": "audio", "clips": [{"start": 2.0, "event": "event:/SFX/LighthouseBreaking/Wings"},
                                {"start": 3.4, "event": "event:/SFX/LighthouseBreaking/Wings"}]}]},
    "// The last rope snaps: the ropes vanish in a flash, the lighthouse strains, lifts off its rock and rises\n"
    "// into the dawn, and the view fades out.\n")
dump(TL + "Ambience.json", {"duration": 3600, "tracks": [
    {"type": "audio", "clips": [{"start": 0, "end": 3600, "event": "event:/SFX/LighthouseBreaking/Sea"}]}]},
    "// The sea and the wind under every beat of the stage, for as long as the stage lasts.\n")
