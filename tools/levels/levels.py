#!/usr/bin/env python3
"""tools/levels/levels.py — writes the battle scenes (assets/Scenes/1.json ... 60.json and the
challenges -1.json, -2.json, -3.json) from the level descriptions in tools/levels/levels.json
and the zombie and weapon tables in assets/Json/.

    tools/levels/levels.py            # checks the placements, then writes the scenes that changed
    tools/levels/levels.py --verify   # writes nothing; fails naming every scene that is missing
                                      # or stale and every placement problem (a test)

Each scene is the battle canvas, the battle base with its house 30 m past the level's last
zombie row and the road and roadside run on past it, then the level's pickups, obstacles and
car. The format of the descriptions and the placement rules are in tools/levels/README.md.
The output is deterministic: the same descriptions and tables always write the same bytes."""

import argparse
import json
import sys
from pathlib import Path

import placement
from level_error import LevelError

TOOL = Path(__file__).resolve().parent
ROOT = TOOL.parent.parent
MARKER = "Made by tools/levels"
LEVEL_FIELDS = {"level", "zombies", "comment", "objects", "road"}
ROADS = 20                      # levels 1-20 each describe a road of their own ...
LEVELS = list(range(1, 61)) + [-1, -2, -3]   # ... which levels 21-60 go round again
WIDTH = 110

HOUSE_PAST_LAST_ZOMBIE = 30   # the house stands this far past the level's last zombie row
ROAD_FROM = -10               # the road's surface starts here ...
ROAD_PAST_HOUSE = 16          # ... and runs on this far past the house
# The base's own roadside covers z = -10 to 190; further 50 m stretches go on from there, in
# this order, until they cover the house's lot (15 m past it).
ROADSIDE_FROM = 190
ROADSIDE_LENGTH = 50
ROADSIDE_PAST_HOUSE = 15
ROADSIDE = ("Prefabs/Battle/RoadOutOfTown", "Prefabs/Battle/RoadPileUp", "Prefabs/Battle/RoadWoods",
            "Prefabs/Battle/RoadFarm")

# Object names in the scene, by kind, and how a scene's comment counts them (one, many).
NAMES = {"ammo": "Ammo", "rockets": "Rockets", "double_attack": "DoubleAttack", "headshot": "HeadShot",
         "gun": "Gun", "roadblock": "RoadBlock", "sandbags": "Sandbags", "fallen_pole": "FallenPole", "car": "Car"}
COUNTED = {"ammo": ("ammunition box", "ammunition boxes"), "rockets": ("rocket box", "rocket boxes"),
           "double_attack": ("double-attack buff", "double-attack buffs"),
           "headshot": ("head-shot buff", "head-shot buffs"), "gun": ("gun box", "gun boxes"),
           "roadblock": ("roadblock", "roadblocks"), "sandbags": ("sandbag wall", "sandbag walls"),
           "fallen_pole": ("fallen pole", "fallen poles"), "car": ("car", "cars")}


def shown(path):
    """A path as a message shows it: from the repository's root when inside it."""
    path = Path(path).resolve()
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def read_json(file):
    try:
        return json.loads(Path(file).read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError) as e:
        raise LevelError(shown(file) + ": cannot be read (" + str(e) + ")")
    except json.JSONDecodeError as e:
        raise LevelError(shown(file) + ": line " + str(e.lineno) + ", column " + str(e.colno) + ": " + e.msg)


def _table(assets, name, fields):
    """The rows of Json/<name>.json, each checked for the fields the tool reads."""
    file = Path(assets) / "Json" / (name + ".json")
    rows = read_json(file)
    if not isinstance(rows, list):
        raise LevelError(shown(file) + ": a table is a list of rows")
    for index, row in enumerate(rows):
        for field, kind in fields.items():
            value = row.get(field) if isinstance(row, dict) else None
            if not isinstance(value, kind) or isinstance(value, bool):
                raise LevelError(shown(file) + ": row " + str(index + 1) + ": needs " +
                                 ("a whole number" if kind is int else "a number") + " \"" + field + "\"")
    return rows


class Weapons:
    """What a gun box may hold: each weapon's WeaponType and the levels it has."""

    def __init__(self, assets):
        self.types = {row["ID"]: row["WeaponType"]
                      for row in _table(assets, "WeaponReference", {"ID": int, "WeaponType": int})}
        self.levels = {}
        for row in _table(assets, "WeaponLevelReference", {"WeaponID": int, "WeaponLevel": int}):
            self.levels.setdefault(row["WeaponID"], set()).add(row["WeaponLevel"])


def read_zombies(assets):
    """The zombie rows by LevelID."""
    rows = _table(assets, "ZombieReference", {"ID": int, "LevelID": int, "X": (int, float), "Z": (int, float)})
    by_level = {}
    for row in rows:
        by_level.setdefault(row["LevelID"], []).append(row)
    return by_level


