#!/usr/bin/env python3
"""Writes the three rotation colour puzzle levels of Velun from the boards described below.

For each level it writes the level file (assets/Levels/RotationPieces/level_N.json), the scene
(assets/scenes/RotationPuzzleN.1.json) and the playthrough (tests/playthrough/RotationPuzzleN.1.json),
and once the piece templates (assets/Templates/RotationPuzzle/Piece_*.json).

A board is drawn as its solution: each cell names the sides its channel leaves through (N, E, S, W) and
its starting colour. The scene turns every piece away from its solution by a few quarter turns; the level
file keeps, after the colour, the clockwise taps that bring the piece back, which the playthrough replays.
Run from anywhere:
    python3 tools/make_rotation_puzzles.py
"""
import json
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ColorID values and their display colours (index = value).
NONE, BLUE, RED, PURPLE, YELLOW, GREEN, ORANGE = range(7)
PALETTE = ["#C9CFDD", "#5B8DEF", "#E8596E", "#A070E6", "#F4CD52", "#5FCB8E", "#F39A4C"]
LETTER = {"n": NONE, "B": BLUE, "R": RED, "P": PURPLE, "Y": YELLOW, "G": GREEN, "O": ORANGE}

# Sides as angles (counter-clockwise from east), so a turn of the piece adds to them.
SIDE_ANGLE = {"E": 0, "N": 90, "W": 180, "S": 270}
ANGLE_SIDE = {v: k for k, v in SIDE_ANGLE.items()}
SIDE_OFFSET = {"E": (0.5, 0), "N": (0, 0.5), "W": (-0.5, 0), "S": (0, -0.5)}

# Each piece kind, unturned: the sides its channel leaves through.
KINDS = {
    "End": ["N"],
    "Straight": ["N", "S"],
    "Elbow": ["N", "E"],
    "T": ["W", "N", "E"],
}

# The boards, top row first: sides of the channel and the starting colour of each cell.
LEVELS = {
    1: {
        "note": "two groups: a blue and red square that closes purple, a red and yellow path that closes orange",
        "mode": None,
        "rows": [
            [("ES", "B"), ("WS", "R"), ("S", "Y")],
            [("NE", "R"), ("NW", "B"), ("NS", "R")],
            [("E", "Y"), ("WE", "R"), ("NW", "Y")],
        ],
        "turns": [[1, 2, 3], [3, 1, 1], [2, 1, 3]],
    },
    2: {
        "note": "a branch of blue, green and silver that closes orange, beside a ring of red and blue that closes purple",
        "mode": None,
        "rows": [
            [("E", "B"), ("WS", "G"), ("ES", "R"), ("WS", "B")],
            [("ES", "n"), ("NWS", "B"), ("NS", "B"), ("NS", "R")],
            [("NE", "G"), ("NW", "B"), ("NE", "n"), ("NW", "R")],
        ],
        "turns": [[2, 1, 3, 2], [1, 3, 1, 1], [2, 2, 1, 3]],
    },
    3: {
        "note": "two interlocked branches; the lamp wants every group purple, so each mixes blue and red",
        "mode": PURPLE,
        "rows": [
            [("ES", "R"), ("WS", "B"), ("S", "n"), ("S", "B")],
            [("NS", "n"), ("N", "R"), ("NE", "R"), ("NWS", "n")],
            [("NES", "B"), ("WS", "n"), ("ES", "R"), ("NW", "B")],
            [("NE", "R"), ("NW", "B"), ("NE", "n"), ("W", "R")],
        ],
        "turns": [[3, 1, 2, 1], [1, 2, 3, 2], [2, 3, 1, 2], [1, 2, 3, 1]],
    },
}


def rotate(sides, degrees):
    return sorted(ANGLE_SIDE[(SIDE_ANGLE[s] + degrees) % 360] for s in sides)


def solve_kind(sides):
    """The kind and the turn (degrees, counter-clockwise) that shows exactly these sides."""
    want = sorted(sides)
    for kind, base in KINDS.items():
        if len(base) != len(want):
            continue
        for deg in (0, 90, 180, 270):
            if rotate(base, deg) == want:
                return kind, deg
    raise SystemExit("no piece shows the sides %s" % sides)


def check_board(rows):
    h, w = len(rows), len(rows[0])
    step = {"E": (0, 1), "W": (0, -1), "N": (-1, 0), "S": (1, 0)}
    opposite = {"E": "W", "W": "E", "N": "S", "S": "N"}
    for r in range(h):
        for c in range(w):
            for s in rows[r][c][0]:
                dr, dc = step[s]
                rr, cc = r + dr, c + dc
                if not (0 <= rr < h and 0 <= cc < w) or opposite[s] not in rows[rr][cc][0]:
                    raise SystemExit("cell %d,%d: side %s meets nothing" % (r, c, s))


