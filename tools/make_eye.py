#!/usr/bin/env python3
"""Writes the eye stage: its scene (assets/scenes/5_Eye.json), timelines (Timelines/Eye), animator controllers
(Animations/Eye), its templates (Templates/Eye) and its playthroughs (tests/playthrough/5_Eye.json and the two
extra scripts under tests/playthrough/eye/). Edit this tool and rerun it rather than the files:

    python3 tools/make_eye.py            # into the source tree
    python3 tools/make_eye.py --out DIR  # into DIR (the same layout), e.g. to compare with the shipped files

Layout: the star-says and remember worlds share the night at x 0; the eye world is at x 100, seen through the
level camera while the "gotoeye" fade mixes it in."""
import json
import math
import os
import sys

# Where the files go: the source tree, or the folder given with --out.
OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if len(sys.argv) == 3 and sys.argv[1] == "--out":
    OUT = os.path.abspath(sys.argv[2])
elif len(sys.argv) != 1:
    raise SystemExit("usage: make_eye.py [--out DIR]")
A = "assets/"
EYE_X = 100
PATTERN = [3, 1, 4, 2, 5]
# The sun's place in the eye world (local to it): beside the eye on a wide screen; on a tall one below it, so
# the tall view can frame the eye closer. It rises SUN_RISE units into its place.
SUN_HOME, SUN_HOME_TALL, SUN_RISE = [5.6, 2.6], [3.0, -6.2], 6
STARS = [[-3.6, 1.6], [-1.8, 2.8], [0, 3.3], [1.8, 2.8], [3.6, 1.6]]


def write(path, comment, obj):
    path = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// " + comment + "\n" + json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


def sr(shape, **kw):
    d = {"type": "SpriteRenderer", "shape": shape}
    d.update(kw)
    return d


def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None:
        o["position"] = pos
    o.update(kw)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def k(t, v, **kw):
    d = {"time": t, "value": v}
    d.update(kw)
    return d


def curve(prop, keys, path=None, interp=None):
    c = {"property": prop, "keys": keys}
    if path:
        c["path"] = path
    if interp:
        c["interpolation"] = interp
    return c


def state(name, duration, curves=(), loop=False, events=(), speed_param=False):
    clip = {"duration": duration, "curves": list(curves)}
    if loop:
        clip["loop"] = True
    if events:
        clip["events"] = list(events)
    s = {"name": name, "clip": clip}
    if speed_param:
        s["speedParameter"] = "Speed"
    return s


def ev(t, op, arg=None, comp=None):
    e = {"time": t, "operation": op}
    if arg is not None:
        e["argument"] = arg
    if comp:
        e["component"] = comp
    return e


def controller(path, comment, params, default, states, transitions):
    write(A + "Animations/Eye/" + path + ".controller.json", comment,
          {"parameters": params, "defaultState": default, "states": states, "transitions": transitions})
    return "Animations/Eye/" + path + ".controller"


def timeline(name, comment, duration, tracks):
    write(A + "Timelines/Eye/" + name + ".json", comment, {"duration": duration, "tracks": tracks})
    return "Timelines/Eye/" + name


def curves_track(target, curves):
    return {"type": "curves", "target": target, "curves": curves}


def on(t, value=True):
    return curve("active", [k(0, not value), k(t, value)])


P_SPEED = {"name": "Speed", "type": "float", "default": 1}
P_INTERACT = {"name": "Interact", "type": "bool"}
P_ACTION = {"name": "Action", "type": "trigger"}
P_REFUSE = {"name": "Refuse", "type": "trigger"}
P_CELEBRATES = {"name": "Celebrates", "type": "trigger"}

# ---- animator controllers ------------------------------------------------------------------------------------

STAR_DIM = [0.55, 0.6, 0.8, 0.55]
STAR_LIT = [1, 0.95, 0.75, 1]
star_parent = controller("StarParent", "A star's glow: it flares while the pattern is shown and goes out on a reset.",
                         [P_SPEED], "Hidden", [
                             state("Hidden", 0.1, [curve("Glow.color.a", [k(0, 0)], path="Glow")]),
                             state("Appear", 0.9, [curve("Glow.color.a", [k(0, 0), k(0.3, 0.09), k(0.9, 0)],
                                                         path="Glow", interp="smooth")], speed_param=True),
                             state("Disappear", 0.4, [curve("Glow.color.a", [k(0, 0.05), k(0.4, 0)], path="Glow")],
                                   speed_param=True)], [])
light_says = controller("LightSays", "A star of the memory game: dim, flashing while shown, lit once touched in order.",
                        [P_SPEED, P_INTERACT], "Idle", [
                            state("Idle", 2.4, [curve("SpriteRenderer.color", [k(0, STAR_DIM), k(1.2, [0.65, 0.7, 0.88, 0.8]),
                                                                               k(2.4, STAR_DIM)], interp="smooth")], loop=True),
                            state("Show", 0.9, [curve("SpriteRenderer.color", [k(0, STAR_DIM), k(0.25, STAR_LIT), k(0.9, STAR_DIM)]),
                                                curve("scale", [k(0, 1), k(0.25, 1.5), k(0.9, 1)], interp="smooth")],
                                  speed_param=True,
                                  events=[ev(0, "PlayLightUSFX", comp="StarLight_Lighthouse_EventEmiter")]),
                            state("IC_Appear", 0.5, [curve("SpriteRenderer.color", [k(0, STAR_LIT)]),
                                                     curve("scale", [k(0, 1), k(0.2, 1.6), k(0.5, 1.3)], interp="smooth")],
                                  speed_param=True),
                            state("IC_Disappear", 0.4, [curve("SpriteRenderer.color", [k(0, STAR_LIT), k(0.4, STAR_DIM)]),
                                                        curve("scale", [k(0, 1.3), k(0.4, 1)])], speed_param=True)],
                        [{"from": "Show", "to": "Idle", "exitTime": 1}, {"from": "IC_Disappear", "to": "Idle", "exitTime": 1}])
