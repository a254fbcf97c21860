#!/usr/bin/env python3
"""Writes the three rotation colour puzzle levels of Velun from the boards described below.

For each level it writes the level file (assets/Levels/RotationPieces/level_N.json), the board template
(assets/Templates/RotationPuzzle/Board_N.json) and the playthrough (tests/playthrough/RotationPuzzleN.1.json),
and once the piece templates (assets/Templates/RotationPuzzle/Piece_*.json). The scenes themselves
(assets/scenes/RotationPuzzleN.1.json) are written by hand from the puzzle rig and name their board.

A board is drawn as its solution: each cell names the sides its channel leaves through (N, E, S, W) and
its starting colour. The board turns every piece away from its solution by a few quarter turns; the level
file keeps, after the colour, the clockwise taps that bring the piece back, which the playthrough replays.
Run from anywhere:
    python3 tools/make_rotation_puzzles.py            # into the source tree
    python3 tools/make_rotation_puzzles.py --out DIR  # into DIR, e.g. to compare with the shipped files
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Where the files go: the source tree, or the folder given with --out (the same layout under it).
OUT = ROOT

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
        "rows": [
            [("ES", "B"), ("WS", "R"), ("S", "Y")],
            [("NE", "R"), ("NW", "B"), ("NS", "R")],
            [("E", "Y"), ("WE", "R"), ("NW", "Y")],
        ],
        "turns": [[1, 2, 3], [3, 1, 1], [2, 1, 3]],
    },
    2: {
        "note": "a branch of blue, green and silver that closes orange, beside a ring of red and blue that closes purple",
        "rows": [
            [("E", "B"), ("WS", "G"), ("ES", "R"), ("WS", "B")],
            [("ES", "n"), ("NWS", "B"), ("NS", "B"), ("NS", "R")],
            [("NE", "G"), ("NW", "B"), ("NE", "n"), ("NW", "R")],
        ],
        "turns": [[2, 1, 3, 2], [1, 3, 1, 1], [2, 2, 1, 3]],
    },
    3: {
        "note": "two interlocked branches; the lamp wants every group purple, so each mixes blue and red",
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
# The boards.

def board_objects(level, rows, turns, origin):
    h, w = len(rows), len(rows[0])
    pieces, entries = [], []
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
    frame = {"name": "Frame", "position": [0, 0, 0.5],
             "components": [{"type": "SpriteRenderer", "shape": "RoundedRectangle", "size": [w + 0.5, h + 0.5],
                             "radius": 0.35, "color": [0.55, 0.6, 0.95, 0.07],
                             "outlineColor": [0.75, 0.78, 1, 0.22], "outlineWidth": 0.025, "sortingOrder": -20}]}
    board = {"name": "Board", "position": [origin[0], origin[1], 0], "children": [frame] + pieces}
    return board, entries


def board(level, spec):
    rows, turns = spec["rows"], spec["turns"]
    check_board(rows)
    h, w = len(rows), len(rows[0])
    board, entries = board_objects(level, rows, turns, (0.6, -0.3))
    name = "RotationPuzzle%d.1" % level
    write("assets/Templates/RotationPuzzle/Board_%d.json" % level, {"object": board},
          "// The board of rotation puzzle level %d (%d x %d): %s.\n// Its children after the frame are the"
          " pieces, row-major. Written by tools/make_rotation_puzzles.py.\n" % (level, h, w, spec["note"]))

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


def dumps(o, indent=0, width=110):
    """JSON with one key or element per line, except what fits on a line of `width` as it is."""
    one = json.dumps(o, ensure_ascii=False)
    if len(one) + indent <= width or not isinstance(o, (dict, list)) or not o:
        return one
    pad = " " * (indent + 2)
    if isinstance(o, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2, width) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    return "[\n" + ",\n".join(pad + dumps(x, indent + 2, width) for x in o) + "\n" + " " * indent + "]"


def write(rel, data, header="", compact_rows=None):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compact_rows:
        pieces = data["pieces"]
        lines = []
        for i in range(0, len(pieces), compact_rows):
            lines.append("    " + ", ".join(json.dumps(p) for p in pieces[i:i + compact_rows]))
        text = '{\n  "height": %d,\n  "width": %d,\n  "pieces": [\n%s\n  ]\n}\n' % (
            data["height"], data["width"], ",\n".join(lines))
    else:
        text = dumps(data) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(header + text)


def main():
    global OUT
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        OUT = os.path.abspath(sys.argv[2])
    elif len(sys.argv) != 1:
        raise SystemExit("usage: make_rotation_puzzles.py [--out DIR]")
    for kind in KINDS:
        write("assets/Templates/RotationPuzzle/Piece_%s.json" % kind, piece_template(kind),
              "// A rotation puzzle piece: %s channel. Child 0 is the coloured channel; every other child is a\n"
              "// connector point on the layer \"Key\". Written by tools/make_rotation_puzzles.py.\n" % kind.lower())
    for level, spec in LEVELS.items():
        board(level, spec)


if __name__ == "__main__":
    main()