def read_levels(file):
    """The described levels, and a line for every level entry too broken to place anything."""
    value = read_json(file)
    if not isinstance(value, dict) or not isinstance(value.get("levels"), list):
        raise LevelError(shown(file) + ": the descriptions are an object with a \"levels\" list")
    levels, problems, seen = [], [], set()
    for index, entry in enumerate(value["levels"]):
        where = shown(file) + ": entry " + str(index + 1)
        number = entry.get("level") if isinstance(entry, dict) else None
        if not isinstance(number, int) or isinstance(number, bool) or number not in LEVELS:
            problems.append(where + ": \"level\" is " + json.dumps(number) +
                            ", not a level of the game (1 to 60, or a challenge -1 to -3)")
            continue
        where = "level " + str(number)
        unknown = sorted(set(entry) - LEVEL_FIELDS)
        zombies = entry.get("zombies", number)
        if number in seen:
            problems.append(where + ": described twice")
        elif unknown:
            problems.append(where + ": unknown field \"" + unknown[0] + "\" (a level has " +
                            ", ".join(sorted(LEVEL_FIELDS)) + ")")
        elif not isinstance(entry.get("comment"), str) or not entry["comment"].strip():
            problems.append(where + ": needs a \"comment\" saying the level's idea")
        elif "road" in entry and "objects" in entry:
            problems.append(where + ": has both \"road\" and \"objects\" (a level lays out its own road or another's)")
        elif "road" in entry and (not isinstance(entry["road"], int) or isinstance(entry["road"], bool) or
                                  not 1 <= entry["road"] <= ROADS):
            problems.append(where + ": \"road\" is the level (1 to " + str(ROADS) + ") whose objects it lays out again")
        elif "road" not in entry and not isinstance(entry.get("objects"), list):
            problems.append(where + ": needs an \"objects\" list (it may be empty), or a \"road\" to reuse")
        elif not isinstance(zombies, int) or isinstance(zombies, bool):
            problems.append(where + ": \"zombies\" is the LevelID of the zombie rows it uses, a whole number")
        else:
            levels.append(entry)
        seen.add(number)
    return levels, problems


def house_z(rows):
    return max(row["Z"] for row in rows) + HOUSE_PAST_LAST_ZOMBIE


def roadside(house):
    """The stretches of roadside past the base's own: (template, z) end to end from z = 190."""
    stretches, start = [], ROADSIDE_FROM
    while start < house + ROADSIDE_PAST_HOUSE:
        stretches.append((ROADSIDE[len(stretches) % len(ROADSIDE)], start))
        start += ROADSIDE_LENGTH
    return stretches


def _counts(objects):
    counts = {}
    for obj in objects:
        counts[obj["kind"]] = counts.get(obj["kind"], 0) + 1
    parts = [str(counts[kind]) + " " + COUNTED[kind][counts[kind] != 1] for kind in COUNTED if kind in counts]
    if not parts:
        return "Nothing else stands on the road."
    listed = parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]
    return "On the road: " + listed + "."


def make_scene(entry, rows, source):
    """The scene of one described level, as the value its file holds."""
    number, zombies, objects = entry["level"], entry.get("zombies", entry["level"]), entry["objects"]
    house = house_z(rows)
    length = house + ROAD_PAST_HOUSE - ROAD_FROM
    stretches = roadside(house)
    n = placement.number
    title = ("Level " + str(number) if number > 0 else "Challenge " + str(number)) + \
        (", on the road of level " + str(entry["road"]) if "road" in entry else "") + \
        (", on the zombies of level " + str(zombies) if zombies != number else "")
    text = [MARKER + " from " + source + ": edit that and run tools/levels/levels.py.",
            title + ": " + entry["comment"].strip(),
            "The final house stands at z = " + n(house) + ", " + n(HOUSE_PAST_LAST_ZOMBIE) +
            " m past the last zombie row (Z " + n(house - HOUSE_PAST_LAST_ZOMBIE) +
            " in Json/ZombieReference.json); the road runs " + n(length) + " m from z = " + n(ROAD_FROM) +
            (", with roadside stretches from z = " + n(ROADSIDE_FROM) + " to " +
             n(stretches[-1][1] + ROADSIDE_LENGTH) + "." if stretches else "."),
            _counts(objects),
            "The Canvas comes first, so it is there when the base's GameManager is created."]
    base = {"template": "Prefabs/Battle/BattleBase", "overrides": [
        {"path": "FinalHouse", "position": [0, 0, house]},
        {"path": "Road/Surface", "scale": [1, 1, length]}]}
    if stretches:
        base["children"] = [{"template": template, "position": [0, 0, z]} for template, z in stretches]
    placed, seen = [], {}
    for obj in objects:
        seen[obj["kind"]] = seen.get(obj["kind"], 0) + 1
        node = {"name": NAMES[obj["kind"]] + str(seen[obj["kind"]]), "template": placement.TEMPLATES[obj["kind"]],
                "position": [obj["x"], 0, obj["z"]]}
        if obj["kind"] == "gun":
            node["overrides"] = [{"path": "", "components": {"PickUpGun": {"weapons": list(obj["weapons"])}}}]
        placed.append(node)
    return {"comment": " ".join(text),
            "objects": [{"template": "Prefabs/Battle/BattleCanvas"}, base] + placed}