man_lying = controller("ManLying", "The lying man: breathing under the stars, gone into the memory, back at the end.",
                       [P_INTERACT], "Lying", [
                           state("Lying", 3.0, [curve("scale.y", [k(0, 1), k(1.5, 1.06), k(3, 1)], path="Body", interp="smooth")],
                                 loop=True),
                           state("Nothing", 1.5, [curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)], path="Body"),
                                                  curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)], path="Head")]),
                           state("ManLying-Idle", 1.5, [curve("SpriteRenderer.color.a", [k(0, 0), k(1.5, 1)], path="Body"),
                                                        curve("SpriteRenderer.color.a", [k(0, 0), k(1.5, 1)], path="Head")])],
                       [])
little_man = controller("LittleMan", "The little man of the memory: waiting, then holding the pot.",
                        [], "Idle", [
                            state("Idle", 2.0, [curve("position.y", [k(0, 0), k(1, 0.06), k(2, 0)], path="Body", interp="smooth")],
                                  loop=True),
                            state("TakeObjectIdle", 2.0, [curve("active", [k(0, True)], path="Pot"),
                                                          curve("position.y", [k(0, 0), k(1, 0.08), k(2, 0)], path="Body",
                                                                interp="smooth")], loop=True)], [])
ronsoco = controller("Ronsoco", "The animal of the memory: on four paws, standing with the plant, giving the pot.",
                     [P_INTERACT], "In4PawsIdle", [
                         state("In4PawsIdle", 2.2, [curve("rotation", [k(0, 0), k(1.1, 3), k(2.2, 0)], path="Body",
                                                          interp="smooth")], loop=True),
                         state("HandsTheObjectIdle", 1.2, [curve("rotation", [k(0, 0), k(1.2, 30)], path="Body", interp="smooth"),
                                                           curve("active", [k(0, True)], path="Plant")]),
                         state("Ronsoco-GivePot", 2.0, [curve("rotation", [k(0, 30), k(1, 20)], path="Body"),
                                                        curve("position.x", [k(0, 2.4), k(2, 1.5)], interp="smooth"),
                                                        curve("active", [k(0, True)], path="Plant")])], [])
water = controller("Water", "The river of the eye: rain falls on it until the sun comes.", [], "IdleRain", [
    state("IdleRain", 0.8, [curve("position.y", [k(0, 3), k(0.8, -0.6)], path="Rain"),
                            curve("SpriteRenderer.color.a", [k(0, 0.5)], path="Rain")], loop=True),
    state("IdleWithoutRain", 2.0, [curve("SpriteRenderer.color.a", [k(0, 0.5), k(2, 0)], path="Rain"),
                                   curve("SpriteRenderer.color", [k(0, [0.2, 0.35, 0.6, 1]), k(2, [0.35, 0.6, 0.8, 1])])])], [])
little_ronsoco = controller("LittleRonsoco", "The small animal sleeps until the sun is out.",
                            [{"name": "SunIsActive", "type": "bool"}], "Sleep", [
                                state("Sleep", 3.0, [curve("scale.y", [k(0, 0.8), k(1.5, 0.86), k(3, 0.8)], interp="smooth")],
                                      loop=True),
                                state("Awake", 1.0, [curve("scale.y", [k(0, 0.8), k(0.5, 1.15), k(1, 1)], interp="smooth")])],
                            [{"from": "Sleep", "to": "Awake", "conditions": [{"parameter": "SunIsActive", "mode": "If"}]}])
body_light = controller("BodyLight", "A light placed on the eye where it is touched; it glows and goes.", [], "Shine", [
    state("Shine", 1.4, [curve("scale", [k(0, 0.3), k(0.4, 1.2), k(1.4, 0.6)], interp="smooth"),
                         curve("SpriteRenderer.color.a", [k(0, 0.9), k(1.4, 0)])],
          events=[ev(1.4, "DoAction", comp="ObjectController")])], [])
wolf = controller("Wolf", "A wolf prowling on the eye's lid; touched, it leaps at the little men and the lid throws it off.",
                  [P_INTERACT], "Prowl", [
                      state("Prowl", 3.0, [curve("position.x", [k(0, 0), k(1.5, 0.6), k(3, 0)], path="Body", interp="smooth")],
                            loop=True),
                      state("Lunge", 0.8, [curve("position", [k(0, [0, 0]), k(0.4, [0.9, 0.6]), k(0.8, [1.4, -0.5])], path="Body")],
                            events=[ev(0.8, "DoAction", comp="ObjectController")]),
                      state("Gone", 0.1, [])],
                  [{"from": "Prowl", "to": "Lunge", "conditions": [{"parameter": "Interact", "mode": "If"}]},
                   {"from": "Lunge", "to": "Gone", "exitTime": 1}])
victim = controller("WolfVictim", "The wolf's body: alive, then falling away into the dark.", [], "Alive", [
    state("Alive", 0.1, []),
    state("Dead1", 1.5, [curve("position.y", [k(0, 0), k(1.5, -0.8)]), curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)]),
                         curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)], path="Eye")]),
    state("Dead2", 1.5, [curve("position.y", [k(0, 0), k(1.5, -0.8)]), curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)]),
                         curve("SpriteRenderer.color.a", [k(0, 1), k(1.5, 0)], path="Eye")])],
    [])


def task_controller(name, wakes):
    events = [ev(0, "PlayOneShot", "event:/SFX/Eye/RememberPlant", comp="SimpleFMODOneShotEmitter")]
    if wakes:
        events.append(ev(0.4, "DoAction_ExternalSceneObject", 0, comp="AnimationController"))
    return controller(name, "What a little man's work changes: waiting until his work starts it, then done" +
                      (", which wakes another man." if wakes else "."), [P_ACTION], "Waiting", [
                          state("Waiting", 0.1, []),
                          state("Done", 1.5, [curve("scale", [k(0, 0.2), k(1.5, 1)], path="Done", interp="smooth"),
                                              curve("active", [k(0, True)], path="Done"),
                                              curve("active", [k(0, False)], path="Before")], events=events)],
                      [{"from": "Waiting", "to": "Done", "conditions": [{"parameter": "Action", "mode": "If"}]}])


task = task_controller("Task", False)
task_wakes = task_controller("TaskWakes", True)

