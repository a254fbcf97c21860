#!/usr/bin/env python3
"""Writes the prologue scene (assets/scenes/0_Prologue.json), its timelines, animator controllers and star-path
file, and its playthrough. The disks are those of the disk fixture (tests/fixtures/disks).
    python3 tools/make_prologue.py            # rewrites the shipped files
    python3 tools/make_prologue.py --out DIR  # into DIR, e.g. to compare with the shipped files"""
import argparse, json, os
ap = argparse.ArgumentParser()
ap.add_argument("--out", default=".", help="root to write into (the tree's root by default)")
OUT = ap.parse_args().out
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
A = os.path.join(OUT, "assets") + "/"
def sr(shape, **kw):
    d = {"type": "SpriteRenderer", "shape": shape}; d.update(kw); return d
def write(path, comment, obj):
    os.makedirs(os.path.dirname(A + path), exist_ok=True)
    open(A + path, "w").write("// " + comment + "\n" + json.dumps(obj, indent=1, ensure_ascii=False) + "\n")

def fixture(path):
    text = open(os.path.join(ROOT, "tests/fixtures/disks", path)).read()
    return json.loads(text[text.index("{"):])

disk = fixture("scenes/DiskPuzzle.json")
ticks = [o for o in disk["objects"] if o["name"] == "Ticks"][0]
disks = [o for o in disk["objects"] if o["name"] == "Disks"][0]
disks["components"][0]["music_mundoBlanco"] = "event:/Music/MundoBlanco"

# Two worlds side by side: the man's night at the origin, the white world WX units to the right. The white
# camera looks at the white world from where the view is going (it rides on "WhiteWorld/ViewTarget") and
# draws it into the shared texture, which the screen fade mixes over the night and over each transition.
WX = 100
BLACK_MAN = [-1.5, -3.0]            # the man under the lightning
WHITE_MAN = -3.4                    # where the cut leaves him in the white world (x, local to it)
walk = [-2.8, -2.2, 1.9, 2.5, 3.1, 6.4, 7.0, 7.6, 12.5]   # his nine waypoints, one per transition
centres = [0, 4.5, 9]               # the three path puzzles, local to the white world
targets = [[-1.2, 1.0, 0], [0, 1.8, 0], [1.2, 1.0, 0]]
starts = [[-1.6, -1.5, 0], [0.3, -1.9, 0], [1.7, -1.3, 0]]
names = [["P1_1", "P2_2", "P3_3"], ["2P1_1", "2P2_2", "2P3_3"], ["3P1_1", "3P2_2", "3P3_3"]]
PIECE_LAYER = 6                     # pieces ignore one another in physics
SKY_LAYER = 11                      # the white world's sky: the main camera sees it, the white camera does not
GOLD, GOLD_DARK = "#F0BE48", "#A87A22"
write("Levels/PrologueStarPath/starPath1.json", "Solved places of the prologue's star-path pieces, local to their seats.",
      {"pieces_path%d" % (k + 1): targets for k in range(3)})

def piece_path(k, i):
    return "SubStage_StarPath/StarPaths/Segment_%d/Path%d/Slot_%d/%s" % (3 * k, k + 1, i, names[k][i])

def piece(k, i):
    return {"name": names[k][i], "position": starts[i], "layer": PIECE_LAYER, "components": [
        sr("Star", points=5, size=[0.85, 0.85], radius=0.22, color=GOLD, outlineColor=GOLD_DARK, outlineWidth=0.05,
           sortingOrder=30),
        {"type": "BoxCollider2D", "size": [1.4, 1.4]}, {"type": "Rigidbody2D", "gravityScale": 0},
        # the piece keeps up with the finger
        {"type": "IC_Drag_ByPosition", "dragVelocity": 14, "failFeedbackEnd": piece_path(k, i) + "#ABC_GlideBack"}, {"type": "ABC_GlideBack"},
        {"type": "OC_GroupElement", "elementID": i, "x": i, "y": 0}]}

def at(k, i):
    return [centres[k] + targets[i][0], targets[i][1]]

