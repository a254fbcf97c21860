#!/usr/bin/env python3
"""Writes the prologue scene (assets/scenes/0_Prologue.json), its timelines, animator controllers and star-path
file, and its playthrough. The disks are those of the disk fixture (tests/fixtures/disks). Run from the root."""
import json
A = "assets/"
def sr(shape, **kw):
    d = {"type": "SpriteRenderer", "shape": shape}; d.update(kw); return d
def write(path, comment, obj):
    open(A + path, "w").write("// " + comment + "\n" + json.dumps(obj, indent=1, ensure_ascii=False) + "\n")

disk = open("tests/fixtures/disks/scenes/DiskPuzzle.json").read()
disk = json.loads(disk[disk.index("{"):])
ticks = [o for o in disk["objects"] if o["name"] == "Ticks"][0]
disks = [o for o in disk["objects"] if o["name"] == "Disks"][0]
disks["components"][0]["music_mundoBlanco"] = "event:/Music/MundoBlanco"

# star paths: root centres, targets local to each slot (slots sit at the root), pieces' start places
centres = [-5, 0, 5]
targets = [[-1.2, 1.0, 0], [0, 1.8, 0], [1.2, 1.0, 0]]
starts = [[-1.6, -1.5, 0], [0.3, -1.9, 0], [1.7, -1.3, 0]]
names = [["P1_1", "P2_2", "P3_3"], ["2P1_1", "2P2_2", "2P3_3"], ["3P1_1", "3P2_2", "3P3_3"]]
write("Levels/PrologueStarPath/starPath1.json", "Solved places of the prologue's star-path pieces, local to their seats.",
      {"pieces_path%d" % (k + 1): targets for k in range(3)})

def piece(k, i):
    return {"name": names[k][i], "position": starts[i], "components": [
        sr("Star", points=5, size=[0.8, 0.8], radius=0.2, color="#F4E6A0", sortingOrder=30),
        {"type": "BoxCollider2D", "size": [1.2, 1.2]}, {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "IC_Drag_ByPosition"}, {"type": "OC_GroupElement", "elementID": i, "x": i, "y": 0}]}

segments = []
for g in range(9):
    k, i = divmod(g, 3)
    tx, ty = centres[k] + targets[i][0], targets[i][1]
    prev = [centres[k] + targets[i - 1][0], targets[i - 1][1]] if i else [centres[k] - 2.2, -2.6]
    children = [
        {"name": "Line", "components": [sr("Line", path=[prev, [tx, ty]], lineWidth=0.05, color=[1, 0.95, 0.75, 0.5], sortingOrder=10)]},
        {"name": "Hint", "position": [tx, ty], "components": [
            sr("Circle", size=[1.1, 1.1], color=[1, 0.95, 0.75, 0.35], sortingOrder=9),
            {"type": "DisappearOpacity", "enabled": False, "disappear": True, "vel": 0.03}]}]
    if i == 0:
        children.append({"name": "Path%d" % (k + 1), "position": [centres[k], 0], "children": [
            {"name": "Slot_%d" % j, "children": [piece(k, j)]} for j in range(3)]})
    if g == 6:
        children.append({"name": "LighLamp_7", "position": [centres[2] - 2.4, -2.2], "components": [
            sr("Circle", size=[0.6, 0.6], color=[1, 0.85, 0.5, 0.95], sortingOrder=12),
            {"type": "AppearOpacity", "enabled": False, "isEventKey_AppearDone": True, "factor_opacity": 0.05}]})
    segments.append({"name": "Segment_%d" % g, "active": False, "children": children})

def timeline(name, duration, tracks, comment):
    for t in tracks:
        for c in t.get("clips", []):
            if c.get("end") == 100: c["end"] = duration
    write("Timelines/Prologue/%s.json" % name, comment, {"duration": duration, "tracks": tracks})

curtain = lambda keys: {"type": "curves", "target": "/Main Camera/Curtain", "curves": [
    {"property": "SpriteRenderer.color.a", "interpolation": "smooth", "keys": keys}]}
timeline("Begin_CM", 3, [curtain([{"time": 0, "value": 1}, {"time": 2.5, "value": 0}])],
         "The night at sea comes up out of the dark.")
for n in range(1, 4):
    tr = [{"type": "curves", "target": "/Man", "curves": [{"property": "scale", "interpolation": "smooth",
           "keys": [{"time": 0, "value": 1}, {"time": 0.8, "value": 1.08}, {"time": 1.6, "value": 1}]}]}]
    if n == 3:
        tr.append({"type": "activation", "target": "/SubStage_Disk", "clips": [{"start": 1.5, "end": 100}]})
    timeline("ManIC_CM%d" % n, 2.2, tr, "The man answers touch %d%s." % (n, "; the white world opens" if n == 3 else ""))
timeline("StarAppears_CM", 3, [
    {"type": "activation", "target": "/Star", "component": "AppearOpacity", "clips": [{"start": 0.2, "end": 100}]},
    {"type": "activation", "target": "/SubStage_StarPath", "clips": [{"start": 1.5, "end": 100}]}],
    "The welded disks give way to a star above the man; the star paths open.")