# Each little man walks from his home to his work place; his controller is his own (the walk is local).
MEN = [
    # name, home, work place, colour, task object, wakes up (starts asleep), reaches his place
    ("Littleman1", [-5.2, -1.6], [-3.6, -1.6], "#E8D8B8", "Tree", False, False),
    ("Littleman2", [-1.6, -2.6], [-0.6, -2.6], "#E0C8A8", "Fire", True, False),
    ("Littleman3", [1.4, -2.2], [2.6, -1.6], "#D8D0C0", "Lantern", False, False),
    ("Littleman4", [-4.2, 0.5], [-2.4, 1.55], "#F0E0C8", "Stone4", False, True),
    ("Littleman5", [4.2, 0.5], [2.4, 1.55], "#F0E0C8", "Stone5", False, True),
    ("Littleman6", [4.8, -2.4], [4.4, -1.7], "#E0D0B0", "Sprout", True, False),
]


def man_controller(name, home, work, asleep, reaches):
    dx, dy = work[0] - home[0], work[1] - home[1]
    walk_events = [ev(1.6, "DoTask", comp="IC_Click_Tasker")]
    if reaches:
        walk_events.append(ev(1.6, "DoAction", comp="ObjectController"))
    states = [
        state("Idle", 2.0, [curve("position.y", [k(0, 0), k(1, 0.05), k(2, 0)], path="Body", interp="smooth")], loop=True),
        state("Walk", 1.6, [curve("position", [k(0, home), k(1.6, work)], interp="smooth"),
                            curve("position.y", [k(0, 0), k(0.2, 0.12), k(0.4, 0), k(0.6, 0.12), k(0.8, 0), k(1.0, 0.12),
                                                 k(1.2, 0), k(1.4, 0.12), k(1.6, 0)], path="Body")], events=walk_events),
        state("Work", 0.8, [curve("rotation", [k(0, 0), k(0.3, -20), k(0.8, 0)], path="Body")], loop=True,
              events=[ev(0.3, "PlayChopSound", comp="LittlemanWoodChopOneShotEmitter")] if name == "Littleman1" else []),
        state("Refuse", 0.6, [curve("rotation", [k(0, 0), k(0.15, 12), k(0.3, -12), k(0.45, 8), k(0.6, 0)], path="Body")]),
        state("Return", 0.5, []),
        state("Pray", 1.2, [curve("rotation", [k(0, 0), k(1.2, 25)], path="Body", interp="smooth")]),
        state("Celebrate", 0.7, [curve("position.y", [k(0, 0), k(0.35, 0.35), k(0.7, 0)], path="Body", interp="smooth"),
                                 curve("rotation", [k(0, 0)], path="Body")],
              loop=True),
    ]
    if asleep:
        states[0] = state("Idle", 3.0, [curve("rotation", [k(0, 80)], path="Body"),
                                         curve("SpriteRenderer.color.a", [k(0, 0.9), k(1.5, 0.3), k(3, 0.9)], path="Zzz")],
                          loop=True)
        states.append(state("WakeUp", 0.8, [curve("rotation", [k(0, 80), k(0.8, 0)], path="Body", interp="smooth"),
                                             curve("active", [k(0, False)], path="Zzz")],
                            events=[ev(0.8, "DoAction", comp="ObjectController")]))
    transitions = [
        {"from": "*", "to": "Celebrate", "conditions": [{"parameter": "Celebrates", "mode": "If"}]},
        {"from": "*", "to": "Refuse", "conditions": [{"parameter": "Refuse", "mode": "If"}], "canTransitionToSelf": True},
        {"from": "Refuse", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Interact", "mode": "If"}]},
        {"from": "Walk", "to": "Pray" if reaches else "Work", "exitTime": 1},
    ]
    if asleep:
        # woken, his idle is the plain one; only a woken man can be sent to work
        states.append(state("AwakeIdle", 2.0, [curve("rotation", [k(0, 0)], path="Body"),
                                                curve("position.y", [k(0, 0), k(1, 0.05), k(2, 0)], path="Body",
                                                      interp="smooth")], loop=True))
        transitions += [{"from": "Idle", "to": "WakeUp", "conditions": [{"parameter": "Action", "mode": "If"}]},
                        {"from": "WakeUp", "to": "AwakeIdle", "exitTime": 1},
                        {"from": "AwakeIdle", "to": "Walk", "conditions": [{"parameter": "Interact", "mode": "If"}]}]
    return controller(name, name + " of the eye: " + ("asleep until woken, then " if asleep else "") +
                      "walks to his work when touched.",
                      [P_INTERACT, P_ACTION, P_REFUSE, P_CELEBRATES], "Idle", states, transitions)


# ---- timelines -----------------------------------------------------------------------------------------------

CURTAIN = "/Main Camera/Curtain"
t_remember = timeline("StartRemember", "The pattern is whole: a white flash, the stars go, the memory comes.", 4.0, [
    curves_track(CURTAIN, [curve("SpriteRenderer.color", [k(0, [1, 1, 1, 0]), k(0.8, [1, 1, 1, 0.9]), k(2.2, [1, 1, 1, 0.9]),
                                                          k(3.6, [1, 1, 1, 0])], interp="smooth")]),
    curves_track("/SubStage_StarSays/Stars", [on(1.5, False)]),
    curves_track("/Night/Memory", [on(1.5)]),
])
t_ronsoco = timeline("RonsocoTriggered", "The animal stands with the plant and the hill sinks away.", 2.5, [
    curves_track("/SubStage_Remember/Ronsoco", [curve("position.y", [k(0, -2.1), k(0.6, -1.7), k(1.2, -2.1)], interp="smooth")]),
])
t_transition = timeline("StartTransition", "Into the eye: the memory fades into the eye world.", 4.0, [
    {"type": "signal", "target": "/Main Camera", "component": "CameraFadeEffect_Cinematic",
     "signals": [{"time": 0.5, "operation": "Start_FadeIn", "argument": True}]},
    {"type": "activation", "target": "/Main Camera", "component": "CameraFadeEffect_Cinematic", "clips": [{"start": 0.5, "end": 3.5}]},
    curves_track("/Main Camera", [curve("CameraFadeEffect_Cinematic.fadeProgress", [k(0.5, 0), k(3.4, 1)], interp="smooth")]),
])
t_phone = timeline("StartTransition_Celphone", "On a phone the eye opens with a short breath of light.", 1.5, [
    curves_track(CURTAIN, [curve("SpriteRenderer.color", [k(0, [1, 1, 1, 0.6]), k(1.5, [1, 1, 1, 0])])]),
])
t_sun = timeline("SunAppear", "The two little men pray; the rain stops and the sun rises over the eye.", 4.0, [
    curves_track("/SubStage_Eye/SunHome/Sun", [on(0.2), curve("position", [k(0.2, [0, -SUN_RISE]), k(3.6, [0, 0])],
                                                              interp="smooth"),
                                       curve("SpriteRenderer.color.a", [k(0.2, 0), k(2.0, 1)])]),
    curves_track("/SubStage_Eye/Sky", [curve("SpriteRenderer.color.a", [k(0, 0), k(4, 0.3)], interp="smooth")]),
])
t_trueend = timeline("TrueEnd", "The closing: the night closes over the lying man.", 3.0, [
    curves_track(CURTAIN, [curve("SpriteRenderer.color", [k(0, [0, 0, 0, 0]), k(3, [0, 0, 0, 1])], interp="smooth")]),
])
t_flower = timeline("FlowerGrowsUp", "The sun in the eye: a flower grows, the eye fades into the memory, the night closes.",
                    10.0, [
    curves_track("/SubStage_Eye/Flower", [on(0.3), curve("scale", [k(0.3, 0.05), k(3.0, 1)], interp="smooth")]),
    {"type": "signal", "target": "/SubStage_Eye/Flower", "component": "EyeFlowerFMODSoundEmiter",
     "signals": [{"time": 0.4, "operation": "PlayFlowerGrowSound"}]},
    {"type": "signal", "target": "/Main Camera", "component": "CameraFadeEffect_Cinematic",
     "signals": [{"time": 3.5, "operation": "Start_FadeOut", "argument": 1}]},
    {"type": "activation", "target": "/Main Camera", "component": "CameraFadeEffect_Cinematic", "clips": [{"start": 3.5, "end": 6.5}]},
    curves_track("/Main Camera", [curve("CameraFadeEffect_Cinematic.fadeProgress", [k(3.5, 1), k(6.4, 0)], interp="smooth")]),
    curves_track("/Directors/TrueEnd", [on(7.0)]),
])

# ---- templates -----------------------------------------------------------------------------------------------

write(A + "Templates/Eye/BodyLight.json", "A light placed on the eye where it is touched.",
      {"object": obj("BodyLight", comps=[sr("Circle", size=[0.8, 0.8], color=[1, 0.92, 0.6, 0.9], sortingOrder=40),
                                          {"type": "Animator", "controller": body_light},
                                          {"type": "ObjectController"}])})


def star(i):
    x, y = STARS[i]
    return obj("Star_%d" % (i + 1), [x, y], [{"type": "Animator", "controller": star_parent},
                                              {"type": "StarLight_Lighthouse_EventEmiter",
                                               "lightUpSFX": "event:/SFX/Eye/StarNote%d" % (i + 1)}], [
        obj("Glow", comps=[{"type": "Glow", "size": 2.6, "color": [1, 0.9, 0.6, 0], "sortingOrder": -40}]),
        obj("LightSays", comps=[sr("Star", points=5, size=[0.6, 0.6], radius=0.12, color=STAR_DIM, sortingOrder=10),
                                {"type": "CircleCollider2D", "radius": 0.8},
                                {"type": "InteractableController"},
                                {"type": "ObjectController", "elementID": i + 1},
                                {"type": "Animator", "controller": light_says},
                                {"type": "StarLight_Lighthouse_EventEmiter", "lightUpSFX": "event:/SFX/Eye/StarNote%d" % (i + 1)}])])


def person(name, color, scale=1.0, extra=()):
    return [obj("Body", comps=[sr("RoundedRectangle", size=[0.34 * scale, 0.6 * scale], radius=0.14 * scale, color=color,
                                  sortingOrder=31)], children=[
        obj("Head", [0, 0.45 * scale], [sr("Circle", size=[0.32 * scale, 0.32 * scale], color=color, sortingOrder=32)])])] + list(extra)


# ---- scene ---------------------------------------------------------------------------------------------------

X = EYE_X
ALMOND = [[6.3 * math.cos(math.pi * i / 16), (3.5 if i <= 16 else 3.2) * math.sin(math.pi * i / 16)] for i in range(32)]
ALMOND = [[round(x, 3), round(y * (1 - 0.25 * (x / 6.3) ** 2), 3)] for x, y in ALMOND]
LASHES = []
for i in range(3, 14, 2):
    a = math.pi * i / 16
    x, y = 6.3 * math.cos(a), 3.5 * math.sin(a) * (1 - 0.25 * (math.cos(a)) ** 2)
    LASHES += [[round(x, 3), round(y, 3)], [round(x * 1.06, 3), round(y + 0.45, 3)], [round(x, 3), round(y, 3)]]
# The woodcutter stands near the eye's left corner: his touch area leans inwards, so it stays whole in the
# tall view, which leaves the corners' tips out.
TOUCH_SHIFT = {"Littleman1": 0.25}
men = []
for (name, home, work, color, taskname, asleep, reaches) in MEN:
    extra = [obj("Zzz", [0.35, 0.5], [sr("Circle", size=[0.16, 0.16], color=[0.8, 0.85, 1, 0.9], sortingOrder=33)])] if asleep else []
    comps = [{"type": "BoxCollider2D", "size": [1.8, 1.9], "offset": [TOUCH_SHIFT.get(name, 0), 0.2]},
             {"type": "Animator", "controller": man_controller(name, [X + home[0], home[1]], [X + work[0], work[1]], asleep, reaches)},
             {"type": "IC_Click_Tasker", "tasks": ["../Tasks/" + taskname], "sfx_negate": "event:/SFX/UI/Negate",
              "canMove": not asleep, "canDoTask": True},
             {"type": "ObjectController"}]
    if name == "Littleman1":
        comps.append({"type": "LittlemanWoodChopOneShotEmitter", "chopSound": "event:/SFX/Eye/WoodChop"})
    men.append(obj(name, [X + home[0], home[1]], comps, person(name, color, extra=extra)))

# what each man's work changes; a task that wakes another man names him first among its external objects
TASKS = {
    "Tree": ([-3.0, -1.9], "Littleman2",
             [obj("Before", comps=[sr("Rectangle", size=[0.18, 0.7], color="#6B4A2E", sortingOrder=20)], children=[
                 obj("Crown", [0, 0.85], [sr("Polygon", path=[[-0.55, -0.5], [0.55, -0.5], [0, 0.9]], color="#4C8A50",
                                             sortingOrder=21)])]),
              obj("Done", [0, 1.0], [sr("RoundedRectangle", size=[0.26, 1.5], radius=0.08, color="#8A5E36", sortingOrder=21)],
                  active=False)]),
    "Fire": ([0.1, -2.5], "Littleman6",
             [obj("Before", comps=[sr("Rectangle", size=[0.6, 0.12], color="#5A3C22", sortingOrder=20)]),
              obj("Done", [0, 0.25], [sr("Star", points=6, size=[0.6, 0.7], radius=0.15, color="#FFB050", sortingOrder=22)],
                  children=[obj("Glow", comps=[{"type": "Glow", "size": 2.2, "color": [1, 0.6, 0.2, 0.08], "sortingOrder": 19}])],
                  active=False)]),
    "Lantern": ([3.2, -1.0], None,
                [obj("Before", comps=[sr("RoundedRectangle", size=[0.3, 0.4], radius=0.08, color="#3A3A48", sortingOrder=20)]),
                 obj("Done", comps=[sr("RoundedRectangle", size=[0.3, 0.4], radius=0.08, color="#FFE08A", sortingOrder=21)],
                     children=[obj("Glow", comps=[{"type": "Glow", "size": 2.0, "color": [1, 0.85, 0.4, 0.08], "sortingOrder": 19}])],
                     active=False)]),
    "Stone4": ([-2.4, 1.45], None,
               [obj("Before", comps=[sr("Circle", size=[0.7, 0.3], color="#4A4A5A", sortingOrder=20)]),
                obj("Done", comps=[sr("Circle", size=[0.7, 0.3], color="#E8E0FF", sortingOrder=21)], active=False)]),
    "Stone5": ([2.4, 1.45], None,
               [obj("Before", comps=[sr("Circle", size=[0.7, 0.3], color="#4A4A5A", sortingOrder=20)]),
                obj("Done", comps=[sr("Circle", size=[0.7, 0.3], color="#E8E0FF", sortingOrder=21)], active=False)]),
    "Sprout": ([3.8, -1.4], None,
               [obj("Before", comps=[sr("Circle", size=[0.4, 0.18], color="#4A3A2A", sortingOrder=20)]),
                obj("Done", [0, 0.3], [sr("Polygon", path=[[-0.1, -0.3], [0.1, -0.3], [0.3, 0.3], [0, 0.1], [-0.3, 0.3]],
                                          color="#7CC46A", sortingOrder=21)], active=False)]),
}
tasks = []
for tname, (pos, wakes, children) in TASKS.items():
    comps = [{"type": "Animator", "controller": task_wakes if wakes else task}, {"type": "SimpleFMODOneShotEmitter"}]
    comps.append({"type": "AnimationController", "externalSceneObjects": ["../../Littlemen/" + wakes] if wakes else []})
    tasks.append(obj(tname, [X + pos[0], pos[1]], comps, children))
for m in men:
    m["components"][2]["tasks"] = ["/SubStage_Eye/Tasks/" + MEN[[n[0] for n in MEN].index(m["name"])][4]]
for t in tasks:
    ext = t["components"][2]["externalSceneObjects"]
    t["components"][2]["externalSceneObjects"] = ["/SubStage_Eye/Littlemen/" + e.split("/")[-1] for e in ext]


def wolf_obj(n, pos):
    # the second wolf faces the other way, so both leap towards the middle of the eye
    return obj("Wolf%d" % n, [X + pos[0], pos[1]], scale=[1, 1] if n == 1 else [-1, 1], comps=[
        {"type": "CircleCollider2D", "radius": 0.95},
        {"type": "InteractableController"}, {"type": "ObjectController"},
        {"type": "Animator", "controller": wolf}], children=[
        obj("Body", comps=[sr("Polygon", path=[[-0.6, -0.2], [0.5, -0.2], [0.7, 0.2], [0.45, 0.45], [0.3, 0.2], [-0.5, 0.25]],
                              color="#1C1C28", sortingOrder=30), {"type": "Animator", "controller": victim}], children=[
            obj("Eye", [0.45, 0.25], [sr("Circle", size=[0.08, 0.08], color="#FFD040", sortingOrder=31)])])])


stage = {
    "type": "StageEyeController",
    "stageMusicName": "Caminata",
    "stageMusic": "event:/Music/Caminata_Loop",
    "subStages": ["SubStage_StarSays", "SubStage_Remember", "SubStage_Eye", "SubStage_Principal"],
    "cameratarget": "starSays",
    "director_startRememer": "Directors/StartRemember",
    "director_ronsocoTriggered": "Directors/RonsocoTriggered",
    "director_startTransition": "Directors/StartTransition",
    "director_startTransition_Celphone": "Directors/StartTransition_Celphone",
    "director_sunAppear": "Directors/SunAppear",
    "director_flowerGrowsUp": "Directors/FlowerGrowsUp",
    "director_trueEnd": "Directors/TrueEnd",
    "vc_level": "Cameras/vc_level",
    "vc_levelCellphone": "Cameras/vc_levelCellphone",
    "vc_remember": "Cameras/vc_remember",
    "cam_level": "LevelCamera",
    "coll_manlying": "SubStage_Principal/ManLying",
    "patterns": PATTERN,
    "oc_patterns": ["SubStage_StarSays/Stars/Star_%d/LightSays" % (i + 1) for i in range(5)],
    "bodyLights": "SubStage_Eye/EyeBody",
    "hill": "SubStage_Remember/Hill",
    "txt_remember": "SubStage_Remember/Text",
    "anim_littleman": "SubStage_Remember/LittleMan",
    "anim_littleman2": "SubStage_Principal/LittleMan2",
    "anim_ronsoco": "SubStage_Remember/Ronsoco",
    "anim_manLying": "SubStage_Principal/ManLying",
    "anim_wolf1Victim": "SubStage_Eye/Wolves/Wolf1/Body",
    "anim_wolf2Victim": "SubStage_Eye/Wolves/Wolf2/Body",
    "anim_litlemans": ["SubStage_Eye/Littlemen/" + m[0] for m in MEN],
    "anim_waterUp": "SubStage_Eye/River",
    "ic_sun": "SubStage_Eye/SunHome/Sun",
    "sunBackground": "SubStage_Eye/SunBackground",
    "sunGoToPosition": "SubStage_Eye/SunHome/Sun",
    "anim_littleRonsoco": "SubStage_Eye/LittleRonsoco",
    "manLyingTouchSFX": "event:/SFX/Eye/ManLyingTouch",
    "manTranformToWhiteMusic": "event:/SFX/Eye/ManTransformToWhite",
    "manTransformMusicDelay": 0.5,
    "eyeTransitionMusic": "event:/Music/EyeTransition",
    "eyeTransitionMusicDelay": 1.5,
    "eyePuzzleTaskTransitionTime": 3,
    "celebrationTime1TransitionTime": 3,
    "celebrationTime2TransitionTime": 3,
    "sunAppearsMusic": "event:/SFX/Eye/SunAppears",
    "sunMusicToFadeTime": 6,
    "sunMusicWaitTime": 3,
    "previousLevelMusicName": "Caminata",
    "previousLevelMusicNameFadeOuTtime": 4,
    "nextLevelMusicName": "HombreEchadoYFaroInf",
    "nextLevelMusicNameTransitionTime": 2,
}


def director(name, tl):
    return obj(name, comps=[{"type": "CinematicDirector", "timeline": tl, "playOnAwake": False}])


vc = lambda name, pos, prio, fit, pfit=None, poff=None, size=5: obj(name, pos, [dict(
    {"type": "VirtualCamera", "priority": prio, "orthographicSize": size, "fitSize": fit, "blendTime": 0},
    **({"portraitFitSize": pfit, "portraitOffset": poff} if pfit else {}))])

# the night: the stars with their touch areas whole, the lying man and the memory, on every shape
NIGHT_FIT, NIGHT_PFIT = [9.4, 8.6], [9.0, 10.4]
# The eye: the whole almond, the wolves and the sun on a wide screen; on a tall one the eye closer (the tips
# of its corners past the screen's sides, every little man whole) with the sun below it.
EYE_FIT, EYE_PFIT, EYE_POFF = [13.4, 9.0], [11.8, 12.0], [0, -1.2]
scene = {"scene": "5_Eye", "objects": [
    obj("Stage", comps=[stage, {"type": "CinematicManager"}, {"type": "ShaderTextureManager"},
                        {"type": "Music_Settings", "musicParameterSettings": [
                            {"musicName": "Caminata", "isPreviousLevelMusic": True, "parametersSettings": [
                                {"parameterName": "Transición 1", "parameterValue": 0},
                                {"parameterName": "Anochecer", "parameterValue": 0}]}]}]),
    {"template": "Templates/Rigs/MainCamera", "components": [
        {"type": "CameraFadeEffect_Cinematic", "id": "gotoeye", "isEventKey_EffectStarted": True,
         "cam_aditional": "LevelCamera#Camera", "mat_fade": {"shader": "Fade"}, "enabled": False}]},
    {"template": "Templates/Rigs/Cameras", "children": [
        vc("vcam_Main", [0, 0.3, -10], 1, NIGHT_FIT, NIGHT_PFIT, [0, 0.2]),
        vc("vcam_Smartphone", [0, 0.3, -10], 1, NIGHT_FIT, NIGHT_PFIT, [0, 0.2]),
        vc("vcam_Tablet", [0, 0.3, -10], 1, NIGHT_FIT, NIGHT_PFIT, [0, 0.2]),
        vc("vc_remember", [0, 0.3, -10], 10, NIGHT_FIT, NIGHT_PFIT, [0, 0.2]),
        vc("vc_level", [X, 0, -10], 5, EYE_FIT, EYE_PFIT, EYE_POFF),
        vc("vc_levelCellphone", [X, 0.2, -10], 4, EYE_FIT, EYE_PFIT, [EYE_POFF[0], EYE_POFF[1] - 0.2])]},
    # on a tall screen the fades show the eye as its shot will frame it; a wide one keeps this camera's size
    obj("LevelCamera", [X, 0, -10], [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#1A2040",
                                      "enabled": False},
                                     {"type": "MatchVirtualCameraShot", "shot": "Cameras/vc_level", "tallScreensOnly": True}]),
    # the sky and the ground go on past the top and the bottom of a tall screen in their end colours
    obj("Night", [0, 1], [{"type": "SkyGradient", "size": [40, 16], "colors": ["#18224A", "#030616"], "sortingOrder": -100}], [
        obj("Above", [0, 12], [sr("Rectangle", size=[40, 8], color="#030616", sortingOrder=-100)]),
        obj("Stars", [0, 1], [{"type": "StarField", "seed": 55, "count": 90, "area": [22, 8], "sizeRange": [0.05, 0.16],
                               "alphaRange": [0.3, 0.8], "twinkle": 0.3, "sortingOrder": -90}]),
        obj("Memory", [0, 0], [{"type": "SkyGradient", "size": [40, 16], "colors": ["#3A3360", "#151030"], "sortingOrder": -95}],
            [obj("Above", [0, 12], [sr("Rectangle", size=[40, 8], color="#151030", sortingOrder=-95)])], active=False)]),
    obj("Ground", [0, -4.2], [{"type": "Hills", "seed": 55, "count": 6, "width": 30, "heightRange": [0.8, 1.8],
                               "depth": 3, "colors": ["#141A34", "#0A0E20"], "sortingOrder": -60}], [
        obj("Below", [0, -7], [sr("Rectangle", size=[40, 8], color="#0A0E20", sortingOrder=-60)])]),
    obj("SubStage_StarSays", children=[obj("Stars", children=[star(i) for i in range(5)])]),
    obj("SubStage_Remember", active=False, children=[
        obj("Hill", [2.6, -2.75], [sr("Ellipse", size=[2.6, 1.2], color="#241E3A", sortingOrder=28)]),
        obj("LittleMan", [-1.6, -2.1], [{"type": "Animator", "controller": little_man}], person("LittleMan", "#F2F0EA") + [
            obj("Pot", [0.3, 0.1], [sr("RoundedRectangle", size=[0.3, 0.3], radius=0.06, color="#B86A40", sortingOrder=33)],
                active=False)]),
        obj("Ronsoco", [2.4, -2.1], [{"type": "CircleCollider2D", "radius": 0.8}, {"type": "InteractableController",
                                                                                   "isEventKey_Begin": True},
                                     {"type": "Animator", "controller": ronsoco}], [
            obj("Body", comps=[sr("RoundedRectangle", size=[1.1, 0.55], radius=0.25, color="#A07850", sortingOrder=25)],
                children=[obj("Head", [0.55, 0.2], [sr("Circle", size=[0.4, 0.4], color="#A07850", sortingOrder=26)])]),
            obj("Plant", [0.2, 0.55], [sr("Star", points=5, size=[0.4, 0.5], radius=0.12, color="#8AD07A", sortingOrder=27)],
                active=False)]),
        obj("Text", [0, 1.6], [{"type": "TextMesh", "fontSize": 40, "characterSize": 0.009, "color": "#F2EEFF"},
                               {"type": "BoxCollider2D", "size": [5.6, 1.6]},
                               {"type": "TextController", "id_text": "txt_remember", "isEventKey_Begin": True,
                                "vel_dis": 0.05, "sfx_clicked": "event:/SFX/UI/TextClicked"}])]),
    obj("SubStage_Eye", active=False, comps=[
        {"type": "AspectLayout", "portraitPlaces": [
            {"target": "SubStage_Eye/SunHome", "position": [X + SUN_HOME_TALL[0], SUN_HOME_TALL[1], 0]}]}], children=[
        obj("Night", [X, 1], [{"type": "SkyGradient", "size": [44, 40], "colors": ["#1C2A50", "#060A1C"], "sortingOrder": -100}],
            [obj("Stars", [0, 1.5], [{"type": "StarField", "seed": 505, "count": 60, "area": [24, 9], "sizeRange": [0.04, 0.12],
                                      "alphaRange": [0.25, 0.7], "twinkle": 0.3, "sortingOrder": -98}]),
             # only a tall screen sees this far above and below the eye: the night goes on there too
             obj("StarsAbove", [0, 9], [{"type": "StarField", "seed": 506, "count": 36, "area": [24, 6], "sizeRange": [0.04, 0.12],
                                         "alphaRange": [0.25, 0.7], "twinkle": 0.3, "sortingOrder": -98}]),
             obj("StarsBelow", [0, -10.5], [{"type": "StarField", "seed": 507, "count": 40, "area": [24, 7],
                                             "sizeRange": [0.04, 0.1], "alphaRange": [0.2, 0.55], "twinkle": 0.3,
                                             "sortingOrder": -98}])]),
        obj("Sky", [X, 1], [sr("Rectangle", size=[44, 40], color=[1, 0.62, 0.55, 0], sortingOrder=-96)]),
        obj("EyeBody", [X, -0.4, 1], [sr("Polygon", path=ALMOND, gradient=True, gradientFrom="#3C6B4A", gradientTo="#1F3A2C",
                                         gradientAngle=90, color="#FFFFFF", sortingOrder=-50),
                                      {"type": "PolygonCollider2D", "points": ALMOND},
                                      {"type": "IC_BodyLights", "bodyLight": "Templates/Eye/BodyLight"}], [
            obj("Lid", comps=[sr("Line", path=ALMOND, closed=True, lineWidth=0.14, color="#D8C89A", sortingOrder=-48)]),
            obj("Lashes", comps=[sr("Line", path=LASHES, lineWidth=0.08, color="#D8C89A", sortingOrder=-48)])]),
        obj("Iris", [X, 0.3, 0.8], [sr("Circle", size=[3.6, 3.6], color="#2E6A78", outlineColor="#9AD0D8", outlineWidth=0.06,
                                       sortingOrder=-47)]),
        obj("Pupil", [X, 0.3, 0.5], [sr("Circle", size=[2.0, 2.0], color="#0A0E18", sortingOrder=-45),
                                     {"type": "CircleCollider2D", "radius": 0.9}], tag="dragObject", layer="InteractCollider"),
        obj("River", [X, -0.9], [sr("RoundedRectangle", size=[10.6, 0.5], radius=0.22, color=[0.2, 0.35, 0.6, 1], sortingOrder=-40),
                                 {"type": "Animator", "controller": water}], [
            obj("Rain", comps=[sr("Line", path=[[-5, 0], [-4.9, 0.4]], lineWidth=0.03, color=[0.7, 0.8, 1, 0.5],
                                  sortingOrder=50)])]),
        obj("Littlemen", children=men),
        obj("Tasks", children=tasks),
        obj("Wolves", children=[wolf_obj(1, [-3.9, 3.55]), wolf_obj(2, [3.3, 3.75])]),
        obj("LittleRonsoco", [X - 2.4, -3.0], [sr("RoundedRectangle", size=[0.6, 0.3], radius=0.12, color="#A07850",
                                                 sortingOrder=30), {"type": "Animator", "controller": little_ronsoco}]),
        # the sun hangs from its place, so the place can move on a tall screen and the rise comes along
        obj("SunHome", [X + SUN_HOME[0], SUN_HOME[1]], children=[
            obj("Sun", [0, -SUN_RISE], [sr("Circle", size=[1.3, 1.3], color="#FFD060", sortingOrder=60),
                                        {"type": "CircleCollider2D", "radius": 0.9},
                                        {"type": "IC_Drag", "colliderRadius": 0.6, "collideTag_name": "none", "dragVelocity": 8,
                                         "returnVelocity": 4, "returnPosition": "SubStage_Eye/SunHome"},
                                        {"type": "ObjectController"},
                                        {"type": "GoToPosition", "goalPosition": "SubStage_Eye/Pupil", "goalScale": [1.6, 1.6, 1],
                                         "enabled": False}],
                [obj("Glow", comps=[{"type": "Glow", "size": 3.4, "color": [1, 0.85, 0.4, 0.08], "sortingOrder": 59}])],
                active=False)]),
        obj("SunBackground", [X, 0.3], [{"type": "Glow", "size": 9, "color": [1, 0.9, 0.55, 0.06], "sortingOrder": -46}],
            active=False),
        obj("Flower", [X, 1.7], [{"type": "EyeFlowerFMODSoundEmiter", "flowerSOund": "event:/SFX/Eye/FlowerGrow"}], [
            obj("Stem", [0, -0.45], [sr("Rectangle", size=[0.12, 1.1], color="#5AA050", sortingOrder=62)]),
            obj("Leaf", [0.22, -0.5], [sr("Ellipse", size=[0.45, 0.2], color="#6CB85E", sortingOrder=62)]),
            obj("Bloom", [0, 0.15], [sr("Star", points=7, size=[1.0, 1.0], radius=0.28, color="#F4A0C8", sortingOrder=63)],
                children=[obj("Heart", comps=[sr("Circle", size=[0.3, 0.3], color="#FFE08A", sortingOrder=64)])])],
            active=False)]),
    obj("SubStage_Principal", children=[
        obj("ManLying", [0, -2.6], [{"type": "BoxCollider2D", "size": [2.8, 1.5], "offset": [0, 0.1]},
                                    {"type": "InteractableController", "isEventKey_Begin": True},
                                    {"type": "Animator", "controller": man_lying}], [
            obj("Body", comps=[sr("RoundedRectangle", size=[1.8, 0.34], radius=0.15, color="#D8D4E8", sortingOrder=20)]),
            obj("Head", [1.05, 0.05], [sr("Circle", size=[0.38, 0.38], color="#D8D4E8", sortingOrder=21)])]),
        obj("LittleMan2", [0.7, -2.0], [{"type": "Animator", "controller": little_man}],
            person("LittleMan2", "#F2F0EA") + [obj("Pot", [0.3, 0.1], [sr("RoundedRectangle", size=[0.3, 0.3], radius=0.06,
                                                                         color="#B86A40", sortingOrder=33)], active=False)],
            active=False)]),
    obj("Directors", children=[director("StartRemember", t_remember), director("RonsocoTriggered", t_ronsoco),
                               director("StartTransition", t_transition),
                               director("StartTransition_Celphone", t_phone), director("SunAppear", t_sun),
                               director("FlowerGrowsUp", t_flower),
                               obj("TrueEnd", active=False,
                                   comps=[{"type": "CinematicDirector", "timeline": t_trueend, "playOnAwake": True}])]),
]}
write(A + "scenes/5_Eye.json",
      "The eye. Under the stars the lying man dreams: stars flare one after another and the player touches them in the\n"
      "// same order (a wrong star or a touch on the man shows them again). The memory comes: the animal, its plant and\n"
      "// the words; touching the words fades into the eye, where six little men work, two of them pray the sun out,\n"
      "// and the sun dragged into the pupil grows a flower and ends the stage into the infinite lighthouse.", scene)