segments = []
for g in range(9):
    k, i = divmod(g, 3)
    tx, ty = at(k, i)
    # One line: from the man's lamp to the first star, then from star to star across the three paths.
    prev = at(k, i - 1) if i else (at(k - 1, 2) if k else [WHITE_MAN + 0.45, -2.8])
    children = [
        {"name": "Line", "components": [sr("Line", path=[prev, [tx, ty]], lineWidth=0.06, color=[0.85, 0.62, 0.2, 0.7], sortingOrder=10)]},
        {"name": "Hint", "position": [tx, ty], "components": [
            sr("Circle", size=[1.0, 1.0], color=[1, 0.86, 0.5, 0.3], outlineColor=[0.85, 0.62, 0.2, 0.6], outlineWidth=0.04,
               sortingOrder=9),
            {"type": "DisappearOpacity", "enabled": False, "disappear": True, "vel": 0.03}]}]
    if i == 0:
        children.append({"name": "Path%d" % (k + 1), "position": [centres[k], 0], "children": [
            {"name": "Slot_%d" % j, "children": [piece(k, j)]} for j in range(3)]})
    if g == 6:
        children.append({"name": "LighLamp_7", "position": [centres[2] - 2.3, -0.6], "components": [
            sr("Circle", size=[0.6, 0.6], color=[1, 0.8, 0.4, 0.95], sortingOrder=12),
            {"type": "AppearOpacity", "enabled": False, "isEventKey_AppearDone": True, "factor_opacity": 0.05}]})
    segments.append({"name": "Segment_%d" % g, "active": False, "children": children})

def timeline(name, duration, tracks, comment):
    for t in tracks:
        for c in t.get("clips", []):
            if c.get("end") == 100: c["end"] = duration
    write("Timelines/Prologue/%s.json" % name, comment, {"duration": duration, "tracks": tracks})

curtain = lambda keys: {"type": "curves", "target": "/Main Camera/Curtain", "curves": [
    {"property": "SpriteRenderer.color.a", "interpolation": "smooth", "keys": keys}]}
FADE = "CameraFadeEffect_Cinematic"
def fade_signals(signals):
    return {"type": "signal", "target": "/Main Camera", "component": FADE,
            "signals": [{"time": t, "operation": op, "argument": a} for t, op, a in signals]}
def fade_track(clips, keys):
    """The fade switched on in each clip, its progress along keys (time, value)."""
    return [{"type": "activation", "target": "/Main Camera", "component": FADE,
             "clips": [{"start": s, "end": e} for s, e in clips]},
            {"type": "curves", "target": "/Main Camera", "curves": [
                {"property": FADE + ".fadeProgress", "interpolation": "smooth",
                 "keys": [{"time": t, "value": v} for t, v in keys]}]}]
pulse = {"type": "curves", "target": "/Man", "curves": [{"property": "scale", "interpolation": "smooth",
         "keys": [{"time": 0, "value": 1}, {"time": 0.8, "value": 1.08}, {"time": 1.6, "value": 1}]}]}

timeline("Begin_CM", 3, [curtain([{"time": 0, "value": 1}, {"time": 2.5, "value": 0}])],
         "The night at sea comes up out of the dark.")
for n in (1, 2):
    # A glimpse of the white world through the storm, and back.
    timeline("ManIC_CM%d" % n, 2.6, [pulse, fade_signals([(0.3, "Start_FadeIn", True), (1.25, "Start_FadeOut", 0.35)])]
             + fade_track([(0.35, 1.2), (1.3, 2.4)], [(0.35, 0), (1.15, 0.35), (1.3, 0.35), (2.35, 0)]),
             "The man answers touch %d; the white world shows through the storm for a moment." % n)
timeline("ManIC_CM3", 3.2, [pulse, fade_signals([(0.3, "Start_FadeIn", True)])]
         + fade_track([(0.35, 2.9)], [(0.35, 0), (2.4, 1)])
         + [{"type": "activation", "target": "/SubStage_Disk", "clips": [{"start": 1.5, "end": 100}]},
            # under the full fade: the man crosses into the white world and the view cuts to it
            {"type": "curves", "target": "/Man", "curves": [{"property": "position.x", "interpolation": "constant",
              "keys": [{"time": 0, "value": BLACK_MAN[0]}, {"time": 2.6, "value": WX + WHITE_MAN}]}]},
            {"type": "activation", "target": "/WhiteWorld/vcam_White", "clips": [{"start": 2.6, "end": 100}]}],
         "The man answers the third touch: the white world floods the night and he stands in it.")