def hexcolor(h, a=1.0):
    return [round(int(h[1:3], 16) / 255, 3), round(int(h[3:5], 16) / 255, 3), round(int(h[5:7], 16) / 255, 3), a]


# ---------------------------------------------------------------------------------------------------
# The piece templates.

CHANNEL = 0.14  # half the channel's width
REACH = 0.47    # the channel stops at the tile's rim


def channel_path(kind):
    c, e = CHANNEL, REACH
    if kind == "End":
        return [[-c, 0], [c, 0], [c, e], [-c, e]]
    if kind == "Straight":
        return [[-c, -e], [c, -e], [c, e], [-c, e]]
    if kind == "Elbow":
        return [[-c, e], [c, e], [c, c], [e, c], [e, -c], [-c, -c]]
    if kind == "T":
        return [[-e, -c], [e, -c], [e, c], [c, c], [c, e], [-c, e], [-c, c], [-e, c]]
    raise ValueError(kind)


def piece_template(kind):
    points = []
    for side in KINDS[kind]:
        x, y = SIDE_OFFSET[side]
        along_x = side in ("N", "S")
        points.append({
            "name": "Point_" + side,
            "layer": "Key",
            # A little behind the tile, so a tap on the rim picks the piece and not its point.
            "position": [x, y, 0.05],
            "components": [
                {"type": "CircleCollider2D", "radius": 0.06, "isTrigger": True},
                # The notch: a small clasp where the channel leaves the tile; two that meet form a bridge.
                {"type": "SpriteRenderer", "shape": "RoundedRectangle",
                 "size": [0.36, 0.1] if along_x else [0.1, 0.36], "radius": 0.04,
                 "color": [0.96, 0.91, 0.78, 1], "outlineColor": [0.45, 0.38, 0.25, 0.6],
                 "outlineWidth": 0.012, "sortingOrder": 4},
            ],
        })
    return {"object": {
        "name": "Piece_" + kind,
        "components": [
            {"type": "BoxCollider2D", "size": [1, 1]},
            # The hub where the channel turns; it takes the piece's colour with the channel.
            {"type": "SpriteRenderer", "shape": "Circle", "size": [0.42, 0.42], "color": hexcolor(PALETTE[NONE]),
             "outlineColor": [0.06, 0.08, 0.17, 0.55], "outlineWidth": 0.025, "sortingOrder": 3},
            {"type": "Animator", "controller": "Animations/RotationPuzzle/Piece.controller"},
            {"type": "InteractableController", "stopInteractingWhenInputIsUp": True},
            {"type": "OC_GroupElement"},
        ],
        "children": [
            {"name": "Color",
             "components": [
                 {"type": "SpriteRenderer", "shape": "Polygon", "path": channel_path(kind),
                  "color": hexcolor(PALETTE[NONE]), "outlineColor": [0.06, 0.08, 0.17, 0.45],
                  "outlineWidth": 0.02, "sortingOrder": 2},
             ],
             "children": [
                 {"name": "Tile", "position": [0, 0, 0.02],
                  "components": [
                      {"type": "SpriteRenderer", "shape": "RoundedRectangle", "size": [0.92, 0.92], "radius": 0.17,
                       "gradient": True, "gradientFrom": [0.09, 0.12, 0.24, 1], "gradientTo": [0.17, 0.21, 0.38, 1],
                       "gradientAngle": 90, "outlineColor": [0.28, 0.36, 0.6, 1], "outlineWidth": 0.02,
                       "sortingOrder": 0},
                  ]},
                 {"name": "Groove", "position": [0, 0, 0.01],
                  "components": [
                      # A faint bed under the channel, so the path reads even in the palest colour.
                      {"type": "SpriteRenderer", "shape": "Polygon", "path": [[p[0] * 1.0, p[1] * 1.0] for p in channel_path(kind)],
                       "color": [0.03, 0.04, 0.1, 0.55], "outlineColor": [0.03, 0.04, 0.1, 0.55],
                       "outlineWidth": 0.07, "sortingOrder": 1},
                  ]},
                 {"name": "Symbol", "position": [0, 0, -0.01],
                  "components": [
                      {"type": "SpriteRenderer", "shape": "None", "sortingOrder": 5},
                      {"type": "ColorSymbolBadge", "symbolSize": 0.2},
                  ]},
             ]},
        ] + points,
    }}