def _inline(value):
    if isinstance(value, dict):
        return "{ " + ", ".join(json.dumps(k) + ": " + _inline(v) for k, v in value.items()) + " }" if value else "{}"
    if isinstance(value, list):
        return "[" + ", ".join(_inline(v) for v in value) + "]"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return placement.number(value)
    return json.dumps(value, ensure_ascii=False)


def _write(value, indent, lead):
    """`value` after `lead` characters already on its line, at nesting `indent`: on that line when
    it fits, else one item a line."""
    one_line = _inline(value)
    if lead + len(one_line) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return one_line
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        items = [inner + json.dumps(k) + ": " + _write(v, indent + 2, len(inner) + len(json.dumps(k)) + 2)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [inner + _write(v, indent + 2, len(inner)) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dumps(value):
    """A scene's text, ending in a line break. The comment, a long single value, stays on its line."""
    return _write(value, 0, 0) + "\n"


def scene_file(number):
    return "Scenes/" + str(number) + ".json"


def _in_level_order(outputs):
    """The scenes 1 to 60, then the challenges, as a reader lists them."""
    order = {scene_file(number): at for at, number in enumerate(LEVELS)}
    return sorted(outputs.items(), key=lambda item: (order.get(item[0], len(order)), item[0]))


def reuse_roads(levels, problems):
    """The levels with every "road" replaced by the objects of the level it names."""
    own = {entry["level"]: entry for entry in levels if "road" not in entry}
    resolved = []
    for entry in levels:
        if "road" not in entry:
            resolved.append(entry)
        elif entry["road"] not in own:
            problems = problems + ["level " + str(entry["level"]) + ": its road, level " + str(entry["road"]) +
                                   ", has no description of its own"]
        else:
            resolved.append(dict(entry, objects=own[entry["road"]]["objects"]))
    return resolved, problems


def build(levels_file, assets):
    """Every scene the descriptions make ({path under assets/: text, or None for a level whose
    objects have problems}) and every problem found."""
    levels, problems = read_levels(levels_file)
    levels, problems = reuse_roads(levels, problems)
    zombies = read_zombies(assets)
    weapons = Weapons(assets)
    outputs = {}
    for entry in levels:
        number, of = entry["level"], entry.get("zombies", entry["level"])
        rows = zombies.get(of)
        if not rows:
            problems.append("level " + str(number) + ": no zombie rows with LevelID " + str(of) +
                            " in Json/ZombieReference.json, so no place for its house")
            continue
        found = placement.check(number, entry["objects"], house_z(rows), rows, weapons)
        problems += found
        # A level with problems has no text to compare, but its scene is still described.
        outputs[scene_file(number)] = None if found else dumps(make_scene(entry, rows, shown(levels_file)))
    return outputs, problems


def tool_made_scenes(assets):
    """Scenes that say this tool made them."""
    found = []
    for file in sorted((Path(assets) / "Scenes").glob("*.json")):
        try:
            value = json.loads(file.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            continue
        if isinstance(value, dict) and str(value.get("comment", "")).startswith(MARKER):
            found.append("Scenes/" + file.name)
    return found


def stale_scenes(outputs, assets):
    """A line for every scene that is missing, differs, or was made by the tool from a level no
    description has now."""
    lines = []
    for path, text in _in_level_order(outputs):
        file = Path(assets) / path
        if text is None:
            continue
        if not file.is_file():
            lines.append(shown(file) + ": missing")
        elif file.read_text(encoding="utf-8") != text:
            lines.append(shown(file) + ": differs from what its level's description makes")
    for path in tool_made_scenes(assets):
        if path not in outputs:
            lines.append(shown(Path(assets) / path) + ": made by tools/levels, but no level description makes it now")
    return lines


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes the battle scenes from the level descriptions.")
    parser.add_argument("--verify", action="store_true",
                        help="write nothing; fail naming every stale scene and every placement problem")
    parser.add_argument("--levels", default=str(TOOL / "levels.json"), help="the level descriptions")
    parser.add_argument("--assets", default=str(ROOT / "assets"), help="the assets folder: tables in, scenes out")
    args = parser.parse_args(argv)
    try:
        outputs, problems = build(args.levels, args.assets)
    except LevelError as e:
        print("levels: " + str(e), file=sys.stderr)
        return 2
    for line in problems:
        print(line, file=sys.stderr)
    if args.verify:
        stale = stale_scenes(outputs, args.assets)
        for line in stale:
            print(line, file=sys.stderr)
        if stale:
            print("run tools/levels/levels.py to write them again", file=sys.stderr)
        return 1 if problems or stale else 0
    if problems:
        print("levels: nothing written; fix the descriptions in " + shown(args.levels) + " first", file=sys.stderr)
        return 1
    for path, text in _in_level_order(outputs):
        file = Path(args.assets) / path
        file.parent.mkdir(parents=True, exist_ok=True)
        if not file.is_file() or file.read_text(encoding="utf-8") != text:
            file.write_text(text, encoding="utf-8")
            print("wrote " + shown(file))
    for path in tool_made_scenes(args.assets):
        if path not in outputs:
            print(shown(Path(args.assets) / path) + ": made by tools/levels, but no level description makes it now; "
                  "delete it", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