timeline("StarAppears_CM", 3, [
    {"type": "activation", "target": "/Star", "component": "AppearOpacity", "clips": [{"start": 0.2, "end": 100}]},
    {"type": "curves", "target": "/Star/Glow", "curves": [{"property": "Glow.color.a", "interpolation": "smooth",
      "keys": [{"time": 0.2, "value": 0}, {"time": 2.2, "value": 0.12}]}]},
    {"type": "activation", "target": "/SubStage_StarPath", "clips": [{"start": 1.5, "end": 100}]}]
    + fade_track([(0.1, 2.0)], [(0.1, 1), (1.9, 0)]),
    "The welded disks give way to a star above the man in a wash of light; the star paths open.")
view = lambda keys: {"type": "curves", "target": "/WhiteWorld/ViewTarget", "curves": [
    {"property": "position.x", "interpolation": "smooth", "keys": [{"time": t, "value": v} for t, v in keys]}]}
for g in range(9):
    tr = [fade_signals([(0.05, "Start_FadeIn", True)])]
    if g == 0:   # the first step only brightens and settles: the stage fades nothing out after it
        tr += fade_track([(0.1, 1.1)], [(0.1, 0), (0.6, 0.4), (1.05, 0)])
    else:        # the light swells, and the stage fades it out from where it stood (half after the second)
        top = 0.5 if g == 1 else 1
        tr += fade_track([(0.1, 1.1), (1.2, 2.3)], [(0.1, 0), (1.05, top), (1.25, top), (2.25, 0)])
    if g in (2, 5):   # the view travels on to the next path puzzle
        tr.append(view([(0.2, centres[g // 3]), (2.1, centres[g // 3 + 1])]))
    if g == 6:
        tr.append({"type": "activation", "target": "/SubStage_StarPath/StarPaths/Segment_6/LighLamp_7",
                   "component": "AppearOpacity", "clips": [{"start": 1.0, "end": 100}]})
    if g == 8:
        tr.append(view([(0.2, centres[2]), (2.2, centres[2] + 2)]))
        tr.append(curtain([{"time": 0.5, "value": 0}, {"time": 2.4, "value": 1}]))
    timeline("T%d_CM" % (g + 1), 2.5, tr, "The man walks on along his line%s." % (
        "; the view goes with him to the next path" if g in (2, 5) else
        "; the lamp at the third path lights as he reaches it" if g == 6 else "; the prologue fades out" if g == 8 else ""))
timeline("LampLight", 0.5, [{"type": "activation", "target": "/Man/LighLamp", "component": "AppearOpacity",
                             "clips": [{"start": 0, "end": 100}]},
                            {"type": "curves", "target": "/Man/LighLamp/Glow", "curves": [{"property": "Glow.color.a",
                              "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.12}]}]}], "The man's lamp lights when touched.")

states = ["IdleTurned", "ManWithLampTurned-WalksWindIdle", "ManNoLamp-WalksIdle", "UndressedMan-Walks", "Nothing"]
write("Animations/Prologue/Man.controller.json", "The man: coughing in the storm, raising his lamp, walking his line.", {
    "parameters": [{"name": "CanCoughs", "type": "bool"}, {"name": "RaiseLamp", "type": "bool"},
                   {"name": "FollowPath", "type": "bool"}, {"name": "Interact", "type": "bool"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": {"duration": 2, "loop": True, "curves": [
        {"property": "scale", "interpolation": "smooth", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1.02}, {"time": 2, "value": 1}]}]}},
        {"name": "LampRaised", "clip": {"duration": 1, "curves": [
            {"path": "LighLamp", "property": "position.y", "interpolation": "smooth", "keys": [{"time": 0, "value": 0.2}, {"time": 1, "value": 0.9}]}]}}]
        + [{"name": s, "clip": {"duration": 1, "curves": []}} for s in states],
    "transitions": [{"from": "Idle", "to": "LampRaised", "conditions": [{"parameter": "RaiseLamp", "mode": "If"}]}]})
write("Animations/Prologue/Lamp.controller.json", "The man's lamp: a touch plays its light.", {
    "parameters": [{"name": "Interact", "type": "bool"}], "defaultState": "Dark",
    "states": [{"name": "Dark", "clip": {"duration": 1, "curves": []}},
               {"name": "Lit", "clip": {"duration": 1, "curves": [], "events": [
                   {"time": 0, "operation": "Play", "component": "CinematicDirector"}]}}],
    "transitions": [{"from": "Dark", "to": "Lit", "conditions": [{"parameter": "Interact", "mode": "If"}]}]})

# The man's head and lamp fade in with him, when the opening has brought up the night.
with_man = {"type": "AppearOpacity", "allowRandom": True, "minValue": 3, "maxValue": 3, "factor_opacity": 0.02}
director = lambda n, tl: {"name": n, "components": [{"type": "CinematicDirector", "timeline": "Timelines/Prologue/" + tl, "playOnAwake": False}]}
vcam = lambda name, **kw: dict({"name": name, "position": [0, 0, -10], "components": [dict({"type": "VirtualCamera",
        "fitSize": [11, 8], "portraitFitSize": [5.4, 9]}, **kw)]})
objs = [
 {"name": "Stage", "components": [
   {"type": "SC_Prologue", "stageMusicName": "Tormenta", "stageMusic": "event:/Music/Tormenta_Loop",
    "subStages": ["SubStage_Begin", "SubStage_Man", "SubStage_Disk", "SubStage_StarPath"],
    "director_begin": "Directors/Begin_CM", "appear_man": "Man",
    "logos": ["SubStage_Begin/Logo_0", "SubStage_Begin/Logo_1", "SubStage_Begin/Logo_2"],
    "background_coll": "SubStage_Man/Background", "man_coll": "Man", "man_anim": "Man",
    "director_manICCinematics": ["Directors/ManIC_CM1", "Directors/ManIC_CM2", "Directors/ManIC_CM3"],
    "director_starAppears": "Directors/StarAppears_CM", "activationLightning": "SubStage_Man/Lightning",
    "cam_whiteWorld": "WhiteWorld/ViewTarget/WhiteCamera", "cm_whiteworld": "WhiteWorld/vcam_White",
    "camFadeEffect": "Main Camera", "music_mundoBlanco": "event:/Music/MundoBlanco",
    "lamp_coll": "Man/LighLamp", "star_coll": "Star", "man_followLine": "Man", "camFollowCam": "WhiteWorld/vcam_White",
    "path_pieces": ["SubStage_StarPath/StarPaths/Segment_%d" % g for g in range(9)],
    "director_transitions": ["Directors/T%d_CM" % (g + 1) for g in range(9)],
    "sfx_piecePut": "event:/SFX/Prologue/PiecePut",
    "puzzle": ["SubStage_StarPath/StarPaths/Segment_0/Path1", "SubStage_StarPath/StarPaths/Segment_3/Path2",
               "SubStage_StarPath/StarPaths/Segment_6/Path3"],
    "height": 1, "width": 3},
   {"type": "CinematicManager"},
   {"type": "ShaderTextureManager", "downScaleFactor": 0.5},
   {"type": "Music_Settings", "musicParameterSettings": [{"musicName": "Tormenta", "isPreviousLevelMusic": True,
     "parametersSettings": [{"parameterName": "Blanco", "parameterValue": 100}]}]}]},
 {"template": "Templates/Rigs/MainCamera", "components": [
   # "2": a start at the first transition keeps it; the opening sets "1" for the night
   {"type": FADE, "id": "2", "isEventKey_EffectStarted": True, "cam_aditional": "WhiteWorld/ViewTarget/WhiteCamera#Camera",
    "mat_fade": {"shader": "Fade"}, "enabled": False}]},
 # the night, framed for every screen: the man and the sky over him stay in view
 {"template": "Templates/Rigs/Cameras", "children": [vcam("vcam_Main"), vcam("vcam_Smartphone"), vcam("vcam_Tablet")]},
 {"name": "Night", "position": [0, 1], "components": [{"type": "SkyGradient", "size": [60, 22], "colors": ["#10131F", "#020308"], "sortingOrder": -100}]},
 {"name": "Sea", "position": [0, -3.4], "components": [{"type": "Sea", "size": [60, 12], "topColor": "#0A0F1E", "bottomColor": "#010205",
   "waveSeed": 0, "waveCount": 14, "waveArea": [16, 0.8], "waveCenter": [0, -0.6], "waveLength": [0.5, 1.4], "waveHeight": 0.05,
   "waveWidth": 0.04, "waveColor": [0.3, 0.35, 0.5, 0.4], "sortingOrder": -50}]},
 {"name": "WhiteWorld", "position": [WX, 0], "children": [
   {"name": "Sky", "position": [4.5, 1], "layer": SKY_LAYER, "components": [
     {"type": "SkyGradient", "size": [70, 26], "colors": ["#F6F7FB", "#DDE2EE"], "sortingOrder": -100}]},
   {"name": "Hills", "position": [4.5, -3.9], "components": [
     {"type": "Hills", "seed": 19, "count": 6, "width": 44, "heightRange": [0.4, 1.3], "depth": 2,
      "colors": ["#D3D9E8", "#C6CEE0"], "sortingOrder": -80}]},
   {"name": "Ground", "position": [4.5, -9.7], "components": [sr("Rectangle", size=[70, 12], color="#CDD4E4", sortingOrder=-60)],
    "children": [{"name": "Edge", "position": [0, 6], "components": [sr("Line", path=[[-35, 0], [35, 0]], lineWidth=0.04, color="#B7C0D6", sortingOrder=-59)]}]},
   # the view of the white world: the disks on any screen, then the path being laid, following the target
   {"name": "vcam_White", "active": False, "position": [0, 0, -10], "components": [
     {"type": "VirtualCamera", "priority": 5, "orthographicSize": 5, "blendTime": 0, "fitSize": [14, 9], "portraitFitSize": [8.2, 9]},
     {"type": "CameraFollowCamera", "enabled": False, "camToFollow": "WhiteWorld/ViewTarget", "axisToFollow": "FollowXaxis"}]},
   {"name": "ViewTarget", "position": [0, 0, -10], "children": [
     {"name": "WhiteCamera", "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#FBF1DC",
       "cullingMask": -1 & ~(1 << SKY_LAYER), "enabled": False}, {"type": "MatchMainCameraSize"}]}]}]},
 {"name": "SubStage_Begin", "children": [
   {"name": "Logo_%d" % i, "position": [0, 0.3], "components": [{"type": "TextMesh", "text": "VELUN", "fontSize": 4, "characterSize": 0.1,
     "color": [0.8, 0.8, 0.9, 0.6], "sortingOrder": 50}]} for i in range(3)]},
 {"name": "SubStage_Man", "children": [
   {"name": "Background", "components": [{"type": "BoxCollider2D", "size": [40, 24]},
     {"type": "InteractableController", "isEventKey_Begin": True}]},
   {"name": "Lightning", "components": [{"type": "RandomObjectActivation", "timeToWait": 3,
      "activeList": ["SubStage_Man/Lightning/Bolt_0", "SubStage_Man/Lightning/Bolt_1"], "thunderSFX": "event:/SFX/Ambience/Thunder"}],
    # a strike: the jagged bolt and the whole sky lit behind it while its sparks fly (a quarter second)
    "children": [{"name": "Bolt_%d" % i, "active": False, "position": [x, 3.4], "components": [
      {"type": "ParticleSystem", "playOnAwake": True, "duration": 0.25, "looping": False, "emissionRate": 80,
       "startLifetime": 0.3, "startSpeed": 5, "startSize": 0.1, "startColor": [0.9, 0.92, 1, 0.9], "gravityModifier": 0,
       "spreadAngle": 40, "fadeOut": True, "maxParticles": 40}],
      "children": [
        {"name": "Strike", "components": [sr("Line", path=zigzag, lineWidth=0.07, color=[0.92, 0.94, 1, 0.95], sortingOrder=-45)]},
        {"name": "Flash", "position": [-x, -2.4], "components": [sr("Rectangle", size=[60, 30], color=[0.75, 0.8, 1, 0.1], sortingOrder=-95)]}]}
      for i, (x, zigzag) in enumerate([(-1.9, [[0, 1.8], [0.3, 1.0], [-0.15, 0.4], [0.35, -0.5], [0.05, -1.1], [0.4, -2.2]]),
                                       (2.1, [[0, 1.8], [-0.35, 0.9], [0.1, 0.2], [-0.3, -0.6], [0.05, -1.4], [-0.2, -2.6]])])]}]},
 {"name": "SubStage_Disk", "active": False, "position": [WX, 0], "children": [ticks, disks]},
 {"name": "Star", "position": [WX, 3.9], "components": [sr("Star", points=5, size=[0.9, 0.9], radius=0.22, color=GOLD,
   outlineColor=GOLD_DARK, outlineWidth=0.05, sortingOrder=20),
   {"type": "CircleCollider2D", "radius": 0.6, "enabled": False},
   {"type": "AppearOpacity", "enabled": False, "factor_opacity": 0.03}],
  "children": [{"name": "Glow", "template": "Templates/Rigs/Glow", "components": [{"type": "Glow", "size": 2.4, "color": [1, 0.8, 0.35, 0], "sortingOrder": 19}]}]},
 {"name": "SubStage_StarPath", "active": False, "position": [WX, 0], "children": [{"name": "StarPaths", "children": segments}]},
 {"name": "ManPath", "position": [WX, 0], "children": [{"name": "W_%d" % i, "position": [x, BLACK_MAN[1]]} for i, x in enumerate(walk)]},
 {"name": "Man", "position": BLACK_MAN, "components": [
   sr("RoundedRectangle", size=[0.5, 1.3], radius=0.2, color=[0.42, 0.45, 0.58, 1], sortingOrder=25),
   {"type": "BoxCollider2D", "size": [1.4, 1.9], "enabled": False},
   {"type": "InteractableController", "isEventKey_Begin": True},
   {"type": "Animator", "controller": "Animations/Prologue/Man.controller"},
   {"type": "AppearOpacity", "enabled": False, "factor_opacity": 0.02},
   {"type": "FollowLinePath", "path": "ManPath", "smoothTime": 0.6}],
  "children": [
   {"name": "Head", "position": [0, 0.95], "components": [sr("Circle", size=[0.42, 0.42], color="#6E7390", sortingOrder=25), with_man]},
   {"name": "LighLamp", "position": [0.45, 0.2], "components": [
     sr("Circle", size=[0.45, 0.45], color=[1, 0.8, 0.4, 0.95], sortingOrder=26),
     {"type": "BoxCollider2D", "size": [1.4, 1.4], "enabled": False},
     {"type": "InteractableController"},
     {"type": "Animator", "controller": "Animations/Prologue/Lamp.controller"},
     {"type": "CinematicDirector", "timeline": "Timelines/Prologue/LampLight", "playOnAwake": False},
     {"type": "AppearOpacity", "enabled": False, "isEventKey_AppearDone": True, "factor_opacity": 0.05}],
    # the unlit lamp's case is always there; the lit flame fades in over it
    "children": [{"name": "Case", "components": [sr("Circle", size=[0.5, 0.5], color=[0.3, 0.32, 0.42, 0.9], outlineColor=[0.62, 0.6, 0.5, 1],
                   outlineWidth=0.05, sortingOrder=25), with_man]},
                 {"name": "Glow", "template": "Templates/Rigs/Glow", "components": [{"type": "Glow", "size": 2.2, "color": [1, 0.8, 0.4, 0], "sortingOrder": 24}]}]}]},
 {"name": "Directors", "children": [director("Begin_CM", "Begin_CM")] +
   [director("ManIC_CM%d" % n, "ManIC_CM%d" % n) for n in range(1, 4)] + [director("StarAppears_CM", "StarAppears_CM")] +
   [director("T%d_CM" % (g + 1), "T%d_CM" % (g + 1)) for g in range(9)]},
]
write("scenes/0_Prologue.json", "The prologue: a man under lightning in a black world, touched three times; the white world and its disks; a star, the man's lamp and three star paths laid piece by piece as he walks on.",
      {"scene": "0_Prologue", "objects": objs})

# the bot
fix = fixture("playthrough/DiskPuzzle.json")
disk_steps = [s for s in fix["steps"] if "circle" in s or "waitFrames" in s]
for s in disk_steps:
    if "circle" in s: s["circle"]["object"] = "SubStage_Disk/Disks"
allowed = lambda t: {"waitUntil": "interaction allowed", "timeout": t}
steps = [allowed(10)]
for n in range(3):
    steps += [{"tap": {"object": "SubStage_Man/Background"}}, {"waitFrames": 10}, allowed(10)]
steps += [{"log": "playthrough: the white world"}] + disk_steps + [{"waitEvent": "DiskPC", "timeout": 40}, {"waitFrames": 5}, allowed(15),
          {"tap": {"object": "Man/LighLamp"}}, {"waitEvent": "LighLampAppearDone", "timeout": 5}, {"waitFrames": 10}, allowed(15)]
for g in range(9):
    k, i = divmod(g, 3)
    steps += [{"drag": {"object": piece_path(k, i)}, "to": {"object": "SubStage_StarPath/StarPaths/Segment_%d/Hint" % g}, "duration": 1.2},
              {"waitFrames": 5}]
    if g < 8: steps.append(allowed(20))
steps.append({"log": "playthrough: the nine pieces are laid"})
os.makedirs(os.path.join(OUT, "tests/playthrough"), exist_ok=True)
open(os.path.join(OUT, "tests/playthrough/0_Prologue.json"), "w").write(
    "// The prologue: three touches on the man's night, the disks lined up, the lamp lit and the nine star-path pieces laid.\n" +
    json.dumps({"description": "touch three times, solve the disks, light the lamp, lay the star paths", "screen": [1280, 720], "steps": steps}, indent=1) + "\n")