# ---------------------------------------------------------------------------------------------------
# The scene around a board.

def glow(name, size, rgb, alpha, order, rings=5):
    """A soft halo: rings of falling strength, so it fades out instead of ending on an edge. The object's
    own sprite is the outermost ring; animations fade it as one."""
    children = []
    for i in range(1, rings):
        f = 1 - i / rings
        children.append({"name": "Ring_%d" % i, "position": [0, 0, -0.001 * i],
                         "components": [{"type": "SpriteRenderer", "shape": "Circle",
                                         "size": [round(size * f, 3)] * 2, "color": rgb + [alpha],
                                         "sortingOrder": order}]})
    return {"name": name, "position": [0, 0, 0.01],
            "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [size, size],
                            "color": rgb + [alpha], "sortingOrder": order}],
            "children": children}


def sky(rng):
    stars = []
    for i in range(46):
        x = rng.uniform(-7.2, 7.2)
        y = rng.uniform(-1.2, 3.7)
        big = rng.random() < 0.18
        size = rng.uniform(0.09, 0.16) if big else rng.uniform(0.03, 0.065)
        alpha = round(rng.uniform(0.45, 0.95), 2)
        shape = {"type": "SpriteRenderer", "shape": "Star" if big else "Circle", "size": [round(size, 3)] * 2,
                 "color": [1, 0.97, 0.88, alpha], "sortingOrder": -90}
        if big:
            shape.update({"points": 4, "radius": round(size * 0.18, 3)})
        stars.append({"name": "Star_%d" % i, "position": [round(x, 2), round(y, 2), 5],
                      "components": [shape]})
    return {
        "name": "Sky",
        "position": [0, 0, 10],
        "components": [
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [40, 12], "gradient": True,
             "gradientFrom": [0.2, 0.15, 0.34, 1], "gradientTo": [0.02, 0.03, 0.09, 1], "gradientAngle": 90,
             "sortingOrder": -100},
        ],
        "children": [
            {"name": "Stars", "children": stars},
            {"name": "Moon", "position": [5.7, 2.85, 4],
             "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [0.7, 0.7],
                             "color": [0.99, 0.95, 0.82, 1], "sortingOrder": -85}],
             "children": [
                 {"name": "Shadow", "position": [0.17, 0.1, -0.01],
                  "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [0.62, 0.62],
                                  "color": [0.03, 0.04, 0.11, 1], "sortingOrder": -84}]},
                 glow("Glow", 1.7, [0.99, 0.95, 0.82], 0.05, -86),
             ]},
            {"name": "Hills", "position": [0, 0, 3],
             "components": [{"type": "SpriteRenderer", "shape": "Polygon", "sortingOrder": -80,
                             "color": [0.05, 0.05, 0.13, 1],
                             "path": [[-8, -4], [-8, -2.9], [-6, -2.6], [-4.2, -3.05], [-2.5, -2.8], [0, -3.2],
                                      [2.4, -2.95], [4.5, -2.55], [6.2, -2.85], [8, -2.7], [8, -4]]}]},
        ],
    }


CONSTELLATION = [(-0.9, 0.55), (-0.25, 0.95), (0.45, 0.6), (0.95, 0.9), (0.2, -0.15), (-0.7, -0.45)]
CONSTELLATION_LINKS = [0, 1, 2, 3, 2, 4, 5]


def constellation():
    stars = []
    for i, (x, y) in enumerate(CONSTELLATION):
        stars.append({"name": "Star_%d" % i, "position": [x, y, 0],
                      "children": [{"name": "Body",
                                    "components": [
                                        {"type": "SpriteRenderer", "shape": "Star", "points": 4, "size": [0.26, 0.26],
                                         "radius": 0.045, "color": [1, 0.95, 0.78, 1], "sortingOrder": -60},
                                        {"type": "Animator",
                                         "controller": "Animations/RotationPuzzle/ConstellationStar.controller"},
                                    ]}]})
    lines = [[CONSTELLATION[i][0], CONSTELLATION[i][1], 0] for i in CONSTELLATION_LINKS]
    return {
        "name": "Constellation",
        "position": [4.7, 1.2, 1],
        "components": [],
        "children": [
            {"name": "Lines",
             "components": [
                 {"type": "LineRenderer", "positions": lines, "width": 0.025, "color": [0.85, 0.82, 1, 0.45],
                  "useWorldSpace": False, "sortingOrder": -61},
                 {"type": "Animator", "controller": "Animations/RotationPuzzle/ConstellationLines.controller"},
             ]},
        ] + stars,
    }


