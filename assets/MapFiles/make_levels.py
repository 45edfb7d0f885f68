#!/usr/bin/env python3
"""Writes the level files of this folder and LevelOrder.txt from the level table below.

Maps are the game's text maps, read by the game's own reader through "wumpets-sim map" (the letters are
listed in puzzle/data/TextMap.h): north at the top and west at the left, cells separated by blanks, e.g.
"." dirt, "W" a happy Wumpet, "S" a sad Wumpet (its program in "sad"), "L" a lost soul, "P" a portal,
"F" fire, "~" water, "R" a rock, "T" a tree, "*" a green shrub, "~R" a rock in water, "PW" a happy
Wumpet standing on a portal. A row of the drawing is one x (the top row is the highest x); a column is
one y (the left column is the highest y). Fences are given per cell as "x,y": "NSEW" letters; hills as
"x,y": height (a flat step up) or "x,y": "N0.3" (a slope rising toward that side). Sad programs are moves
from the start, e.g. "NNEW"; a path that comes back onto a cell it has passed loops from there.

Run it from anywhere after a build: python3 make_levels.py. Edit the table, not the JSON. --sim PATH
names the built wumpets-sim (by default the one in the build folder beside this repository's assets);
when it is given, the script also solves every puzzle level and rewrites the level table in README.md.
--out DIR writes the level files into DIR instead of this folder and leaves README.md alone.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

DEFAULT_SIM = os.path.join(HERE, "..", "..", "build", "app", "sim", "wumpets-sim")
MOVES = {"N": (1, 0, 1), "S": (-1, 0, 2), "E": (0, -1, 3), "W": (0, 1, 4)}
SIDES = "NSEW"

CORNERS = {  # the cube's corners, p0 .. p7
    0: (-0.5, -0.5, 0.5), 1: (0.5, -0.5, 0.5), 2: (0.5, -0.5, -0.5), 3: (-0.5, -0.5, -0.5),
    4: (-0.5, 0.5, 0.5), 5: (0.5, 0.5, 0.5), 6: (0.5, 0.5, -0.5), 7: (-0.5, 0.5, -0.5),
}
FACES = [0, 1, 2, 3, 7, 4, 0, 3, 4, 5, 1, 0, 6, 7, 3, 2, 5, 6, 2, 1, 7, 6, 5, 4]


def hill_verts(shape):
    """The block with its top corners raised: a number raises all four, "N0.3" raises the north side."""
    lift = {4: 0.0, 5: 0.0, 6: 0.0, 7: 0.0}
    if isinstance(shape, (int, float)):
        lift = {k: float(shape) for k in lift}
    else:
        side, amount = shape[0], float(shape[1:])
        # North is world +X, west is world +Z.
        for k in lift:
            x, _, z = CORNERS[k]
            if (side == "N" and x > 0) or (side == "S" and x < 0) or (side == "W" and z > 0) or (
                    side == "E" and z < 0):
                lift[k] = amount
    out = []
    for k in FACES:
        x, y, z = CORNERS[k]
        out.append([x, round(y + lift.get(k, 0.0), 3), z])
    return out


def parse_map(text, sim):
    """Width, height and the tiles by (x, y), as the game reads the map."""
    done = subprocess.run([sim, "map", "-"], input=text, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr.strip())
    read = json.loads(done.stdout)
    width, height = read["Width"], read["Height"]
    tiles = read["_savedMap"]
    return width, height, {(x, y): tiles[x * height + y] for x in range(width) for y in range(height)}


def sad_program(start, moves):
    x, y = start
    steps, seen = [], set()
    for m in moves:
        if (x, y) in seen:
            break
        seen.add((x, y))
        dx, dy, code = MOVES[m]
        steps.append({"SX": x, "SY": y, "stepType": 0, "moveDir": code, "splitDir": 0})
        x, y = x + dx, y + dy
    if (x, y) not in seen:
        steps.append({"SX": x, "SY": y, "stepType": 4, "moveDir": 0, "splitDir": 0})
    return steps


def tile_json(level, x, y, read):
    tile = {"tileTexture": level.get("texture", 0), "tileType": read["tileType"], "tileObject": read["tileObject"]}
    key = "%d,%d" % (x, y)
    if key in level.get("hills", {}):
        tile["verts"] = hill_verts(level["hills"][key])
    if read["object"] == "SadWumpet":
        tile["Program"] = sad_program((x, y), level["sad"][key])
    # A rock fills the water: nothing flows.
    if read["kind"] == "Water" and read["object"] != "Rock":
        tile["waterRotation"] = level.get("flow", 2)
    if key in level.get("fences", {}):
        tile["fences"] = [s in level["fences"][key] for s in SIDES]
    return json.dumps(tile, separators=(", ", ": "))


def level_json(level, sim):
    width, height, grid = parse_map(level.get("map", ". . .\n. . .\n. . ."), sim)
    dialogue = "scene" in level
    scene = level.get("scene", {})
    head = [
        ("mapName", level["name"]), ("mapNumber", 0),
        ("allowDropNodes", "drop" in level.get("allow", "")),
        ("allowSplitNodes", "split" in level.get("allow", "")),
        ("allowToggleRocks", "rocks" in level.get("toggles", "")),
        ("allowToggleLost", "lost" in level.get("toggles", "")),
        ("allowToggleFire", "fire" in level.get("toggles", "")),
        ("skill_problemSolving", "problem" in level.get("skills", "")),
        ("skill_logic", "logic" in level.get("skills", "")),
        ("skill_AttnToDetil", "detail" in level.get("skills", "")),
        ("skill_algorithms", "algorithms" in level.get("skills", "")),
        ("skill_buildSolutions", "build" in level.get("skills", "")),
        ("tutorialString", level.get("hint", "")), ("tutorialImage", level.get("image")),
        ("tutorialImage2", level.get("image2")), ("showHintAtStart", level.get("hintAtStart", False)),
        ("howToPanels", level.get("howto", [])), ("showSplitPathIntroduction", level.get("splitIntro", False)),
        ("showAffirmationOnWin", dialogue),
        ("firstMessage", scene.get("first", "")), ("secondMessage_1", scene.get("reply1", "")),
        ("secondMessage_2", scene.get("reply2", "")), ("firstButtonText", scene.get("button1", "")),
        ("secondButtonText", scene.get("button2", "")), ("thirdButtonText", scene.get("button3", "")),
        ("fourthButtonText", scene.get("button4", "")), ("launchWebsiteWithButton", False),
        ("lastLevel", level.get("last", False)), ("bugAboutFacebook", False),
    ]
    lines = ["{"]
    for key, value in head:
        lines.append("  %s: %s," % (json.dumps(key), json.dumps(value, ensure_ascii=False)))
    lines.append('  "_savedMap": [')
    tiles = [tile_json(level, x, y, grid[(x, y)]) for x in range(width) for y in range(height)]
    lines.append(",\n".join("    " + t for t in tiles))
    lines.append("  ],")
    lines.append('  "camPos": [0, 0, 0],')
    lines.append('  "Width": %d,' % width)
    lines.append('  "Height": %d' % height)
    lines.append("}")
    return "\n".join(lines) + "\n"


CHAPTERS = {
    1: "Walking a path", 2: "A soul follows a light", 3: "Leading a soul to a portal",
    4: "Fire: a light and a danger", 5: "Drop points", 6: "Water, and putting fire out",
    7: "Rocks: filling water, blocking the view", 8: "Shrubs, and burning them", 9: "Split points",
    10: "Several happy Wumpets", 11: "Sad Wumpets", 12: "Fences and slopes",
}


def readme_table(levels, sim):
    rows = ["| # | level | idea | size | allows | cells | steps | new here |", "|---|---|---|---|---|---|---|---|"]
    number, chapter = 0, None
    for level in levels:
        if level["chapter"] != chapter:
            chapter = level["chapter"]
            rows.append("| | **Chapter %d: %s** | | | | | | |" % (chapter, CHAPTERS[chapter]))
        if "scene" in level:
            rows.append("| | *%s* | dialogue | | | | | |" % level["name"])
            continue
        number += 1
        path = os.path.join(HERE, level["file"] + ".json")
        answer = json.loads(subprocess.run([sim, "solve", path], capture_output=True, text=True).stdout)
        cells = answer.get("cells", "?") if answer["solved"] else "unsolved"
        width, height, _ = parse_map(level["map"], sim)
        new = ", ".join(p.split("/")[-1] for p in level.get("howto", []))
        if level.get("splitIntro"):
            new = "split introduction"
        allows = ", ".join(w for w in ("drop", "split") if w in level.get("allow", "")) or "-"
        rows.append("| %d | %s | %s | %d x %d | %s | %s | %s | %s |" % (
            number, level["name"], level["idea"], width, height, allows, cells, answer.get("steps", "-"), new))
    return "\n".join(rows)


def write_readme(levels, sim):
    path = os.path.join(HERE, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = "<!-- level table -->", "<!-- end of level table -->"
    head, rest = text.split(start)
    _, tail = rest.split(end)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + start + "\n" + readme_table(levels, sim) + "\n" + end + tail)


def option(name, default):
    if name not in sys.argv:
        return default
    at = sys.argv.index(name) + 1
    if at >= len(sys.argv):
        sys.exit("%s needs a value" % name)
    return sys.argv[at]


def main():
    sys.path.insert(0, HERE)
    from level_table import LEVELS
    sim = option("--sim", DEFAULT_SIM)
    if not os.access(sim, os.X_OK):
        sys.exit("no wumpets-sim at %s: build the game first (scripts/setup) or give --sim PATH" % sim)
    out_dir = option("--out", HERE)
    names = []
    for level in LEVELS:
        with open(os.path.join(out_dir, level["file"] + ".json"), "w", encoding="utf-8") as out:
            out.write(level_json(level, sim))
        names.append(level["name"])
    assert len(set(names)) == len(names), "two levels share a mapName"
    with open(os.path.join(out_dir, "LevelOrder.txt"), "w", encoding="utf-8") as out:
        out.write("# The play order: one mapName per line. Written by make_levels.py.\n")
        out.write("\n".join(names) + "\n")
    if "--sim" in sys.argv and "--out" not in sys.argv:
        write_readme(LEVELS, sim)


if __name__ == "__main__":
    main()