# ---- playthroughs --------------------------------------------------------------------------------------------


def tap(path):
    return {"tap": {"object": path}}


def wait(s):
    return {"wait": s}


STAR = "SubStage_StarSays/Stars/Star_%d/LightSays"
stars_in_order = []
for n in PATTERN:
    stars_in_order += [tap(STAR % n), {"waitFrames": 4}]
eye = [{"waitUntil": "interaction allowed", "timeout": 20}, {"log": "playthrough: the eye"}]
for name in ["Littleman1", "Littleman2", "Littleman3", "Littleman6", "Littleman4", "Littleman5"]:
    eye += [tap("SubStage_Eye/Littlemen/" + name), wait(3.2)]
eye += [{"waitUntil": "interaction allowed", "timeout": 20}, {"log": "playthrough: the sun"},
        {"drag": {"object": "SubStage_Eye/SunHome/Sun"}, "to": {"object": "SubStage_Eye/Pupil"}, "duration": 1.0, "holdEnd": 10},
        {"waitScene": "6_NonInfinityLighthouse", "timeout": 30}]
remember = [{"waitUntil": "interaction allowed", "timeout": 20}, {"log": "playthrough: the memory"},
            tap("SubStage_Remember/Ronsoco"), {"waitUntil": "interaction allowed", "timeout": 20}, wait(1.0),
            tap("SubStage_Remember/Text")]
first = [{"waitUntil": "interaction allowed", "timeout": 20}]
write("tests/playthrough/5_Eye.json", "The eye: the stars in order, the animal, the words, six little men and the sun.",
      {"description": "touch the stars in the pattern's order, the animal and its words, every little man, and drag the sun",
       "steps": first + stars_in_order + remember + eye})
wrong = PATTERN[1]
write("tests/playthrough/eye/WrongStar.json", "The eye with a wrong star first: the pattern is shown again, then played.",
      {"description": "a wrong star first, then the whole stage",
       "steps": first + [tap(STAR % wrong), {"log": "playthrough: a wrong star"}] + first + stars_in_order + remember + eye})
write("tests/playthrough/eye/ManLying.json", "The eye with a touch on the lying man half way through the pattern.",
      {"description": "two stars, a touch on the man, then the whole stage",
       "steps": first + stars_in_order[:4] + [tap("SubStage_Principal/ManLying"), {"log": "playthrough: the man"}] + first +
       stars_in_order + remember + eye})