def break_list():
    return ["Constellation/Lines#Animator"] + ["Constellation/Star_%d/Body#Animator" % i
                                                for i in range(len(CONSTELLATION))]


def lamp():
    return {
        "name": "LightLamp",
        "position": [-4.5, 1.3, 1],
        "components": [
            {"type": "SpriteRenderer", "shape": "Circle", "size": [0.62, 0.62], "gradient": True,
             "gradientFrom": [0.02, 0.02, 0.05, 1], "gradientTo": [0.16, 0.12, 0.3, 1], "gradientAngle": 60,
             "outlineColor": [0.62, 0.52, 1, 0.9], "outlineWidth": 0.03, "sortingOrder": -40},
            {"type": "LightLampFMODSoundEmiter"},
            {"type": "Animator", "controller": "Animations/RotationPuzzle/LightLamp.controller"},
        ],
        "children": [
            {"name": "Halo", "position": [0, 0, 0.01],
             "components": [{"type": "SpriteRenderer", "shape": "Ring", "size": [1.25, 1.25], "radius": 0.56,
                             "color": [0.62, 0.52, 1, 0.55], "sortingOrder": -42}]},
            {"name": "Chain", "position": [0, 0, 0.03],
             "components": [{"type": "SpriteRenderer", "shape": "Line", "path": [[0, 0.42], [0, 3.2]],
                             "lineWidth": 0.025, "color": [0.42, 0.38, 0.6, 0.8], "sortingOrder": -44}]},
            {"name": "Cap", "position": [0, 0.36, -0.01],
             "components": [{"type": "SpriteRenderer", "shape": "RoundedRectangle", "size": [0.3, 0.14],
                             "radius": 0.05, "color": [0.3, 0.26, 0.46, 1], "sortingOrder": -38}]},
            glow("Glow", 2.8, [0.45, 0.35, 0.95], 0.07, -43),
            {"name": "Spark", "position": [0.12, 0.12, -0.01],
             "components": [{"type": "SpriteRenderer", "shape": "Circle", "size": [0.1, 0.1],
                             "color": [0.85, 0.8, 1, 0.7], "sortingOrder": -39}]},
        ],
    }


def big_star():
    return {
        "name": "BigStar",
        "active": False,
        "position": [0.6, 2.85, 1],
        "components": [{"type": "SpriteRenderer", "shape": "Star", "points": 5, "size": [0.6, 0.6], "radius": 0.12,
                        "color": [1, 0.93, 0.62, 1], "sortingOrder": -30}],
        "children": [glow("Glow", 1.6, [1, 0.9, 0.55], 0.1, -31)],
    }


def board_objects(level, rows, turns, origin):
    h, w = len(rows), len(rows[0])
    pieces, entries, refs = [], [], []
    for r in range(h):
        for c in range(w):
            sides, colour = rows[r][c]
            kind, deg = solve_kind(list(sides))
            k = turns[r][c]
            # Authored k quarter turns counter-clockwise of the solution, so k clockwise taps bring it back;
            # a straight channel looks the same half a turn on.
            if kind == "Straight":
                k %= 2
            angle = (deg + 90 * k) % 360
            name = "Piece_%d" % (r * w + c)
            pieces.append({"template": "Templates/RotationPuzzle/Piece_" + kind, "name": name,
                           "position": [round(c - (w - 1) / 2, 3), round((h - 1) / 2 - r, 3), 0],
                           "rotation": angle})
            entries.append([LETTER[colour], k])
            refs.append("Board/" + name + "#OC_GroupElement")
    frame = {"name": "Frame", "position": [0, 0, 0.5],
             "components": [{"type": "SpriteRenderer", "shape": "RoundedRectangle", "size": [w + 0.5, h + 0.5],
                             "radius": 0.35, "color": [0.55, 0.6, 0.95, 0.07],
                             "outlineColor": [0.75, 0.78, 1, 0.22], "outlineWidth": 0.025, "sortingOrder": -20}]}
    board = {"name": "Board", "position": [origin[0], origin[1], 0], "children": [frame] + pieces}
    return board, entries, refs