for g in range(9):
    tr = []
    if g == 6:
        tr.append({"type": "activation", "target": "/SubStage_StarPath/StarPaths/Segment_6/LighLamp_7",
                   "component": "AppearOpacity", "clips": [{"start": 1.0, "end": 100}]})
    if g == 8:
        tr.append(curtain([{"time": 0.5, "value": 0}, {"time": 2.4, "value": 1}]))
    timeline("T%d_CM" % (g + 1), 2.5, tr, "The man walks on along his line%s." % (
        "; the lamp at the third path lights as he reaches it" if g == 6 else "; the prologue fades out" if g == 8 else ""))
timeline("LampLight", 0.5, [{"type": "activation", "target": "/Man/LighLamp", "component": "AppearOpacity",
                             "clips": [{"start": 0, "end": 100}]},
                            {"type": "curves", "target": "/Man/LighLamp/Glow", "curves": [{"property": "SpriteRenderer.color.a",
                              "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.95}]}]}], "The man's lamp lights when touched.")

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

director = lambda n, tl: {"name": n, "components": [{"type": "CinematicDirector", "timeline": "Timelines/Prologue/" + tl, "playOnAwake": False}]}
waypoints = [[-7 + 1.5 * i, -3.0] for i in range(10)]
objs = [
 {"name": "Stage", "components": [
   {"type": "SC_Prologue", "stageMusicName": "Tormenta", "stageMusic": "event:/Music/Tormenta_Loop",
    "subStages": ["SubStage_Begin", "SubStage_Man", "SubStage_Disk", "SubStage_StarPath"],
    "director_begin": "Directors/Begin_CM", "appear_man": "Man",
    "logos": ["SubStage_Begin/Logo_0", "SubStage_Begin/Logo_1", "SubStage_Begin/Logo_2"],
    "background_coll": "SubStage_Man/Background", "man_coll": "Man", "man_anim": "Man",
    "director_manICCinematics": ["Directors/ManIC_CM1", "Directors/ManIC_CM2", "Directors/ManIC_CM3"],
    "director_starAppears": "Directors/StarAppears_CM", "activationLightning": "SubStage_Man/Lightning",
    "cm_whiteworld": "WhiteWorld", "music_mundoBlanco": "event:/Music/MundoBlanco",
    "lamp_coll": "Man/LighLamp", "star_coll": "Star", "man_followLine": "Man",
    "path_pieces": ["SubStage_StarPath/StarPaths/Segment_%d" % g for g in range(9)],
    "director_transitions": ["Directors/T%d_CM" % (g + 1) for g in range(9)],
    "sfx_piecePut": "event:/SFX/Prologue/PiecePut",
    "puzzle": ["SubStage_StarPath/StarPaths/Segment_0/Path1", "SubStage_StarPath/StarPaths/Segment_3/Path2",
               "SubStage_StarPath/StarPaths/Segment_6/Path3"],
    "height": 1, "width": 3},
   {"type": "CinematicManager"},
   {"type": "Music_Settings", "musicParameterSettings": [{"musicName": "Tormenta", "isPreviousLevelMusic": True,
     "parametersSettings": [{"parameterName": "Blanco", "parameterValue": 100}]}]}]},
 {"template": "Templates/Rigs/MainCamera"},
 {"template": "Templates/Rigs/Cameras"},
 {"name": "Night", "position": [0, 1], "components": [{"type": "SkyGradient", "size": [60, 16], "colors": ["#10131F", "#020308"], "sortingOrder": -100}]},
 {"name": "Sea", "position": [0, -3.4], "components": [{"type": "Sea", "size": [60, 4], "topColor": "#0A0F1E", "bottomColor": "#010205",
   "waveSeed": 0, "waveCount": 14, "waveArea": [16, 0.8], "waveCenter": [0, -0.6], "waveLength": [0.5, 1.4], "waveHeight": 0.05,
   "waveWidth": 0.04, "waveColor": [0.3, 0.35, 0.5, 0.4], "sortingOrder": -50}]},
 {"name": "WhiteWorld", "active": False, "components": [sr("Rectangle", size=[60, 30], color="#E9ECF4", sortingOrder=-40)]},
 {"name": "SubStage_Begin", "children": [
   {"name": "Logo_%d" % i, "position": [0, 0.3], "components": [{"type": "TextMesh", "text": "VELUN", "fontSize": 4, "characterSize": 0.1,
     "color": [0.8, 0.8, 0.9, 0.6], "sortingOrder": 50}]} for i in range(3)]},
 {"name": "SubStage_Man", "children": [
   {"name": "Background", "components": [{"type": "BoxCollider2D", "size": [40, 14]},
     {"type": "InteractableController", "isEventKey_Begin": True}]},
   {"name": "Lightning", "components": [{"type": "RandomObjectActivation", "timeToWait": 3,
      "activeList": ["SubStage_Man/Lightning/Bolt_0", "SubStage_Man/Lightning/Bolt_1"], "thunderSFX": "event:/SFX/Ambience/Thunder"}],
    "children": [{"name": "Bolt_%d" % i, "active": False, "position": [x, 3.5], "components": [
      {"type": "ParticleSystem", "playOnAwake": True, "duration": 0.25, "looping": False, "emissionRate": 120,
       "startLifetime": 0.3, "startSpeed": 9, "startSize": 0.18, "startColor": [0.9, 0.92, 1, 0.9], "gravityModifier": 0,
       "spreadAngle": 25, "fadeOut": True, "maxParticles": 60}]} for i, x in enumerate([-3.5, 4])]}]},
 {"name": "SubStage_Disk", "active": False, "children": [ticks, disks]},
 {"name": "Star", "position": [0, 3.9], "components": [sr("Star", points=5, size=[0.9, 0.9], radius=0.22, color=[1, 0.95, 0.7, 1], sortingOrder=20),
   {"type": "CircleCollider2D", "radius": 0.6, "enabled": False},
   {"type": "AppearOpacity", "enabled": False, "factor_opacity": 0.03}]},
 {"name": "SubStage_StarPath", "active": False, "children": [{"name": "StarPaths", "children": segments}]},
 {"name": "ManPath", "children": [{"name": "W_%d" % i, "position": p} for i, p in enumerate(waypoints)]},
 {"name": "Man", "position": waypoints[0], "components": [
   sr("RoundedRectangle", size=[0.5, 1.3], radius=0.2, color=[0.55, 0.58, 0.7, 1], sortingOrder=25),
   {"type": "BoxCollider2D", "size": [1.2, 1.8], "enabled": False},
   {"type": "InteractableController", "isEventKey_Begin": True},
   {"type": "Animator", "controller": "Animations/Prologue/Man.controller"},
   {"type": "AppearOpacity", "enabled": False, "factor_opacity": 0.02},
   {"type": "FollowLinePath", "path": "ManPath", "smoothTime": 0.6}],
  "children": [
   {"name": "Head", "position": [0, 0.95], "components": [sr("Circle", size=[0.42, 0.42], color="#8C90A8", sortingOrder=25)]},
   {"name": "LighLamp", "position": [0.45, 0.2], "components": [
     sr("Circle", size=[0.45, 0.45], color=[1, 0.85, 0.5, 0], sortingOrder=26),
     {"type": "BoxCollider2D", "size": [1.4, 1.4], "enabled": False},
     {"type": "InteractableController"},
     {"type": "Animator", "controller": "Animations/Prologue/Lamp.controller"},
     {"type": "CinematicDirector", "timeline": "Timelines/Prologue/LampLight", "playOnAwake": False},
     {"type": "AppearOpacity", "enabled": False, "isEventKey_AppearDone": True, "factor_opacity": 0.05}],
    "children": [{"name": "Glow", "components": [sr("Circle", size=[0.5, 0.5], color=[1, 0.85, 0.5, 0], sortingOrder=27)]}]}]},
 {"name": "Directors", "children": [director("Begin_CM", "Begin_CM")] +
   [director("ManIC_CM%d" % n, "ManIC_CM%d" % n) for n in range(1, 4)] + [director("StarAppears_CM", "StarAppears_CM")] +
   [director("T%d_CM" % (g + 1), "T%d_CM" % (g + 1)) for g in range(9)]},
]
write("scenes/0_Prologue.json", "The prologue: a man under lightning in a black world, touched three times; the white world and its disks; a star, the man's lamp and three star paths laid piece by piece as he walks on.",
      {"scene": "0_Prologue", "objects": objs})

# the bot
fix = open("tests/fixtures/disks/playthrough/DiskPuzzle.json").read()
fix = json.loads(fix[fix.index("{"):])
disk_steps = [s for s in fix["steps"] if "circle" in s or "waitFrames" in s]
for s in disk_steps:
    if "circle" in s: s["circle"]["object"] = "SubStage_Disk/Disks"
allowed = lambda t: {"waitUntil": "interaction allowed", "timeout": t}
steps = [allowed(10)]
for n in range(3):
    steps += [{"tap": {"object": "SubStage_Man/Background"}}, {"waitFrames": 10}, allowed(10)]
steps += [{"log": "playthrough: the white world"}] + disk_steps + [{"waitEvent": "DiskPC", "timeout": 40}, {"waitFrames": 5}, allowed(15),
          {"tap": {"object": "Man/LighLamp"}}, {"waitFrames": 5}, allowed(15)]
for g in range(9):
    k, i = divmod(g, 3)
    p = "SubStage_StarPath/StarPaths/Segment_%d/Path%d/Slot_%d/%s" % (3 * k, k + 1, i, names[k][i])
    steps += [{"drag": {"object": p}, "to": {"object": "SubStage_StarPath/StarPaths/Segment_%d/Hint" % g}, "duration": 1.2},
              {"waitFrames": 5}]
    if g < 8: steps.append(allowed(20))
steps.append({"log": "playthrough: the nine pieces are laid"})
open("tests/playthrough/0_Prologue.json", "w").write(
    "// The prologue: three touches on the man's night, the disks lined up, the lamp lit and the nine star-path pieces laid.\n" +
    json.dumps({"description": "touch three times, solve the disks, light the lamp, lay the star paths", "screen": [1280, 720], "steps": steps}, indent=1) + "\n")