def scene(level, spec):
    rows, turns = spec["rows"], spec["turns"]
    check_board(rows)
    h, w = len(rows), len(rows[0])
    rng = random.Random(level * 7919)
    board, entries, refs = board_objects(level, rows, turns, (0.6, -0.3))
    name = "RotationPuzzle%d.1" % level
    stage = {
        "type": "SC_RotationPuzzle",
        "stageMusicName": "HombreEchadoYFaroInf",
        "director_starAppears": "Directors/StarAppears#CinematicDirector",
        "director_winlevelEnds": "Directors/WinLevelEnds#CinematicDirector",
        "currentPuzzle": level,
        "puzzle": refs,
        "colors": PALETTE,
        "anim_puzzlesToBreak": break_list(),
        "considerWinningConditions": spec["mode"] is not None,
        "winingColor": ["None", "Blue", "Red", "Purple", "Yellow", "Green", "Orange"][spec["mode"] or 0],
        "pieceTurnSound": "event:/SFX/RotationPuzzle/PieceTurn",
        "blackLightAppearSFX": "event:/SFX/RotationPuzzle/BlackLightAppear",
        "blackLightDissapearWin": "event:/SFX/RotationPuzzle/BlackLightDisappearWin",
        "sfx_pieceBreak": "event:/SFX/RotationPuzzle/PieceBreak",
        "lightlampDissapearFadeOutTime": 2.5,
        "lightlampSoundManager": "LightLamp#LightLampFMODSoundEmiter",
    }
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 3.6, "backgroundColor": [0.02, 0.03, 0.09, 1]}]},
        {"name": "Stage", "components": [stage]},
        sky(rng),
        constellation(),
        lamp(),
        big_star(),
        board,
        {"name": "Directors", "children": [
            {"name": "StarAppears", "components": [
                {"type": "CinematicDirector", "timeline": "Timelines/RotationPuzzle/StarAppears", "playOnAwake": False}]},
            {"name": "WinLevelEnds", "components": [
                {"type": "CinematicDirector", "timeline": "Timelines/RotationPuzzle/WinLevelEnds", "playOnAwake": False}]},
        ]},
        {"name": "Veil", "position": [0, 0, -5],
         "components": [{"type": "SpriteRenderer", "shape": "Rectangle", "size": [40, 20],
                         "color": [0.01, 0.01, 0.04, 0], "sortingOrder": 200}]},
    ]
    header = "// Rotation colour puzzle, level %d (%d x %d): %s.\n// Written by tools/make_rotation_puzzles.py.\n" % (
        level, h, w, spec["note"])
    write("assets/scenes/%s.json" % name, {"scene": name, "objects": objects}, header)

    level_header = ("// Level %d of the rotation puzzle: %s.\n// Each entry: [colour, clockwise taps that solve the cell];"
                    " the game reads the colour only.\n// Written by tools/make_rotation_puzzles.py.\n") % (level, spec["note"])
    write("assets/Levels/RotationPieces/level_%d.json" % level,
          {"height": h, "width": w, "pieces": entries}, level_header, compact_rows=w)

    steps = [{"waitScene": name}, {"waitUntil": "interaction allowed", "timeout": 10}]
    for k, (colour, taps) in enumerate(entries):
        for _ in range(taps):
            steps.append({"tap": {"object": "Board/Piece_%d" % k}})
            steps.append({"waitFrames": 1})
    nxt = "8_LighthouseBreaking" if level == 3 else "6_NonInfinityLighthouse"
    steps.append({"log": "rotation puzzle %d: every piece turned home" % level})
    steps.append({"waitScene": nxt, "timeout": 20})
    write("tests/playthrough/%s.json" % name,
          {"description": "rotation puzzle %d: tap every piece back to its solution, then the level ends" % level,
           "steps": steps},
          "// Plays level %d by the solving taps stored in its level file.\n// Written by tools/make_rotation_puzzles.py.\n" % level)


def write(rel, data, header="", compact_rows=None):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compact_rows:
        pieces = data["pieces"]
        lines = []
        for i in range(0, len(pieces), compact_rows):
            lines.append("    " + ", ".join(json.dumps(p) for p in pieces[i:i + compact_rows]))
        text = '{\n  "height": %d,\n  "width": %d,\n  "pieces": [\n%s\n  ]\n}\n' % (
            data["height"], data["width"], ",\n".join(lines))
    else:
        text = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(header + text)


def main():
    for kind in KINDS:
        write("assets/Templates/RotationPuzzle/Piece_%s.json" % kind, piece_template(kind),
              "// A rotation puzzle piece: %s channel. Child 0 is the coloured channel; every other child is a\n"
              "// connector point on the layer \"Key\". Written by tools/make_rotation_puzzles.py.\n" % kind.lower())
    for level, spec in LEVELS.items():
        scene(level, spec)


if __name__ == "__main__":
    main()
